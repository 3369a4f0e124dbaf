#include "readback/console_width.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ConsoleWidth, WideAndFullwidthTakeTwoColumnsEveryOtherOne) {
  struct Case {
    const char* utf8;
    std::size_t columns;
  };
  const Case cases[] = {
      {"", 0},
      {"N1-a", 4},
      {"\xc3\xa9", 1},                  // é
      {"\xc2\xb2", 1},                  // ²
      {"\xe2\x80\xa6", 1},              // … (ambiguous: narrow)
      {"\xe2\x80\x94", 1},              // — (ambiguous: narrow)
      {"\xe2\x91\xa0", 1},              // ① (ambiguous: narrow)
      {"\xe4\xb8\xad", 2},              // 中
      {"\xe3\x80\x82", 2},              // 。
      {"\xef\xbc\x88", 2},              // （ fullwidth
      {"\xef\xbd\xb1", 1},              // ｱ halfwidth katakana
      {"\xea\xb0\x80", 2},              // 가
      {"\xe4\xb8\xad\xe2\x80\xa6", 3},  // 中…
      {"\xf0\x9f\x98\x80", 2},          // U+1F600
      {"\xf0\xa0\x80\x80", 2},          // U+20000
      {"\xf0\x90\x8c\x80", 1},          // U+10300, not wide
      {"\xe4\xb8", 1},                  // a wide character cut short: one column
      {"\xe4", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(consoleColumns(c.utf8), c.columns) << c.utf8;
}

}  // namespace
