#ifndef TENDON_FORMAT_NAME_TABLE_LAYOUT_H_
#define TENDON_FORMAT_NAME_TABLE_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/tendon_table.h"

// "TextRec.dat": 20-byte name slots, slot k (from 0) at byte 20k. Tendon n
// (from 1) has its name in slots 999+n and 8999+n. Every other byte belongs
// to the target program and is left as it is.
inline constexpr std::size_t kNameSlotSize = 20;
inline constexpr std::uint64_t kFirstNameSlotBase = 999;
inline constexpr std::uint64_t kSecondNameSlotBase = 8999;
static_assert(kFirstNameSlotBase + kHighestTendonNumber < kSecondNameSlotBase + 1,
              "the two runs of name slots never meet, so each can go out in one write");

std::uint64_t firstNameSlotOffset(int tendonNumber);
std::uint64_t secondNameSlotOffset(int tendonNumber);

// Least size of a name table holding `tendons` names (0 for none): the end
// of the second run.
std::uint64_t nameTableSizeFor(std::size_t tendons);

// Bytes of `name` a slot keeps: the longest run of whole GBK characters that
// fits. A byte 0x81..0xFE with a byte after it starts a two-byte character;
// any other stands alone.
std::size_t nameSlotLength(std::string_view name);

// Fills the kNameSlotSize bytes at `slot`: what it keeps of `name`, then
// zeros.
void encodeNameSlot(std::string_view name, char* slot);

// The slot's bytes up to its first zero byte (all 20 when it has none).
std::string_view decodeNameSlot(const char* slot);

#endif  // TENDON_FORMAT_NAME_TABLE_LAYOUT_H_
