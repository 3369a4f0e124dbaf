// Windows only: the conversions of typed characters and names to the ANSI
// code page, which is 936 (GBK) in the test setup.
#include "platform/wide_text_win32.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

TEST(WideText, TypedCharactersTheCodePageLacksBecomeZeroBytesNotLookAlikes) {
  struct TypedCase {
    const char* what;
    std::wstring typed;
    std::string narrow;
  };
  using namespace std::string_literals;
  // Each followed by the character in UTF-8, so that a message can name it.
  const TypedCase cases[] = {
      {"plain", L"D:\\work\\a b\r\n", "D:\\work\\a b\r\n"},
      {"Chinese", L"D:\\\u6865\\\u6865", "D:\\\xC7\xC5\\\xC7\xC5"},
      {"a typed question mark", L"a?b", "a?b"},
      {"soft hyphen, best fit '-'", L"a\u00ADb",
       "a\0\xC2\xAD"
       "b"s},
      {"superscript two, best fit '2'", L"\u00B2", "\0\xC2\xB2"s},
      // One character the code page lacks costs only its own place.
      {"among characters that convert", L"\u6865\u00B2x\u6865", "\xC7\xC5\0\xC2\xB2x\xC7\xC5"s},
      // A surrogate pair is one character, so one zero byte.
      {"outside the BMP", L"a\U00020000b",
       "a\0\xF0\xA0\x80\x80"
       "b"s},
      {"a lone first half", L"a\xD840", "a\0\xEF\xBF\xBD"s},
      {"a lone second half", L"\xDC00z", "\0\xEF\xBF\xBDz"s},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(consoleCharactersToNarrow(c.typed), c.narrow);
  }
  std::string text;
  EXPECT_FALSE(wideToAnsi(L"a\u00ADb", text));
  EXPECT_TRUE(wideToAnsi(L"\u6865", text));
  EXPECT_EQ(text, "\xC7\xC5");
}

// The fault this guards against: with best fit, the soft hyphen typed
// between a and b named the folder a-b, and another project was converted.
TEST(WideText, AFolderTypedWithACharacterTheCodePageLacksNamesNoOtherFolder) {
  ScopedTempDir scratch;
  fs::create_directory(scratch.path() / "a-b");
  writeFileBytes(scratch.path() / "a-b" / "model.dbs", "");
  const std::string typed = consoleCharactersToNarrow(scratch.path().wstring() + L"\\a\u00ADb");
  const FoundSource found = findSourceFile(typed);
  EXPECT_EQ(found.shownPath, "");
  EXPECT_EQ(found.whyNone, SourceNotFound::kUnmappable);
  EXPECT_EQ(found.notInCodePage, "\xC2\xAD");
  // Shown to the engineer as typed.
  EXPECT_EQ(narrowTextToUtf8("\xC7\xC5\\a" + typed.substr(typed.size() - 4)),
            "桥\\a\xC2\xAD"
            "b");
}

}  // namespace
