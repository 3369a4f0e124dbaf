#include "reader/decimal_parse.h"

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

namespace {

using namespace decimal_parse_detail;

constexpr int kMaxExponentDigits = 3;

// The longest number from `first` on, as from_chars rounds it. Out of range
// it is infinite or zero, and strtod in the C locale tells which, alike on
// every platform.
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

double parseDecimalDouble(std::string_view text, std::size_t& length) {
  const char* p = text.data();
  const char* const end = p + text.size();
  double plain = 0.0;
  if (const char* const plainEnd = parsePlainDecimal(p, end, plain)) {
    length = static_cast<std::size_t>(plainEnd - p);
    return plain;
  }
  length = 0;
  // The digits as one integer, used only when few enough to fit.
  const DecimalDigits digits = readSignedDigits(p, end);
  const bool negative = digits.negative;
  const std::uint64_t mantissa = digits.mantissa;
  const std::ptrdiff_t digitCount = digits.digitCount;
  const std::ptrdiff_t fractionDigits = digits.fractionDigits;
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
  length = static_cast<std::size_t>(p - text.data());
  if (shortExponent && digitCount <= kMaxMantissaDigits) {
    if (mantissa == 0) return negative ? -0.0 : 0.0;
    const std::ptrdiff_t scale = exponent - fractionDigits;
    if (mantissa <= kLargestExactInteger && scale >= -kLargestExactPower &&
        scale <= kLargestExactPower) {
      // Both operands are exact, so one operation rounds correctly
      // (Clinger's fast path).
      const double m = static_cast<double>(mantissa);
      const double magnitude =
          scale < 0 ? m / kExactPowersOfTen[-scale] : m * kExactPowersOfTen[scale];
      return negative ? -magnitude : magnitude;
    }
  }
  const double magnitude = roundDecimal(digits.begin, p);
  return negative ? -magnitude : magnitude;
}

std::size_t decimalNumberLength(std::string_view text, bool& hasExponent) {
  hasExponent = false;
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
    if (e > exponentDigits) {
      p = e;
      hasExponent = true;
    }
  }
  return static_cast<std::size_t>(p - begin);
}
