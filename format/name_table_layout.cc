/*
 * Places tendon names in the name table and converts between a name and its fixed-size slot. A
 * tendon's two slots follow from its number. Encoding cuts the name to nameSlotLength and pads
 * with zeros, and decoding stops at the first zero.
 */
#include "format/name_table_layout.h"

#include <cstring>

std::uint64_t firstNameSlotOffset(int tendonNumber) {
  return (kFirstNameSlotBase + static_cast<std::uint64_t>(tendonNumber)) * kNameSlotSize;
}

std::uint64_t secondNameSlotOffset(int tendonNumber) {
  return (kSecondNameSlotBase + static_cast<std::uint64_t>(tendonNumber)) * kNameSlotSize;
}

std::uint64_t nameTableSizeFor(std::size_t tendons) {
  // One tendon needs 9000 * 20 + 20 = 180020 bytes.
  return tendons == 0 ? 0 : secondNameSlotOffset(static_cast<int>(tendons)) + kNameSlotSize;
}

std::size_t nameSlotLength(std::string_view name) {
  std::size_t kept = 0;
  while (kept < name.size()) {
    const unsigned char lead = static_cast<unsigned char>(name[kept]);
    const bool doubleByte = lead >= 0x81 && lead <= 0xFE && kept + 1 < name.size();
    const std::size_t width = doubleByte ? 2 : 1;
    // After 19 single bytes a two-byte character would reach 21, so the slot keeps 19 and not half
    // a character.
    if (kept + width > kNameSlotSize) break;
    kept += width;
  }
  return kept;
}

void encodeNameSlot(std::string_view name, char* slot) {
  const std::size_t kept = nameSlotLength(name);
  // An empty view may have no data at all.
  if (kept > 0) std::memcpy(slot, name.data(), kept);
  std::memset(slot + kept, 0, kNameSlotSize - kept);
}

std::string_view decodeNameSlot(const char* slot) {
  // A name that fills the slot has no zero, so the search is bounded. The returned view points
  // into the slot, which must outlive it.
  const void* zero = std::memchr(slot, '\0', kNameSlotSize);
  const std::size_t length = zero == nullptr
                                 ? kNameSlotSize
                                 : static_cast<std::size_t>(static_cast<const char*>(zero) - slot);
  return std::string_view(slot, length);
}
