#ifndef TENDON_READER_HELD_NUMBER_H_
#define TENDON_READER_HELD_NUMBER_H_

#include <cstddef>
#include <cstdint>
#include <string>

// A number token of any length held in bounded memory: its first
// kHeldNumberBytes as they stand, then only what can change the number
// read from it and where that number ends, so that reading the held text
// gives the very value and verdict that reading the whole token gives.
//
// A double is decided by its first 800 significant digits and whether a
// non-zero digit follows them (no halfway case between two doubles needs
// more), with the place of its point; an integer saturates long before.
// Digits past those are counted, not held, and the held text closes with
// one non-zero digit for them and an exponent that puts the point back.

inline constexpr std::size_t kHeldNumberBytes = 4096;

enum class HeldNumberKind : std::uint8_t { kNone, kInteger, kDouble };

struct HeldNumber {
  HeldNumberKind kind = HeldNumberKind::kNone;
  enum Phase : std::uint8_t {
    kStart,
    kSign,
    kInteger,
    kFraction,
    kExponentMark,
    kExponentSign,
    kExponent,
    kRest
  };
  Phase phase = kStart;
  std::size_t bytes = 0;
  bool pointHeld = false;
  bool significant = false;  // a non-zero digit of the mantissa seen
  std::int64_t significantHeld = 0;
  // Past the held bytes: the mantissa's digits dropped, which the closing
  // exponent accounts for.
  bool mantissaCut = false;
  std::int64_t integerDigitsDropped = 0;
  std::int64_t leadingZerosDropped = 0;  // fraction zeros before any other digit
  bool nonZeroDropped = false;
  // An exponent that begins past the held bytes, held as its value.
  bool exponentCut = false;
  bool exponentNegative = false;
  std::int64_t exponent = 0;
  std::string exponentMark;  // "e" and its sign until a digit shows it is one
  // An exponent that begins in the held bytes: its significant digits held.
  int exponentSignificant = 0;
  std::size_t restBytes = 0;
  std::string rest;  // what follows the number, past the held bytes
};

// Notes byte `c` of the value token; true when it goes into the held text.
bool keepsNumberByte(HeldNumber& number, char c);

// What closes the held text once the token has ended.
std::string heldNumberEnd(const HeldNumber& number);

#endif  // TENDON_READER_HELD_NUMBER_H_
