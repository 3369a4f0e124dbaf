#ifndef TENDON_WRITER_NAME_SLOT_H_
#define TENDON_WRITER_NAME_SLOT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

// Layout of the name table file ("TextRec.dat"): 20-byte name slots, slot k
// (from 0) at byte 20k. Tendon n (from 1) has its name in slot 999+n and in
// slot 8999+n. Every other byte of the file belongs to the target program
// and is left as it is.
inline constexpr std::size_t kNameSlotSize = 20;
inline constexpr std::uint64_t kFirstNameSlotBase = 999;
inline constexpr std::uint64_t kSecondNameSlotBase = 8999;

std::uint64_t firstNameSlotOffset(int tendonNumber);
std::uint64_t secondNameSlotOffset(int tendonNumber);

// Fills the kNameSlotSize bytes at `slot` with the longest run of whole GBK
// characters of `name` that fits, then zero bytes. A byte 0x81..0xFE with a
// byte after it starts a two-byte character; any other byte stands alone.
void writeNameSlot(std::string_view name, char* slot);

#endif  // TENDON_WRITER_NAME_SLOT_H_
