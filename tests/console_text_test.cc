/*
 * Runs one table of byte strings through both escaping functions, so their results stand side by
 * side; the two differ only in the row with tab and line feed.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/console_io.h"

namespace {

// What a terminal obeys is shown as its bytes; a line's text keeps no tab
// or line feed either.
TEST(ConsoleText, ControlBytesAreShownAsTheirBytes) {
  const struct {
    const char* what;
    // A std::string rather than a char pointer, so the NUL row keeps its one byte instead of
    // ending up empty.
    std::string text;
    // C2 is escaped only together with a following 80 to 9F: C2 9F gives \xC2\x9F, while C2 A0 and
    // a C2 at the end stay unchanged.
    std::string shown;
    std::string inLine;
  } cases[] = {
      {"plain", "abc", "abc", "abc"},
      {"tab and line feed", "a\tb\nc", "a\tb\nc", "a\\x09b\\x0Ac"},
      {"ESC", "\x1B[2J", "\\x1B[2J", "\\x1B[2J"},
      {"CR", "a\r", "a\\x0D", "a\\x0D"},
      {"NUL", std::string(1, '\0'), "\\x00", "\\x00"},
      {"DEL", "\x7F", "\\x7F", "\\x7F"},
      {"a C1 control",
       "\xC2\x9B"
       "1m",
       "\\xC2\\x9B1m", "\\xC2\\x9B1m"},
      {"the first C1", "\xC2\x80", "\\xC2\\x80", "\\xC2\\x80"},
      {"the last C1", "\xC2\x9F", "\\xC2\\x9F", "\\xC2\\x9F"},
      {"past the C1", "\xC2\xA0", "\xC2\xA0", "\xC2\xA0"},
      {"C2 at the end", "a\xC2", "a\xC2", "a\xC2"},
      {"a Chinese name", "钢束", "钢束", "钢束"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(visibleControlBytes(c.text), c.shown) << c.what;
    EXPECT_EQ(visibleControlBytesInLine(c.text), c.inLine) << c.what;
  }
}

}  // namespace
