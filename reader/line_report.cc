#include "reader/line_report.h"

NoTendonReason noTendonReasonOf(std::string_view start, std::int64_t tendonLines) {
  if (start.empty()) return NoTendonReason::kEmpty;
  if (start.size() >= 2 &&
      ((start[0] == '\xFF' && start[1] == '\xFE') || (start[0] == '\xFE' && start[1] == '\xFF'))) {
    return NoTendonReason::kUtf16;
  }
  std::size_t zeros = 0;
  std::size_t controls = 0;
  bool lineFeed = false;
  bool carriageReturn = false;
  for (char c : start) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0) ++zeros;
    if (u < 9 || (u > 13 && u < 32)) ++controls;
    lineFeed = lineFeed || c == '\n';
    carriageReturn = carriageReturn || c == '\r';
  }
  // Text in UTF-16 has a zero byte beside nearly every character of ours,
  // but never more zero bytes than others: a file mostly of zeros is no
  // text at all.
  if (zeros * 4 >= start.size() && zeros * 4 <= start.size() * 3) return NoTendonReason::kUtf16;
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
