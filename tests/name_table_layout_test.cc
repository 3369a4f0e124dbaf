#include "format/name_table_layout.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string slotOf(const std::string& name) {
  char slot[kNameSlotSize];
  encodeNameSlot(name, slot);
  return std::string(slot, kNameSlotSize);
}

std::string zeros(std::size_t count) { return std::string(count, '\0'); }

TEST(NameSlot, HoldsWholeCharactersThenZeroBytes) {
  const std::string twenty = "ABCDEFGHIJKLMNOPQRST";
  const std::string gbk = "\xB8\xD6\xCA\xF8";  // two GBK characters
  struct SlotCase {
    std::string name;
    std::string slot;
  };
  const SlotCase cases[] = {
      {"", zeros(20)},
      {"T1", "T1" + zeros(18)},
      {twenty, twenty},  // NameOfExactlyTwentyBytes: no terminating zero
      {twenty + "UVWXY", twenty},
      {gbk, gbk + zeros(16)},
      // A double-byte character on bytes 20 and 21 stays out whole.
      {"N" + std::string(18, 'a') + gbk, "N" + std::string(18, 'a') + zeros(1)},
      {std::string(18, 'a') + gbk, std::string(18, 'a') + "\xB8\xD6"},
      // A lead byte with nothing after it is one character; 0x80 and 0xFF
      // never lead.
      {std::string(19, 'a') + "\x81", std::string(19, 'a') + "\x81"},
      {std::string(19, 'a') + "\x80" + "b", std::string(19, 'a') + "\x80"},
      {std::string(19, 'a') + "\xFF" + "b", std::string(19, 'a') + "\xFF"},
      {"\x81\x5C\x81\x5C", "\x81\x5C\x81\x5C" + zeros(16)},
  };
  for (const SlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(slotOf(c.name), c.slot);
    // Decoding gives back what the slot kept, up to its first zero byte.
    EXPECT_EQ(std::string(decodeNameSlot(c.slot.data())), c.slot.substr(0, c.slot.find('\0')));
  }
}

TEST(NameSlot, TendonsHaveTwoSlotsAtFixedPlaces) {
  EXPECT_EQ(firstNameSlotOffset(1), 20000u);
  EXPECT_EQ(secondNameSlotOffset(1), 180000u);
  EXPECT_EQ(firstNameSlotOffset(3), 20040u);
  EXPECT_EQ(secondNameSlotOffset(999), 180000u + 20 * 998);
}

}  // namespace
