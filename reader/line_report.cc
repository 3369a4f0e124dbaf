#include "reader/line_report.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "reader/source_encoding.h"

NoTendonReason noTendonReasonOf(std::string_view start, std::int64_t tendonLines) {
  if (start.empty()) return NoTendonReason::kEmpty;
  if (start.size() >= 2 &&
      ((start[0] == '\xFF' && start[1] == '\xFE') || (start[0] == '\xFE' && start[1] == '\xFF'))) {
    return NoTendonReason::kUtf16;
  }
  // Zero bytes at even and at odd offsets.
  std::size_t zeros[2] = {0, 0};
  std::size_t controls = 0;
  bool lineFeed = false;
  bool carriageReturn = false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    const char c = start[i];
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0) ++zeros[i % 2];
    if (u < 9 || (u > 13 && u < 32)) ++controls;
    lineFeed = lineFeed || c == '\n';
    carriageReturn = carriageReturn || c == '\r';
  }
  // Text in UTF-16 has a zero byte beside nearly every Latin character, all
  // on one side of the pairs: half or more of the bytes there are zeros and
  // few on the other. A program or other binary file has its zeros on both.
  const std::size_t most = std::max(zeros[0], zeros[1]);
  const std::size_t fewest = std::min(zeros[0], zeros[1]);
  if (most * 4 >= start.size() && fewest * 16 <= most) return NoTendonReason::kUtf16;
  if (controls * 10 >= start.size()) return NoTendonReason::kNotText;
  if (carriageReturn && !lineFeed) return NoTendonReason::kReturnsOnly;
  if (tendonLines > 0) return NoTendonReason::kOnlyTendonZero;
  return NoTendonReason::kNoTendonLine;
}

void takeNamesNotGbk(std::vector<LostLine>& names, std::int64_t count, SourceLineReport& report) {
  report.utf8 = true;
  // A Name not written "name"; shows its name as written and as stored,
  // texts that the messages take for GBK: the name table's, as they are.
  std::string gbk;
  for (LostLine& lost : report.lost) {
    if (lost.why != LineLoss::kNameForm) continue;
    utf8ToGbk(lost.token, gbk);
    lost.token = gbk;
    utf8ToGbk(lost.readAs, gbk);
    lost.readAs = gbk;
  }
  report.lostCount += count;
  std::vector<LostLine> merged;
  merged.reserve(std::min(report.lost.size() + names.size(), SourceLineReport::kKeptLostLines));
  std::merge(std::make_move_iterator(report.lost.begin()),
             std::make_move_iterator(report.lost.end()), std::make_move_iterator(names.begin()),
             std::make_move_iterator(names.end()), std::back_inserter(merged),
             [](const LostLine& a, const LostLine& b) { return a.line < b.line; });
  if (merged.size() > SourceLineReport::kKeptLostLines)
    merged.resize(SourceLineReport::kKeptLostLines);
  report.lost = std::move(merged);
  names.clear();
}

void decideLinesBeyondX(const LinesBeyondX& beyond, const TendonTable& table,
                        std::int64_t lineOffset, SourceLineReport& report) {
  const auto pointCountOf = [&](int tendon) {
    const std::size_t entry = static_cast<std::size_t>(tendon - 1);
    return entry < table.size() ? table[entry].pointCount : 0;
  };
  for (std::size_t tendon = 1; tendon < beyond.counts.size(); ++tendon) {
    const std::vector<std::uint32_t>& counts = beyond.counts[tendon];
    for (std::size_t i = static_cast<std::size_t>(pointCountOf(static_cast<int>(tendon)));
         i < counts.size(); ++i) {
      report.lostCount += counts[i];
    }
  }
  // Both runs are in line order: merged, the first few stay in line order.
  std::vector<LostLine> merged;
  std::size_t at = 0;
  const auto takeEarlier = [&](std::int64_t line) {
    while (at < report.lost.size() && report.lost[at].line < line &&
           merged.size() < SourceLineReport::kKeptLostLines) {
      merged.push_back(std::move(report.lost[at++]));
    }
  };
  for (const LineBeyondX& line : beyond.kept) {
    const int pointCount = pointCountOf(line.tendon);
    if (line.index <= pointCount) continue;
    takeEarlier(line.line + lineOffset);
    if (merged.size() >= SourceLineReport::kKeptLostLines) break;
    LostLine lost;
    lost.line = line.line + lineOffset;
    lost.tendon = line.tendon;
    lost.why = LineLoss::kBeyondLastX;
    lost.key = line.key;
    lost.keyBytes = line.keyBytes;
    lost.token = line.token;
    lost.pointIndex = line.index;
    lost.pointCount = pointCount;
    lost.text = line.text;
    merged.push_back(std::move(lost));
  }
  takeEarlier(INT64_MAX);
  report.lost = std::move(merged);
}
