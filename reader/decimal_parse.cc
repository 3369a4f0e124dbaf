#include "reader/decimal_parse.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#include "reader/bit_tricks.h"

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

// Up to eight bytes from `p` on (p < end) as one word, the first byte
// lowest; bytes at or past `end` read as zero, which is no digit. Only bytes
// of the text [begin, end) are read, and always as one load where the text
// is long enough: a short rest is the word that ends at `end`, shifted down
// (a load of bytes just stored one by one would stall).
std::uint64_t loadWord(const char* begin, const char* p, const char* end) {
  const std::size_t available = static_cast<std::size_t>(end - p);
  std::uint64_t word = 0;
  if (available >= sizeof word || end - begin >= static_cast<std::ptrdiff_t>(sizeof word)) {
    const bool whole = available >= sizeof word;
    std::memcpy(&word, whole ? p : end - sizeof word, sizeof word);
    if constexpr (kHostIsBigEndian) word = byteSwapped(word);
    return whole ? word : word >> (8 * (sizeof word - available));
  }
  for (std::size_t i = 0; i < available; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
  }
  return word;
}

constexpr std::uint64_t kByteOnes = 0x0101010101010101ull;

// How many of the word's bytes, from the lowest, are decimal digits (0 to
// 8). A byte is a digit when its high nibble is 3 and adding 6 leaves it 3;
// a carry out of a byte can only come from a non-digit, and only disturbs
// bytes above it, which no longer count.
int leadingDigitCount(std::uint64_t word) {
  constexpr std::uint64_t kHighNibbles = 0xF0 * kByteOnes;
  constexpr std::uint64_t kDigitNibbles = 0x30 * kByteOnes;
  const std::uint64_t notDigit = ((word & kHighNibbles) ^ kDigitNibbles) |
                                 (((word + 6 * kByteOnes) & kHighNibbles) ^ kDigitNibbles);
  return notDigit == 0 ? 8 : lowestSetBit(notDigit) / 8;
}

// The value of the word's lowest `count` bytes (1 to 8), all digits, the
// lowest byte the most significant. The digits are moved to the top, zeros
// in front, and then combined in pairs, fours and eights at once.
std::uint64_t digitsValue(std::uint64_t word, int count) {
  word = (word - 0x30 * kByteOnes) << (8 * (8 - count));
  word = (word * 10) + (word >> 8);
  word = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
          (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
         32;
  return word & 0xFFFFFFFFull;
}

constexpr std::uint64_t kPowersOfTenToEight[] = {1,      10,      100,      1000,     10000,
                                                 100000, 1000000, 10000000, 100000000};

// Reads the run of digits at `p` in the text [begin, end) into `mantissa`
// (which may wrap: it is only used when there are at most 19 digits), eight
// at a time; returns the end of the run.
const char* readDigits(const char* begin, const char* p, const char* end,
                       std::uint64_t& mantissa) {
  while (p < end) {
    const std::uint64_t word = loadWord(begin, p, end);
    const int count = leadingDigitCount(word);
    if (count == 0) break;
    mantissa = mantissa * kPowersOfTenToEight[count] + digitsValue(word, count);
    p += count;
    if (count < 8) break;
  }
  return p;
}

}  // namespace

double parseDecimalDouble(std::string_view text, std::size_t& length) {
  length = 0;
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = takeSign(p, end);
  // The digits are gathered as one integer while they are scanned; it is
  // only used when there are few enough of them to fit.
  const char* const mantissaBegin = p;
  std::uint64_t mantissa = 0;
  p = readDigits(text.data(), p, end, mantissa);
  long digitCount = p - mantissaBegin;
  long fractionDigits = 0;
  if (p < end && *p == '.') {
    const char* const fractionBegin = ++p;
    p = readDigits(text.data(), p, end, mantissa);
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
  length = static_cast<std::size_t>(p - text.data());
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
