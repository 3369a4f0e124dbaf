#include "platform/ascii_text.h"

#include <gtest/gtest.h>

namespace {

// The letters' neighbours and the bytes 0x80 above them (parts of GBK and
// UTF-8 characters) are left alone.
TEST(AsciiText, CaseAndDigitsOfASCIIOnly) {
  const struct {
    char c;
    char lower;
    char upper;
    bool digit;
  } cases[] = {
      {'A', 'a', 'A', false},          {'Z', 'z', 'Z', false},
      {'a', 'a', 'A', false},          {'z', 'z', 'Z', false},
      {'@', '@', '@', false},          {'[', '[', '[', false},
      {'`', '`', '`', false},          {'{', '{', '{', false},
      {'0', '0', '0', true},           {'9', '9', '9', true},
      {'/', '/', '/', false},          {':', ':', ':', false},
      {'\xC1', '\xC1', '\xC1', false}, {'\xE1', '\xE1', '\xE1', false},
      {'\xB0', '\xB0', '\xB0', false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lowerByte(c.c), c.lower) << static_cast<int>(c.c);
    EXPECT_EQ(upperByte(c.c), c.upper) << static_cast<int>(c.c);
    EXPECT_EQ(isDigitByte(c.c), c.digit) << static_cast<int>(c.c);
  }
}

}  // namespace
