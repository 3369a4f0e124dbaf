#ifndef TENDON_FORMAT_NAME_TABLE_LAYOUT_H_
#define TENDON_FORMAT_NAME_TABLE_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/tendon_table.h"

// Layout of the name table file ("TextRec.dat"): 20-byte name slots, slot k
// (from 0) at byte 20k. Tendon n (from 1) has its name in slot 999+n and in
// slot 8999+n. Every other byte of the file belongs to the target program
// and is left as it is.
inline constexpr std::size_t kNameSlotSize = 20;
inline constexpr std::uint64_t kFirstNameSlotBase = 999;
inline constexpr std::uint64_t kSecondNameSlotBase = 8999;
static_assert(kFirstNameSlotBase + kHighestTendonNumber < kSecondNameSlotBase + 1,
              "the two runs of name slots never meet, so each can go out in one write");

std::uint64_t firstNameSlotOffset(int tendonNumber);
std::uint64_t secondNameSlotOffset(int tendonNumber);

// The least size of a name table that holds the names of `tendons` tendons
// (0 for none): the end of the second run, which lies beyond the first.
std::uint64_t nameTableSizeFor(std::size_t tendons);

// How many bytes of `name` a slot keeps: the longest run of whole GBK
// characters that fits. A byte 0x81..0xFE with a byte after it starts a
// two-byte character; any other byte stands alone.
std::size_t nameSlotLength(std::string_view name);

// Fills the kNameSlotSize bytes at `slot` with what the slot keeps of
// `name`, then zero bytes.
void encodeNameSlot(std::string_view name, char* slot);

// The name a slot holds: its bytes up to the first zero byte.
std::string_view decodeNameSlot(const char* slot);

#endif  // TENDON_FORMAT_NAME_TABLE_LAYOUT_H_
