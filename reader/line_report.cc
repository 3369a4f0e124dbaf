#include "reader/line_report.h"

#include <algorithm>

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

std::uint64_t notCarriedKeyHash(std::string_view key) {
  std::uint64_t hash = 1469598103934665603ull;
  for (char c : key) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}
