#ifndef TENDON_READER_DECIMAL_PARSE_H_
#define TENDON_READER_DECIMAL_PARSE_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// Decimal numbers at the start of a text, as the source's values are read:
// no locale, no hex, no inf or nan; a number ends at the first byte that
// cannot continue it.

inline bool isDecimalDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Moves `p` past an optional '+' or '-'; true when it was '-'.
inline bool takeSign(const char*& p, const char* end) {
  if (p >= end || (*p != '+' && *p != '-')) return false;
  return *p++ == '-';
}

// Reads [sign] digits at the start of `text` into `value`. False when there
// is no number (`value` 0) or it does not fit in 32 bits (`value` the limit
// it passed). Inline: it reads every point index.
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

namespace decimal_parse_detail {

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int kLargestExactPower = 22;
inline constexpr std::uint64_t kLargestExactInteger = 1ull << 53;
inline constexpr int kMaxMantissaDigits = 19;

// Reads the run of digits at `p` into `mantissa` (which may wrap: it is
// used only for at most 19 digits); returns the run's end. Two bytes at a
// time: runs are short, and eight at once cost the converter a tenth more
// processor time, the run's end then waiting on the arithmetic.
inline const char* readDigits(const char* p, const char* end, std::uint64_t& mantissa) {
  while (end - p >= 2) {
    const unsigned first = static_cast<unsigned char>(p[0] - '0');
    const unsigned second = static_cast<unsigned char>(p[1] - '0');
    if (first > 9) return p;
    if (second > 9) {
      mantissa = mantissa * 10 + first;
      return p + 1;
    }
    mantissa = mantissa * 100 + (first * 10 + second);
    p += 2;
  }
  if (p < end && isDecimalDigit(*p))
    mantissa = mantissa * 10 + static_cast<unsigned char>(*p++ - '0');
  return p;
}

// The [sign] digits [. digits] at the start of a number, as one integer
// and its counts of digits.
struct DecimalDigits {
  bool negative = false;
  const char* begin = nullptr;  // the first digit or point, after the sign
  std::uint64_t mantissa = 0;
  std::ptrdiff_t digitCount = 0;
  std::ptrdiff_t fractionDigits = 0;
};

// Reads them at `p`, moving `p` past them; digitCount 0 when there are none.
inline DecimalDigits readSignedDigits(const char*& p, const char* end) {
  DecimalDigits digits;
  digits.negative = takeSign(p, end);
  digits.begin = p;
  p = readDigits(p, end, digits.mantissa);
  digits.digitCount = p - digits.begin;
  if (p < end && *p == '.') {
    const char* const fractionBegin = ++p;
    p = readDigits(p, end, digits.mantissa);
    digits.fractionDigits = p - fractionBegin;
    digits.digitCount += digits.fractionDigits;
  }
  return digits;
}

}  // namespace decimal_parse_detail

// Reads the shape of nearly every project value, [sign] digits [. digits]
// with at most 19 digits whose integer a double holds exactly and no
// exponent, by one exactly rounded division (Clinger's fast path): the
// value parseDecimalDouble gives. Returns the number's end, or null with
// `value` untouched for any other text. Inline: it reads each point line.
inline const char* parsePlainDecimal(const char* p, const char* end, double& value) {
  using namespace decimal_parse_detail;
  const DecimalDigits d = readSignedDigits(p, end);
  if (d.digitCount == 0 || d.digitCount > kMaxMantissaDigits ||
      d.fractionDigits > kLargestExactPower || d.mantissa > kLargestExactInteger ||
      (p < end && (*p == 'e' || *p == 'E'))) {
    return nullptr;
  }
  const double magnitude = static_cast<double>(d.mantissa) / kExactPowersOfTen[d.fractionDigits];
  value = d.negative ? -magnitude : magnitude;
  return p;
}

// The length of the number parseDecimalDouble reads at the start of
// `text`, [sign] digits [. digits] [e [sign] digits], 0 when there is none;
// an exponent without digits is not part of it. `hasExponent` says one is.
std::size_t decimalNumberLength(std::string_view text, bool& hasExponent);

// Reads the longest decimal number at the start of `text`, correctly
// rounded: beyond a double's range it is infinite, below it zero (signed).
// Returns 0.0 when there is none; `length` is the bytes it took (0 then).
double parseDecimalDouble(std::string_view text, std::size_t& length);

inline double parseDecimalDouble(std::string_view text) {
  std::size_t length = 0;
  return parseDecimalDouble(text, length);
}

#endif  // TENDON_READER_DECIMAL_PARSE_H_
