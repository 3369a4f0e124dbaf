#ifndef TENDON_READER_BIT_TRICKS_H_
#define TENDON_READER_BIT_TRICKS_H_

#include <cstdint>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr bool kHostIsBigEndian = true;
#else
inline constexpr bool kHostIsBigEndian = false;
#endif

inline std::uint64_t byteSwapped(std::uint64_t word) { return __builtin_bswap64(word); }

// Index of the lowest set bit of a non-zero word.
inline int lowestSetBit(std::uint64_t word) { return __builtin_ctzll(word); }

#endif  // TENDON_READER_BIT_TRICKS_H_
