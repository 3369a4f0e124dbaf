#include "reader/decimal_parse.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

// Powers of ten that a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kLargestExactPower = 22;
constexpr std::uint64_t kLargestExactInteger = 1ull << 53;
constexpr int kMaxMantissaDigits = 19;
constexpr int kMaxExponentDigits = 3;

// The longest number from `first` on as from_chars rounds it; only an
// infinite or zero result is out of range, and strtod in the C locale tells
// which, agreeing on every platform for these.
double roundDecimal(const char* first, const char* last) {
  double magnitude = 0.0;
  const std::from_chars_result parsed =
      std::from_chars(first, last, magnitude, std::chars_format::general);
  if (parsed.ec == std::errc::result_out_of_range) {
    const std::string copy(first, last);
    return std::strtod(copy.c_str(), nullptr);
  }
  return parsed.ec == std::errc() ? magnitude : 0.0;
}

}  // namespace

double parseDecimalDouble(std::string_view text) {
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = takeSign(p, end);
  // The digits are gathered as one integer while they are scanned; it is
  // only used when there are few enough of them to fit.
  const char* const mantissaBegin = p;
  std::uint64_t mantissa = 0;
  while (p < end && isDecimalDigit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned char>(*p - '0');
    ++p;
  }
  long digitCount = p - mantissaBegin;
  long fractionDigits = 0;
  if (p < end && *p == '.') {
    const char* const fractionBegin = ++p;
    while (p < end && isDecimalDigit(*p)) {
      mantissa = mantissa * 10 + static_cast<unsigned char>(*p - '0');
      ++p;
    }
    fractionDigits = p - fractionBegin;
    digitCount += fractionDigits;
  }
  if (digitCount == 0) return 0.0;
  // An exponent belongs to the number only when it has digits.
  int exponent = 0;
  bool shortExponent = true;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    const bool negativeExponent = takeSign(e, end);
    const char* const exponentBegin = e;
    while (e < end && isDecimalDigit(*e)) {
      if (e - exponentBegin < kMaxExponentDigits) exponent = exponent * 10 + (*e - '0');
      ++e;
    }
    if (e > exponentBegin) {
      p = e;
      shortExponent = e - exponentBegin <= kMaxExponentDigits;
      if (negativeExponent) exponent = -exponent;
    } else {
      exponent = 0;
    }
  }
  if (shortExponent && digitCount <= kMaxMantissaDigits) {
    if (mantissa == 0) return negative ? -0.0 : 0.0;
    const long scale = exponent - fractionDigits;
    if (mantissa <= kLargestExactInteger && scale >= -kLargestExactPower &&
        scale <= kLargestExactPower) {
      // Both operands are exact, so one operation rounds correctly
      // (Clinger's fast path); most coordinates of a project file take it.
      const double m = static_cast<double>(mantissa);
      const double magnitude =
          scale < 0 ? m / kExactPowersOfTen[-scale] : m * kExactPowersOfTen[scale];
      return negative ? -magnitude : magnitude;
    }
  }
  const double magnitude = roundDecimal(mantissaBegin, p);
  return negative ? -magnitude : magnitude;
}

std::size_t decimalNumberLength(std::string_view text) {
  const char* const begin = text.data();
  const char* p = begin;
  const char* const end = p + text.size();
  takeSign(p, end);
  std::size_t digits = 0;
  for (; p < end && isDecimalDigit(*p); ++p) ++digits;
  if (p < end && *p == '.') {
    for (++p; p < end && isDecimalDigit(*p); ++p) ++digits;
  }
  if (digits == 0) return 0;
  if (p < end && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    takeSign(e, end);
    const char* const exponentDigits = e;
    while (e < end && isDecimalDigit(*e)) ++e;
    if (e > exponentDigits) p = e;
  }
  return static_cast<std::size_t>(p - begin);
}
