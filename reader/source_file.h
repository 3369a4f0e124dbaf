#ifndef TENDON_READER_SOURCE_FILE_H_
#define TENDON_READER_SOURCE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "reader/line_report.h"

// Small enough that a block the kernel has just copied is still in the
// cache when it is parsed, large enough that system calls do not count.
// Measured here: the kernel copies 100 MB into 64 KiB blocks in 11 ms, into
// 128 KiB blocks in 44-70 ms (and 1 MiB blocks cost the reader 15% more).
inline constexpr std::size_t kSourceReadBlock = 64 << 10;

// A large source is read in pieces on several threads: the same table,
// sooner. Users' machines have 4 to 16 cores. Measured on the largest
// project (15 cores): four threads parse it in 77 ms, eight in 45 ms,
// twelve in 37 ms, against 30 ms for reading the bytes alone.
inline constexpr unsigned kMostSourceThreads = 12;

// Sources smaller than this are read by one reader: threads would cost more
// than they save.
inline constexpr std::uint64_t kSmallestSourceInPieces = 8u << 20;

// The table of the source file at `path` (narrow code page), read in blocks
// of `blockSize` bytes (tests make them small, so that lines cross them), on
// at most `mostThreads` threads, with how its lines were read; a file of
// `smallestInPieces` bytes or more is read in pieces (reader/source_pieces.h:
// fuzzers make it small, so that small inputs take that way too). Returns
// false, leaving `table` alone, when the file cannot be opened or a read
// fails.
bool readSourceTable(const std::string& path, TendonTable& table, SourceLineReport& lines,
                     std::size_t blockSize = kSourceReadBlock,
                     unsigned mostThreads = kMostSourceThreads,
                     std::uint64_t smallestInPieces = kSmallestSourceInPieces);

// The same, from the source file `file` has open, read from its start; every
// byte comes through it (pieces and a second reading too), so that a source
// saved under its name meanwhile changes nothing of what is read.
bool readSourceTable(PlatformFile& file, TendonTable& table, SourceLineReport& lines,
                     std::size_t blockSize = kSourceReadBlock,
                     unsigned mostThreads = kMostSourceThreads,
                     std::uint64_t smallestInPieces = kSmallestSourceInPieces);

// Why the source that `file` has open, which gave no tendon, gives none,
// from its first bytes; `tendonLines` is what its reading counted.
NoTendonReason explainNoTendon(PlatformFile& file, std::int64_t tendonLines);

#endif  // TENDON_READER_SOURCE_FILE_H_
