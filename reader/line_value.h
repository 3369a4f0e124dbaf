#ifndef TENDON_READER_LINE_VALUE_H_
#define TENDON_READER_LINE_VALUE_H_

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "reader/bit_tricks.h"

// The value of a source line is its third whitespace-separated token (C
// locale space class; bytes above 127 are never whitespace). None of these
// fails: a line without a readable value gives "", 0, 0.0 or false.

// True for the six bytes of the C locale's space class: space, and tab, line
// feed, vertical tab, form feed and carriage return (9 to 13). One shift and
// mask, since it runs for every byte of the source.
inline bool isSourceSpace(char c) {
  constexpr unsigned long long kSpaceBits = (1ull << ' ') | (0x1Full << '\t');
  const unsigned char u = static_cast<unsigned char>(c);
  return u <= ' ' && ((kSpaceBits >> u) & 1u) != 0;
}

// Offset of the first byte at or after `from` that ends a token: a space
// byte, or the end of `text`. Eight bytes at a time: a byte below 0x21 is
// found by a borrow trick (exact for the lowest such byte), and only then
// checked against the space class, since control bytes belong to tokens.
inline std::size_t tokenEnd(std::string_view text, std::size_t from) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  constexpr std::uint64_t kBelowLimit = 0x21 * kOnes;
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t at = from;
  while (at + 8 <= size) {
    std::uint64_t word;
    std::memcpy(&word, data + at, sizeof word);
    // Little-endian byte order puts the first byte in the lowest bits.
    if constexpr (kHostIsBigEndian) word = byteSwapped(word);
    const std::uint64_t low = (word - kBelowLimit) & ~word & kHighBits;
    if (low == 0) {
      at += 8;
      continue;
    }
    const std::size_t first = at + static_cast<std::size_t>(lowestSetBit(low) / 8);
    if (isSourceSpace(data[first])) return first;
    at = first + 1;
  }
  while (at < size && !isSourceSpace(data[at])) ++at;
  return at;
}

// The token starting at the first non-space byte at or after `from`; empty
// when only spaces remain. `from` is moved past the token.
inline std::string_view nextToken(std::string_view text, std::size_t& from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t begin = from;
  while (begin < size && isSourceSpace(data[begin])) ++begin;
  const std::size_t end = tokenEnd(text, begin);
  from = end;
  return std::string_view(data + begin, end - begin);
}

// The third token of `line`, as a view into it.
std::string_view lineValueToken(std::string_view line);

// The rest of `line` from the first byte of its third token on, when its
// first token ends at `firstTokenEnd`. Numbers read from here read as from
// the token itself, since no number runs into whitespace.
inline std::string_view lineValueTextAfter(std::string_view line, std::size_t firstTokenEnd) {
  std::size_t at = firstTokenEnd;
  nextToken(line, at);
  while (at < line.size() && isSourceSpace(line[at])) ++at;
  return line.substr(at);
}

// The first token of `text`, which starts with it.
inline std::string_view leadingToken(std::string_view text) {
  return text.substr(0, tokenEnd(text, 0));
}

// A value token read as each kind, as the lineValue functions below do.
std::int32_t tokenValueInt(std::string_view token);
bool tokenValueFlag(std::string_view token);

std::string lineValueString(std::string_view line);

// A decimal integer at the start of the third token: optional sign, digits.
// Values outside 32 bits saturate at the nearest limit.
std::int32_t lineValueInt(std::string_view line);

// A decimal floating-point number at the start of the third token, correctly
// rounded. Overflow gives an infinity, underflow zero, both with the sign.
double lineValueDouble(std::string_view line);

// True only when the third token starts with an integer equal to 1.
bool lineValueFlag(std::string_view line);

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

// Reads the longest decimal floating-point number at the start of `text`
// (no inf, nan or hex). Returns 0.0 when there is none.
double parseDecimalDouble(std::string_view text);

#endif  // TENDON_READER_LINE_VALUE_H_
