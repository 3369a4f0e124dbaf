// The readback fuzzer's own judges: a judge that lets a fault through
// hides it from every run of the fuzzer.
#include "fuzz/report_checks.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace {

// The last two rows pin the line limit from both sides: 4096 bytes pass with a line feed after
// them, so the line feed is not counted, and 4097 fail.
TEST(ReportChecks, ConsoleTextRefusesEveryControlCharacterButLineFeedAndTab) {
  const struct {
    const char* what;
    // A std::string, not a char pointer, so that the row built with an explicit length of 3 keeps
    // its null byte and the 'b' after it.
    std::string text;
    bool sound;
  } cases[] = {
      {"plain text", "a\tb\n钢束\n", true},
      {"a null", std::string("a\0b", 3), false},
      {"an escape", "\x1B[31mred", false},
      {"a carriage return", "a\rb", false},
      {"DEL",
       "a\x7F"
       "b",
       false},
      {"a C1 control (U+0085)",
       "a\xC2\x85"
       "b",
       false},
      {"U+009F", "\xC2\x9F", false},
      {"U+00A0", "\xC2\xA0", true},
      {"no UTF-8", "\xFF", false},
      {"a line of 4096 bytes", std::string(4096, 'a') + "\n", true},
      {"a line of 4097 bytes", std::string(4097, 'a'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(consoleProblem(c.text).empty(), c.sound) << c.what;
}

// The first two rows sit on either side of the last code point. C0 AF spells '/' (0x2F) in two
// bytes where one is enough, and ED A0 80 would decode to U+D800.
TEST(ReportChecks, Utf8RefusesWhatIsNoCharacter) {
  const struct {
    const char* what;
    std::string text;
    bool sound;
  } cases[] = {
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
      {"U+110000", "\xF4\x90\x80\x80", false},
      {"overlong", "\xC0\xAF", false},
      {"a surrogate", "\xED\xA0\x80", false},
      {"cut short", "\xE4\xB8", false},
      {"a stray continuation byte", "\x80", false},
      {"Chinese", "\xE9\x92\xA2\xE6\x9D\x9F", true},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8Problem(c.text).empty(), c.sound) << c.what;
}

// A leading sign is refused only where no number follows: -1.5e3 passes, -1+2 and -inf do not.
// Quotes around a cell do not excuse a formula behind a tab.
TEST(ReportChecks, ACsvCellThatASpreadsheetRunsIsRefused) {
  // The header sets two columns, so the record with one cell fails. The literal is split because
  // \xBF would otherwise take the 'a' and 'b' as further hex digits.
  const std::string start =
      "\xEF\xBB\xBF"
      "a,b\r\n";
  const struct {
    std::string record;
    bool sound;
  } cases[] = {{"1,x\r\n", true},        {"-1.5e3,'=1\r\n", true},  {"+1,'+1+2\r\n", true},
               {"1,=1+2\r\n", false},    {"1,+1+2\r\n", false},     {"1,-1+2\r\n", false},
               {"1,@SUM(1)\r\n", false}, {"1,\"\t=1\"\r\n", false}, {"1,-inf\r\n", false},
               {"1\r\n", false},         {"1,x\n", false}};
  for (const auto& c : cases) EXPECT_EQ(csvProblem(start + c.record).empty(), c.sound) << c.record;
}

// Built with an XML parser except for Windows, where only UTF-8 is checked.
TEST(ReportChecks, XmlThatIsNotWellFormedIsRefused) {
  // Without the skip, rows such as an unclosed <svg>, which is valid UTF-8, would fail there.
  if (std::filesystem::path::preferred_separator == '\\')
    GTEST_SKIP() << "no XML parser in this build";
  const struct {
    const char* text;
    bool sound;
  } cases[] = {{"<?xml version=\"1.0\"?><svg><g><path d=\"M 1 2\"/></g></svg>", true},
               {"<svg><g></svg>", false},
               {"<svg>", false},
               {"", false},
               {"<svg>&bogus;</svg>", false},
               {"<svg a=\"1\" a=\"2\"/>", false},
               {"<svg/><svg/>", false}};
  for (const auto& c : cases) EXPECT_EQ(xmlProblem(c.text).empty(), c.sound) << c.text;
}

}  // namespace
