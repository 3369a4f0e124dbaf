/*
 * Cuts a text at line starts, feeds each piece to its own reader in turn and merges the results
 * into one table, going through the text again when the merge reports an overflow and a line
 * report was asked for.
 */
#include "tests/source_pieces_support.h"

#include <algorithm>

#include "reader/source_pieces.h"
#include "reader/source_reader.h"

namespace {

// The start of the first line that begins at or after `offset`.
std::size_t lineStartAtOrAfter(std::string_view text, std::size_t offset) {
  if (offset == 0 || offset >= text.size()) return std::min(offset, text.size());
  // Searching from offset - 1 keeps an offset already at a line start: in "a\nb", 2 finds the feed
  // at 1 and stays 2.
  const std::size_t feed = text.find('\n', offset - 1);
  return feed == std::string_view::npos ? text.size() : feed + 1;
}

}  // namespace

TendonTable readTendonTableInPieces(std::string_view text, const std::vector<std::size_t>& cuts,
                                    SourceLineReport* lines) {
  std::vector<std::size_t> starts = {0};
  // Starts never decrease, so end - starts[p] below cannot wrap; equal starts give an empty piece.
  for (std::size_t cut : cuts)
    starts.push_back(std::max(starts.back(), lineStartAtOrAfter(text, cut)));
  std::vector<SourcePiece> pieces =
      makeSourcePieces(std::vector<std::uint64_t>(starts.begin(), starts.end()));
  for (std::size_t p = 0; p < starts.size(); ++p) {
    const std::size_t end = p + 1 < starts.size() ? starts[p + 1] : text.size();
    pieces[p].state.feed(text.data() + starts[p], end - starts[p]);
  }
  bool overflowed = false;
  TendonTable table = mergeSourcePieces(pieces, lines, &overflowed);
  if (lines != nullptr && overflowed) {
    // This pass feeds the text uncut to one reader.
    readLineReportAgain(table, *lines, [&](SourceReaderState& again) {
      again.feed(text.data(), text.size());
      return true;
    });
  }
  return table;
}
