/*
 * Checks how a line's value is read as text, integer, double and flag. The value is the third
 * blank-separated token, so key and separator are skipped unread and anything after the token is
 * ignored. One table runs the same lines through the four readers, and the later tests cover
 * rounding, range limits and the sign of zero.
 */
#include "reader/line_value.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

struct ValueCase {
  const char* line;
  const char* text;
  // Only a sign and the leading digits count, so "1.5e3" gives 1 here but 1500.0 as a double.
  std::int32_t integer;
  double number;
  // True just where the integer reading is 1: "01", "+1" and "1,5" pass, while "2", "-1" and
  // "true" do not.
  bool flag;
};

TEST(LineValue, ReadsTheThirdTokenAsEachKind) {
  const ValueCase cases[] = {
      {"TDN[3].VGeo[5].X = 12.5", "12.5", 12, 12.5, false},
      {"TDN[1].nW = 7;", "7;", 7, 7.0, false},
      {"TDN[1].SK = 1395.5;", "1395.5;", 1395, 1395.5, false},
      {"TDN[1].bLT = 1", "1", 1, 1.0, true},
      {"TDN[1].bLT = 01", "01", 1, 1.0, true},
      {"TDN[1].bLT = +1", "+1", 1, 1.0, true},
      {"TDN[1].bLT = 0", "0", 0, 0.0, false},
      {"TDN[1].bLT = 2", "2", 2, 2.0, false},
      {"TDN[1].bLT = -1", "-1", -1, -1.0, false},
      {"TDN[1].bLT = true", "true", 0, 0.0, false},
      {"TDN[1].K\t=\t0.0015", "0.0015", 0, 0.0015, false},
      {"TDN[1].K    =     0.0015   ", "0.0015", 0, 0.0015, false},
      {"TDN[1].K : 0.0015 extra 99", "0.0015", 0, 0.0015, false},
      {"\v\fTDN[1].K\r=\r-2.5e-3\r", "-2.5e-3", -2, -0.0025, false},
      {"TDN[1].SK = 1.5e3", "1.5e3", 1, 1500.0, true},
      {"TDN[1].SK = 1,5", "1,5", 1, 1.0, true},
      {"TDN[1].SK = 0x1A", "0x1A", 0, 0.0, false},
      {"TDN[1].SK = 010", "010", 10, 10.0, false},
      {"TDN[1].SK = .5", ".5", 0, 0.5, false},
      {"TDN[1].SK = 5.", "5.", 5, 5.0, false},
      {"TDN[1].SK = 1e", "1e", 1, 1.0, true},
      {"TDN[1].SK = 2.5E-", "2.5E-", 2, 2.5, false},
      {"TDN[1].SK = 2.5E+x", "2.5E+x", 2, 2.5, false},
      {"TDN[1].SK = inf", "inf", 0, 0.0, false},
      {"TDN[1].SK = nan", "nan", 0, 0.0, false},
      {"TDN[1].SK = -", "-", 0, 0.0, false},
      {"TDN[1].SK = +.", "+.", 0, 0.0, false},
      {"TDN[1].SK =", "", 0, 0.0, false},
      {"TDN[1].SK", "", 0, 0.0, false},
      {"", "", 0, 0.0, false},
      {"TDN[1].Name = \"\xB8\xD6\xCA\xF8\";", "\"\xB8\xD6\xCA\xF8\";", 0, 0.0, false},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(lineValueString(c.line), c.text);
    EXPECT_EQ(lineValueInt(c.line), c.integer);
    // Compares bit patterns, so a result one rounding step away fails.
    EXPECT_EQ(bitsOf(lineValueDouble(c.line)), bitsOf(c.number));
    EXPECT_EQ(lineValueFlag(c.line), c.flag);
  }
}

TEST(LineValue, DoublesAreCorrectlyRounded) {
  // Decimal texts whose nearest double a naive digit-by-digit parser misses.
  const char* texts[] = {"0.1",
                         "0.3",
                         "2.2250738585072011e-308",
                         "1.7976931348623157e308",
                         "9007199254740993",
                         "123456.789e-2",
                         "4.35",
                         "1339.2",
                         "0.000000000000000000000000000001"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    const std::string line = std::string("TDN[1].SK = ") + text;
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the even one,
    // 9007199254740992.
    EXPECT_EQ(bitsOf(lineValueDouble(line)), bitsOf(std::strtod(text, nullptr)));
  }
}

TEST(LineValue, OutOfRangeNumbersSaturate) {
  EXPECT_EQ(lineValueInt("a = 2147483647"), 2147483647);
  EXPECT_EQ(lineValueInt("a = -2147483648"), std::numeric_limits<std::int32_t>::min());
  // One above the maximum must clamp to 2147483647, not wrap round to the minimum.
  EXPECT_EQ(lineValueInt("a = 2147483648"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(lineValueInt("a = -99999999999999999999"), std::numeric_limits<std::int32_t>::min());
  // This is 2^32 + 1, so keeping just the low 32 bits would leave 1 and set the flag.
  EXPECT_FALSE(lineValueFlag("a = 4294967297"));
  EXPECT_EQ(lineValueDouble("a = 1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(lineValueDouble("a = -1e400"), -std::numeric_limits<double>::infinity());
  const double tiny = lineValueDouble("a = -1e-400");
  // Negative zero equals 0.0, so this shows the underflow but not the sign, which needs signbit.
  EXPECT_EQ(tiny, 0.0);
  EXPECT_TRUE(std::signbit(tiny));
}

TEST(LineValue, NegativeZeroKeepsItsSign) {
  EXPECT_TRUE(std::signbit(lineValueDouble("a = -0")));
  EXPECT_FALSE(std::signbit(lineValueDouble("a = +0")));
  EXPECT_FALSE(lineValueFlag("a = -0"));
}

}  // namespace
