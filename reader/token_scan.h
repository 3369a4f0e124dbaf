#ifndef TENDON_READER_TOKEN_SCAN_H_
#define TENDON_READER_TOKEN_SCAN_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "reader/bit_tricks.h"

// Tokens of source lines and console input: runs of bytes between
// whitespace of the C locale's space class (bytes above 127 are never
// whitespace).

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

#endif  // TENDON_READER_TOKEN_SCAN_H_
