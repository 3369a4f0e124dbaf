/*
 * Pins the exact text that the XML, JSON and CSV escaping produces, using tables of inputs and
 * expected outputs. The loops check with EXPECT, so one failing case does not hide those after it.
 */
#include "readback/text_escapes.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// U+FFFD in UTF-8, expected once for each byte that is not valid UTF-8.
const std::string kReplacement = "\xEF\xBF\xBD";

TEST(TextEscapes, TextsForXmlAreValidUtf8WithoutWhatXmlCannotHold) {
  // Two replacements are told apart: ESC, CR, NUL and the non-characters become a question mark,
  // while each byte of an invalid sequence becomes U+FFFD, so the three bytes of the surrogate
  // give three. The NUL case passes its length because a plain literal would end at the zero.
  const struct {
    std::string text;
    std::string escaped;
  } cases[] = {
      {"a<b>&\"c\"'", "a&lt;b&gt;&amp;&quot;c&quot;'"},
      {"tab\tline\nend", "tab\tline\nend"},
      {"esc\x1b[8m cr\r", "esc?[8m cr?"},
      {std::string("nul\0", 4), "nul?"},
      {"del\x7F", "del\x7F"},                                          // XML allows DEL
      {"\xB8\xD6", "\xEF\xBF\xBD\xEF\xBF\xBD"},                        // GBK bytes, not UTF-8
      {"\xE9\x92\xA2", "\xE9\x92\xA2"},                                // 钢
      {"\xEF\xBF\xBE \xEF\xBF\xBF \xEF\xBF\xBD", "? ? \xEF\xBF\xBD"},  // non-characters
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},        // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(xmlEscaped(c.text), c.escaped) << c.text;
}

TEST(TextEscapes, JsonStringsEscapeQuotesBackslashesAndControls) {
  const struct {
    const char* what;
    std::string text;
    std::string json;
  } cases[] = {
      {"empty", "", "\"\""},
      {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
      {"named escapes", "\n\r\t", "\"\\n\\r\\t\""},
      {"other controls in hex", std::string("\x01\x1F", 2) + std::string(1, '\0'),
       "\"\\u0001\\u001f\\u0000\""},
      {"DEL and slash as they are", "\x7F/", "\"\x7F/\""},
      {"a Chinese name", "钢束", "\"钢束\""},
      {"not UTF-8", "\xC0\xAF", "\"" + kReplacement + kReplacement + "\""},
  };
  for (const auto& c : cases) {
    // Starting with a bracket shows that appendJsonString adds to the string and keeps what it
    // already holds.
    std::string out = "[";
    appendJsonString(out, c.text);
    EXPECT_EQ(out, "[" + c.json) << c.what;
  }
}

TEST(TextEscapes, CsvCellsStayTheTextTheyAre) {
  // These lengths sit on either side of the limit: 250 characters still become a constant, 251 are
  // written without the wrapping.
  const std::string longest(250, 'x');
  const std::string tooLong(251, 'x');
  // The cell functions differ in what they add. csvQuoted only quotes, csvField puts an apostrophe
  // before a formula start and shows controls as hex, and csvTextCell wraps the text as a formula
  // holding a string constant. There a quote is doubled twice, once for the constant and once for
  // CSV, so a"b carries four quotes between its letters. A leading tab becomes \x09, so the cell
  // starts with a backslash and needs no apostrophe.
  const struct {
    const char* what;
    std::string (*cell)(const std::string&);
    std::string text;
    std::string written;
  } cases[] = {
      {"plain", csvQuoted, "abc", "abc"},
      {"comma", csvQuoted, "a,b", "\"a,b\""},
      {"quote doubled", csvQuoted, "a\"b", "\"a\"\"b\""},
      {"line ends", csvQuoted, "a\r\nb", "\"a\r\nb\""},
      {"formula start", csvField, "=1+1", "'=1+1"},
      {"minus", csvField, "-3", "'-3"},
      {"at", csvField, "@x", "'@x"},
      {"plus and comma", csvField, "+1,2", "\"'+1,2\""},
      {"ESC shown", csvField, "\x1B[2J", "\\x1B[2J"},
      {"tab shown, no formula", csvField, "\t=1", "\\x09=1"},
      {"a name a spreadsheet reads as a date", csvTextCell, "1-1", "\"=\"\"1-1\"\"\""},
      {"a quote in a constant", csvTextCell, "a\"b", "\"=\"\"a\"\"\"\"b\"\"\""},
      {"controls in a constant", csvTextCell, "a\nb", "\"=\"\"a\\x0Ab\"\"\""},
      {"the longest constant", csvTextCell, longest, "\"=\"\"" + longest + "\"\"\""},
      {"too long for a constant", csvTextCell, tooLong, tooLong},
  };
  for (const auto& c : cases) EXPECT_EQ(c.cell(c.text), c.written) << c.what;
}

}  // namespace
