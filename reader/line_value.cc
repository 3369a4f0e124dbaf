#include "reader/line_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t skipDigits(std::string_view text, std::size_t at) {
  while (at < text.size() && isDigit(text[at])) ++at;
  return at;
}

}  // namespace

std::string_view nextToken(std::string_view text, std::size_t& from) {
  std::size_t begin = from;
  while (begin < text.size() && isSourceSpace(text[begin])) ++begin;
  std::size_t end = begin;
  while (end < text.size() && !isSourceSpace(text[end])) ++end;
  from = end;
  return text.substr(begin, end - begin);
}

std::string_view lineValueToken(std::string_view line) {
  std::size_t at = 0;
  nextToken(line, at);
  nextToken(line, at);
  return nextToken(line, at);
}

std::string lineValueString(std::string_view line) {
  return std::string(lineValueToken(line));
}

bool parseDecimalInt(std::string_view text, std::int32_t& value) {
  value = 0;
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  if (at >= text.size() || !isDigit(text[at])) return false;
  // Accumulate the magnitude as a negative number so that INT32_MIN fits.
  constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  bool overflow = false;
  for (; at < text.size() && isDigit(text[at]); ++at) {
    if (!overflow) {
      magnitude = magnitude * 10 + (text[at] - '0');
      if (magnitude > kMax + 1) overflow = true;
    }
  }
  if (negative) {
    if (overflow || -magnitude < kMin) {
      value = static_cast<std::int32_t>(kMin);
      return false;
    }
    value = static_cast<std::int32_t>(-magnitude);
    return true;
  }
  if (overflow || magnitude > kMax) {
    value = static_cast<std::int32_t>(kMax);
    return false;
  }
  value = static_cast<std::int32_t>(magnitude);
  return true;
}

double parseDecimalDouble(std::string_view text) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  const std::size_t mantissaBegin = at;
  const std::size_t integerEnd = skipDigits(text, at);
  bool anyDigit = integerEnd > mantissaBegin;
  at = integerEnd;
  if (at < text.size() && text[at] == '.') {
    const std::size_t fractionEnd = skipDigits(text, at + 1);
    anyDigit = anyDigit || fractionEnd > at + 1;
    at = fractionEnd;
  }
  if (!anyDigit) return 0.0;
  // An exponent belongs to the number only when it has digits.
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
      ++exponent;
    }
    const std::size_t exponentEnd = skipDigits(text, exponent);
    if (exponentEnd > exponent) at = exponentEnd;
  }
  // from_chars takes no '+', so the sign is applied here; the digits alone
  // are what it rounds.
  const char* first = text.data() + mantissaBegin;
  const char* last = text.data() + at;
  double magnitude = 0.0;
  const std::from_chars_result parsed =
      std::from_chars(first, last, magnitude, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    // Only an infinite or zero result is out of range; strtod in the C
    // locale tells which, and agrees on every platform for these.
    const std::string copy(first, last);
    magnitude = std::strtod(copy.c_str(), nullptr);
  } else if (parsed.ec != std::errc()) {
    magnitude = 0.0;
  }
  return negative ? -magnitude : magnitude;
}

std::int32_t lineValueInt(std::string_view line) {
  std::int32_t value = 0;
  parseDecimalInt(lineValueToken(line), value);
  return value;
}

double lineValueDouble(std::string_view line) {
  return parseDecimalDouble(lineValueToken(line));
}

bool lineValueFlag(std::string_view line) {
  std::int32_t value = 0;
  return parseDecimalInt(lineValueToken(line), value) && value == 1;
}
