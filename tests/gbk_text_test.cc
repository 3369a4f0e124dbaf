#include "platform/gbk_text.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string replaced(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += "\xEF\xBF\xBD";
  return text;
}

// Whatever reaches a report is UTF-8: each byte that begins no character
// of it (stray, overlong, a surrogate, beyond U+10FFFF, cut short) becomes
// one U+FFFD, and every character is kept as it is.
TEST(GbkText, ValidUtf8KeepsEveryCharacterAndReplacesEveryOtherByte) {
  const struct {
    const char* what;
    std::string text;
    std::string valid;
  } cases[] = {
      {"ASCII", "a\tb", "a\tb"},
      {"the first of two bytes", "\xC2\x80", "\xC2\x80"},
      {"the first of three bytes", "\xE0\xA0\x80", "\xE0\xA0\x80"},
      {"the last before the surrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
      {"the first of four bytes", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
      {"U+110000", "\xF4\x90\x80\x80", replaced(4)},
      {"a lead byte beyond F4", "\xF5\x80\x80\x80", replaced(4)},
      {"two bytes overlong", "\xC0\xAF", replaced(2)},
      {"three bytes overlong", "\xE0\x9F\xBF", replaced(3)},
      {"four bytes overlong", "\xF0\x8F\xBF\xBF", replaced(4)},
      {"a surrogate", "\xED\xA0\x80", replaced(3)},
      {"cut short", "a\xE4\xB8", "a" + replaced(2)},
      {"a stray continuation byte",
       "\x80"
       "a",
       replaced(1) + "a"},
  };
  for (const auto& c : cases) EXPECT_EQ(validUtf8(c.text), c.valid) << c.what;
}

// A byte of no GBK character is one U+FFFD, and the text is said not to be
// all GBK; a pair is one character.
TEST(GbkText, GbkToUtf8ConvertsPairsAndReplacesEveryOtherByte) {
  const struct {
    const char* what;
    std::string gbk;
    std::string utf8;
    bool allGbk;
  } cases[] = {
      {"empty", "", "", true},
      {"ASCII", "N1-a\t", "N1-a\t", true},
      {"a Chinese name", "\xB8\xD6\xCA\xF8", "钢束", true},
      {"the ideographic space", "\xA1\xA1", "\xE3\x80\x80", true},
      {"0x80 begins nothing", "\x80", replaced(1), false},
      {"0xFF begins nothing", "a\xFF", "a" + replaced(1), false},
      {"a lead byte at the end", "a\xD6", "a" + replaced(1), false},
      {"a lead byte before DEL", "\xD6\x7F", replaced(1) + "\x7F", false},
      {"a lead byte before a digit",
       "\xD6"
       "1",
       replaced(1) + "1", false},
      {"a letter can end a pair",
       "\x81"
       "A",
       "\xE4\xB8\x84", true},
  };
  for (const auto& c : cases) {
    bool allGbk = !c.allGbk;
    EXPECT_EQ(gbkToUtf8(c.gbk, &allGbk), c.utf8) << c.what;
    EXPECT_EQ(allGbk, c.allGbk) << c.what;
  }
}

}  // namespace
