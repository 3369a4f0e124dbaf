#ifndef TENDON_READER_SOURCE_PIECES_H_
#define TENDON_READER_SOURCE_PIECES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "reader/source_reader.h"

// A large source read as pieces of whole lines, each by its own reader (on
// its own thread), then merged in order into exactly the table that one
// reader going through the whole source gives.
//
// This works because a TDN line writes into the entry of its own tendon
// number, whatever came before it; only the numbered name depends on the
// lines before, through the count of prefix changes, which the merge fixes
// up: each piece counts its first TDN line as a change, which it is not when
// it repeats the prefix that the pieces before it ended with. Where two
// pieces set the same field, the later piece wins, as the later line does.

// One piece being read: its reader, which logs what it set.
struct SourcePiece {
  SourceReaderState state = SourceReaderState::forPiece();
};

// Makes a reader ready for each piece, the one at `starts[p]`: a piece that
// starts past the file's first byte holds no byte-order mark, whichever
// piece it is (a first piece may hold no byte at all).
std::vector<SourcePiece> makeSourcePieces(const std::vector<std::uint64_t>& starts);

// Merges the pieces, each fed its whole lines in order, into the table of
// the whole source, and when asked, how its lines were read. Each piece's
// memory is released as it is merged. `overflowed`, when given, tells
// whether the pieces kept less of their lines than the report needs
// (lineReportOverflowed): the report is then to be read again
// (readLineReportAgain).
TendonTable mergeSourcePieces(std::vector<SourcePiece>& pieces, SourceLineReport* lines = nullptr,
                              bool* overflowed = nullptr);

// The table of the file that `file` has open, `size` bytes long, read as
// `pieces` pieces by `threads` threads in blocks of `blockSize` bytes, all
// through that one open file. Returns false when the file cannot be read,
// or, setting `tooManyPoints`, when its lines stand in an order that would
// make the pieces together hold more points than the largest table (then
// it is to be read by one reader, whose memory the table bounds).
bool readSourceTableInPieces(PlatformFile& file, std::uint64_t size, std::size_t pieces,
                             std::size_t threads, std::size_t blockSize, TendonTable& table,
                             SourceLineReport& lines, bool* tooManyPoints = nullptr);

#endif  // TENDON_READER_SOURCE_PIECES_H_
