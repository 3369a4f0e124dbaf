#ifndef TENDON_TESTS_SOURCE_PIECES_SUPPORT_H_
#define TENDON_TESTS_SOURCE_PIECES_SUPPORT_H_

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/tendon_table.h"
#include "reader/line_report.h"

// The table of `text` read as the pieces that begin at the line starts at
// or after `cuts` (offsets into `text`, in order), read one after another
// and merged as the pieces of a large file are (reader/source_pieces.h),
// and when asked, how its lines were read: to be compared with the text
// read whole.
TendonTable readTendonTableInPieces(std::string_view text, const std::vector<std::size_t>& cuts,
                                    SourceLineReport* lines = nullptr);

#endif  // TENDON_TESTS_SOURCE_PIECES_SUPPORT_H_
