#ifndef TENDON_READER_POINT_LINE_H_
#define TENDON_READER_POINT_LINE_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "reader/decimal_parse.h"
#include "reader/token_scan.h"

// The shape of nearly every line of a project, "TDN[t].VGeo[i].X = value":
// the line starts with its first token, whose tendon prefix has t of one to
// three digits, whose key is VGeo with an index i of one to three digits,
// and whose last byte (X, Y, anything else Z) names the axis. A line of this
// shape reads exactly as the general rules read it; any other line goes the
// general way.
struct PointLine {
  int tendonNumber = 0;
  std::size_t tendonDigits = 0;
  std::size_t prefixLength = 0;  // "TDN[t]."
  int index = 0;
  char axisMark = 0;
  std::size_t tokenEnd = 0;  // where the first token ends
};

namespace point_line_detail {

// Reads one to three digits at `p` that no further digit follows into
// `value`, moving `p` past them. Unrolled: it runs twice for nearly every
// line of a project.
inline bool readShortNumber(const char*& p, const char* end, int& value, std::size_t& digitCount) {
  const std::ptrdiff_t room = end - p;
  if (room < 1 || !isDecimalDigit(p[0])) return false;
  value = p[0] - '0';
  digitCount = 1;
  if (room > 1 && isDecimalDigit(p[1])) {
    value = value * 10 + (p[1] - '0');
    digitCount = 2;
    if (room > 2 && isDecimalDigit(p[2])) {
      if (room > 3 && isDecimalDigit(p[3])) return false;
      value = value * 10 + (p[2] - '0');
      digitCount = 3;
    }
  }
  p += digitCount;
  return true;
}

inline constexpr std::string_view kLineStart = "TDN[";
inline constexpr std::string_view kKeyStart = "].VGeo[";

}  // namespace point_line_detail

// Matches `line` against the shape in one pass.
inline bool matchPointLine(std::string_view line, PointLine& point) {
  using namespace point_line_detail;
  const char* const begin = line.data();
  const char* p = begin;
  const char* const end = p + line.size();
  if (line.size() < kLineStart.size() ||
      std::memcmp(p, kLineStart.data(), kLineStart.size()) != 0) {
    return false;
  }
  p += kLineStart.size();
  if (!readShortNumber(p, end, point.tendonNumber, point.tendonDigits) ||
      static_cast<std::size_t>(end - p) < kKeyStart.size() ||
      std::memcmp(p, kKeyStart.data(), kKeyStart.size()) != 0) {
    return false;
  }
  point.prefixLength = kLineStart.size() + point.tendonDigits + 2;  // "]."
  p += kKeyStart.size();
  std::size_t indexDigits = 0;
  // "]." and the axis mark, which ends the token.
  if (!readShortNumber(p, end, point.index, indexDigits) || end - p < 3 || p[0] != ']' ||
      p[1] != '.' || isSourceSpace(p[2]) || (end - p > 3 && !isSourceSpace(p[3]))) {
    return false;
  }
  point.axisMark = p[2];
  point.tokenEnd = static_cast<std::size_t>(p + 3 - begin);
  return true;
}

#endif  // TENDON_READER_POINT_LINE_H_
