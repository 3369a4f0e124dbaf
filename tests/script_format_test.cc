/*
 * Checks the line written for a tendon record, with its name, a zero and its strand count between
 * commas and CR LF at the end, and checks that the parser splits such a line back into name and
 * count as text.
 */
#include "format/script_format.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ScriptLine, NumberedNameThenZeroThenStrandCount) {
  struct LineCase {
    const char* numberedName;
    int nS;
    const char* line;
  };
  // The lowest int is spelled -2147483647 - 1 because 2147483648 does not fit a 32-bit int before
  // it is negated.
  const LineCase cases[] = {
      {"2-T2", 8, "2-T2,0,8\r\n"},
      {"", 8, ",0,8\r\n"},
      {"1-A", -5, "1-A,0,-5\r\n"},
      {"1-A", 0, "1-A,0,0\r\n"},
      {"3-a,b\"c", 12, "3-a,b\"c,0,12\r\n"},
      {"4-\xB8\xD6", -2147483647 - 1, "4-\xB8\xD6,0,-2147483648\r\n"},
  };
  for (const LineCase& c : cases) {
    TendonRecord record;
    record.numberedName = c.numberedName;
    record.nS = c.nS;
    EXPECT_EQ(scriptLine(record), c.line);
    // Read back, a line gives its fields again, even with commas in the name.
    const std::string line = c.line;
    // The parser takes a line without its CR LF, so the last two bytes go first.
    const std::string withoutEnd = line.substr(0, line.size() - 2);
    ScriptLineFields fields;
    ASSERT_TRUE(parseScriptLine(withoutEnd, fields));
    EXPECT_EQ(fields.numberedName, std::string(c.numberedName));
    EXPECT_EQ(fields.strands, std::to_string(c.nS));
  }
}

TEST(ScriptLine, ALineWithoutTheSeparatorIsNotAScriptLine) {
  ScriptLineFields fields;
  EXPECT_FALSE(parseScriptLine("1-A,1,5", fields));
  // A line that does not split is left whole in the name, with no strands.
  EXPECT_EQ(fields.numberedName, "1-A,1,5");
  EXPECT_EQ(fields.strands, "");
}

}  // namespace
