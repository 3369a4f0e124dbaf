/*
 * Locates a tendon's two name slots and fills a slot with as much of a name as fits, without
 * splitting a double-byte character.
 */
#include "writer/name_slot.h"

#include <cstring>

std::uint64_t firstNameSlotOffset(int tendonNumber) {
  return (kFirstNameSlotBase + static_cast<std::uint64_t>(tendonNumber)) *
         kNameSlotSize;
}

std::uint64_t secondNameSlotOffset(int tendonNumber) {
  return (kSecondNameSlotBase + static_cast<std::uint64_t>(tendonNumber)) *
         kNameSlotSize;
}

void writeNameSlot(std::string_view name, char* slot) {
  std::size_t kept = 0;
  while (kept < name.size()) {
    const unsigned char lead = static_cast<unsigned char>(name[kept]);
    const bool doubleByte =
        lead >= 0x81 && lead <= 0xFE && kept + 1 < name.size();
    const std::size_t width = doubleByte ? 2 : 1;
    // A pair with room for only its first byte is dropped whole.
    if (kept + width > kNameSlotSize) break;
    kept += width;
  }
  std::memcpy(slot, name.data(), kept);
  // A name that fills the slot gets no zero after it.
  std::memset(slot + kept, 0, kNameSlotSize - kept);
}
