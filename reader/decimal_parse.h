#ifndef TENDON_READER_DECIMAL_PARSE_H_
#define TENDON_READER_DECIMAL_PARSE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// Decimal numbers at the start of a text, as the source's values are read:
// no locale, no hex, no inf or nan; reading stops at the first byte that
// cannot continue the number.

inline bool isDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Moves `p` past an optional '+' or '-'; true when it was '-'.
inline bool takeSign(const char*& p, const char* end) {
  if (p >= end || (*p != '+' && *p != '-')) return false;
  return *p++ == '-';
}

// Reads [sign] digits at the start of `text` into `value`. Returns false when
// `text` does not start with a digit or a sign and a digit, or when the
// number does not fit in 32 bits; `value` is then the saturated limit (or 0
// when there was no number). Inline: it reads every point index.
inline bool parseDecimalInt(std::string_view text, std::int32_t& value) {
  value = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = takeSign(p, end);
  if (p >= end || !isDecimalDigit(*p)) return false;
  // Past 2^31 the value only matters as "too large", so accumulation stops
  // there and nothing can overflow.
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;
  std::int64_t magnitude = 0;
  for (; p < end && isDecimalDigit(*p); ++p) {
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - '0');
  }
  constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
  if (negative) {
    if (magnitude > kLimit) {
      value = std::numeric_limits<std::int32_t>::min();
      return false;
    }
    value = static_cast<std::int32_t>(-magnitude);
    return true;
  }
  if (magnitude > kMax) {
    value = static_cast<std::int32_t>(kMax);
    return false;
  }
  value = static_cast<std::int32_t>(magnitude);
  return true;
}

// The length of the decimal floating-point number at the start of `text`
// that parseDecimalDouble reads: [sign] digits [. digits] [e [sign] digits],
// with at least one digit before the exponent, and the exponent only when it
// has digits. 0 when there is none. `hasExponent` tells whether it ends in
// an exponent.
std::size_t decimalNumberLength(std::string_view text, bool& hasExponent);

// Reads the longest decimal floating-point number at the start of `text`
// (no inf, nan or hex). Returns 0.0 when there is none; `length` is how
// many bytes the number took (0 when there is none).
double parseDecimalDouble(std::string_view text, std::size_t& length);

inline double parseDecimalDouble(std::string_view text) {
  std::size_t length = 0;
  return parseDecimalDouble(text, length);
}

#endif  // TENDON_READER_DECIMAL_PARSE_H_
