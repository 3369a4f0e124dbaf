#ifndef TENDON_READER_HELD_KEY_H_
#define TENDON_READER_HELD_KEY_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The key of a tendon line (what its first token holds after the tendon
// prefix) as a line of any length holds it: whole, or its first
// kHeldKeyBytes and, of the rest, only what a decision or a report reads,
// so that a key of any length costs little memory.

// Enough for every report and every decision that reads a key's bytes.
inline constexpr std::size_t kHeldKeyBytes = 256;

// The hash that tells keys alike in their first bytes apart (FNV-1a, 64
// bits), a byte at a time.
inline constexpr std::uint64_t kKeyHashStart = 1469598103934665603ull;
inline std::uint64_t keyHashStep(std::uint64_t hash, char c) {
  return (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
}

// What a key longer than kHeldKeyBytes tells past them, noted byte by byte.
struct KeyRest {
  std::size_t bytes = 0;
  std::uint64_t hash = kKeyHashStart;
  bool equals = false;  // a '=' stands in it
  char last[3] = {};    // its last three bytes, the oldest first
  // Its point index text (from its sixth byte, less the last three), as
  // far as it changes the number read: its sign, then its digits up to the
  // first other byte, leading zeros dropped and no more of them than can
  // still change a 32-bit value.
  std::string index;
  bool indexDigits = false;  // a digit follows the sign, if any
  bool indexDigitsEnded = false;
  bool indexOnlyDigits = true;  // nothing but digits follows the sign
};

// Notes byte `c` of a key.
void noteKeyByte(KeyRest& rest, char c);

struct HeldKey {
  std::string_view text;          // whole, or its first kHeldKeyBytes
  const KeyRest* rest = nullptr;  // for a key held cut

  std::size_t bytes() const { return rest != nullptr ? rest->bytes : text.size(); }
  bool holdsEquals() const {
    return rest != nullptr ? rest->equals : text.find('=') != std::string_view::npos;
  }
  // Its last byte, of a key that has one.
  char lastByte() const { return rest != nullptr ? rest->last[2] : text.back(); }
};

// The hash of the whole key.
std::uint64_t wholeKeyHash(const HeldKey& key);

// Reads the index of a point's key, as parseDecimalInt reads pointIndexText.
bool readPointIndex(const HeldKey& key, std::int32_t& index);

// Whether a point's key has the form "VGeo[" [sign] digits "]." and an
// axis mark that says where its value goes: X, Y, or Z in either case.
bool isPlainPointKey(const HeldKey& key);

#endif  // TENDON_READER_HELD_KEY_H_
