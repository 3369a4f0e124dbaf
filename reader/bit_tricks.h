#ifndef TENDON_READER_BIT_TRICKS_H_
#define TENDON_READER_BIT_TRICKS_H_

#include <cstdint>

// kHostIsBigEndian and byteSwapped: one definition with the output slots'.
#include "model/byte_order.h"

// Index of the lowest set bit of `word`; undefined for 0.
inline int lowestSetBit(std::uint64_t word) { return __builtin_ctzll(word); }

#endif  // TENDON_READER_BIT_TRICKS_H_
