#ifndef TENDON_MODEL_BYTE_ORDER_H_
#define TENDON_MODEL_BYTE_ORDER_H_

#include <cstdint>

// The host's byte order, for reading eight bytes as one word: the reader's
// scans (reader/bit_tricks.h) and the output slots (format/slot_coding.h).
// Here because model/ is the one folder both may include.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline constexpr bool kHostIsBigEndian = true;
#else
inline constexpr bool kHostIsBigEndian = false;
#endif

// `word` with its eight bytes in the opposite order.
inline std::uint64_t byteSwapped(std::uint64_t word) { return __builtin_bswap64(word); }

#endif  // TENDON_MODEL_BYTE_ORDER_H_
