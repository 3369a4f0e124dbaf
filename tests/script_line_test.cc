/*
 * Checks scriptLine byte for byte against whole lines: name, zero and strand count between commas,
 * closed by CR LF, the name unquoted and unchanged even when it holds a comma, a quote or
 * non-ASCII bytes.
 */
#include "writer/script_line.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ScriptLine, NumberedNameThenZeroThenStrandCount) {
  struct LineCase {
    const char* numberedName;
    int nS;
    const char* line;
  };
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
  }
}

}  // namespace
