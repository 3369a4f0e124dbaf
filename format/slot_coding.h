#ifndef TENDON_FORMAT_SLOT_CODING_H_
#define TENDON_FORMAT_SLOT_CODING_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "model/byte_order.h"

// A slot of a tendon data file: one IEEE-754 double, little-endian whatever
// the host; one definition for the writer and every reader.
inline constexpr std::size_t kSlotSize = 8;

// One copy of the eight bytes (a loop of byte shifts compiles to a slow
// sequence of them), swapped first on a big-endian host.
inline void encodeSlot(char* at, double value) {
  static_assert(sizeof(std::uint64_t) == sizeof(double), "a slot is one double");
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if constexpr (kHostIsBigEndian) bits = byteSwapped(bits);
  std::memcpy(at, &bits, sizeof bits);
}

inline double decodeSlot(const char* at) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, at, sizeof bits);
  if constexpr (kHostIsBigEndian) bits = byteSwapped(bits);
  double value = 0.0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Slots are compared as bit patterns: -0.0 is not 0.0, and a NaN is itself.
inline bool sameSlotBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

#endif  // TENDON_FORMAT_SLOT_CODING_H_
