// The decimal parsing held to strtod (through the reference reader's
// decimal, which keeps to the source format's form) on the hard cases of
// its fast paths, and where a number ends.
#include "reader/decimal_parse.h"

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/reference_reader.h"
#include "tests/test_support.h"

namespace {

TEST(DecimalParse, DecimalsRoundAsStrtodDoes) {
  const char* const cases[] = {
      // Mantissas of 19 and 20 digits, and longer: the fast path ends there.
      "9007199254740993",
      "9007199254740992.5",
      "1234567890123456789",
      "12345678901234567890",
      "18446744073709551615",
      "18446744073709551616",
      "0.1000000000000000055511151231257827",
      "2.2250738585072011e-308",
      "2.2250738585072014e-308",
      "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
      // Near overflow and underflow, and subnormals.
      "1.7976931348623157e308",
      "1.7976931348623158e308",
      "1.7976931348623159e308",
      "1e309",
      "-1e400",
      "4.9406564584124654e-324",
      "2.4703282292062327e-324",
      "2.4703282292062328e-324",
      "1e-320",
      "-1e-400",
      "1e-4000",
      "0e999999",
      // Exact-power boundaries of the fast path.
      "1e22",
      "1e23",
      "9007199254740991e22",
      "9007199254740993e-22",
      "123456789e-22",
      // Signs, leading zeros, dangling exponents and points.
      "-0",
      "+0",
      "-0.0e5",
      "00000000000000000000000000001.5",
      "0.000000000000000000000000000001",
      "+12.5",
      "-12.5e-1",
      "2.5E3",
      "-1E-2",
      "1e",
      "1e+",
      "1E-",
      "5.",
      ".5",
      "-.5e1",
      ".",
      "-",
      "+",
      "e5",
      "",
      // What ends a number: a comma, a second point, letters; no hex, inf or nan.
      "1,5",
      "1.2.3",
      "12abc",
      "0x1A",
      "inf",
      "nan",
      "-infinity",
      "1e5x",
      "1e+0009",
      "1e00000000000000000000000000000000000005",
      "123456789012345678901234567890e-10",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(bitsOf(parseDecimalDouble(text)), bitsOf(referenceDecimal(text)));
  }
}

// Digits are scanned two bytes at a time: runs of every length, odd and
// even, ended by the bytes on either side of the digit class and by bytes
// whose difference from '0' wraps.
TEST(DecimalParse, DigitRunsOfEveryLengthEndWhereTheyShould) {
  const std::string ends[] = {"",
                              "/",
                              ":",
                              "\xFA",
                              "\xFF"
                              "5",
                              std::string(1, '\0') + "7",
                              " 9",
                              "e",
                              ".",
                              "\x80"};
  for (int length = 1; length <= 19; ++length) {
    std::string run;
    for (int i = 0; i < length; ++i) run += static_cast<char>('1' + (i * 7) % 9);
    for (const std::string& end : ends) {
      for (const std::string& text : {run + end, "0." + run + end, "-" + run + "." + run + end}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(bitsOf(parseDecimalDouble(text)), bitsOf(referenceDecimal(text)));
      }
    }
  }
  // A number is read only as far as its text goes, even where digits follow
  // it in memory.
  const std::string memory = "12345678901234567890.12345678901234567890";
  for (std::size_t size = 0; size <= memory.size(); ++size) {
    const std::string_view text(memory.data(), size);
    SCOPED_TRACE(text);
    EXPECT_EQ(bitsOf(parseDecimalDouble(text)), bitsOf(referenceDecimal(std::string(text))));
  }
}

TEST(DecimalParse, GeneratedDecimalsRoundAsStrtodDoes) {
  std::mt19937_64 random(20261222);
  const auto digits = [&](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random() % 10);
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = random() % 2 ? "-" : "";
    text += digits(1 + static_cast<int>(random() % 24));
    if (random() % 2) text += "." + digits(static_cast<int>(random() % 20));
    if (random() % 2) text += "e" + std::to_string(static_cast<int>(random() % 700) - 350);
    ASSERT_EQ(bitsOf(parseDecimalDouble(text)), bitsOf(referenceDecimal(text))) << text;
  }
}

// The audit finds a number's end with decimalNumberLength and the reader
// with parseDecimalDouble: both must end it at the same byte.
TEST(DecimalParse, ANumberEndsAtItsLastDigitAndAnExponentOnlyWithDigits) {
  struct LengthCase {
    const char* text;
    std::size_t length;
    bool exponent;
  };
  const LengthCase cases[] = {
      {"", 0, false},
      {"5", 1, false},
      {"-5", 2, false},
      {"+", 0, false},
      {"-", 0, false},
      {".", 0, false},
      {"-.", 0, false},
      {".e5", 0, false},
      {"e5", 0, false},
      {"inf", 0, false},
      {"5.", 2, false},
      {".5", 2, false},
      {"5.e3", 4, true},
      {"-.5e1", 5, true},
      {"1e", 1, false},
      {"1e+", 1, false},
      {"1E-", 1, false},
      {"1e5", 3, true},
      {"1E5", 3, true},
      {"1e5x", 3, true},
      {"1e+0009", 7, true},
      {"1e-5;", 4, true},
      {"1,5", 1, false},
      {"1.2.3", 3, false},
      {"12abc", 2, false},
      {"0x1A", 1, false},
      {"1e00000000000000000000000000000000000005", 40, true},
      {"123456789012345678901234567890e-10", 34, true},
  };
  for (const LengthCase& c : cases) {
    SCOPED_TRACE(c.text);
    bool exponent = !c.exponent;
    EXPECT_EQ(decimalNumberLength(c.text, exponent), c.length);
    EXPECT_EQ(exponent, c.exponent);
    std::size_t parsed = 99;
    parseDecimalDouble(c.text, parsed);
    EXPECT_EQ(parsed, c.length);
  }
}

TEST(DecimalParse, IntegersStopAtTheirLastDigitAndSaturateAt32Bits) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  struct IntegerCase {
    std::string_view text;
    bool fits;
    std::int32_t value;
  };
  const IntegerCase cases[] = {
      {"0", true, 0},
      {"-0", true, 0},
      {"+7", true, 7},
      {"12abc", true, 12},
      {"1.9", true, 1},
      {"2147483647", true, kMax},
      {"2147483648", false, kMax},
      {"-2147483648", true, kMin},
      {"-2147483649", false, kMin},
      // Leading zeros do not count towards the limit; digits past it do not
      // overflow while they are read.
      {"0000000000000000000002147483647", true, kMax},
      {"99999999999999999999999999", false, kMax},
      {"-99999999999999999999999999", false, kMin},
      {"", false, 0},
      {"+", false, 0},
      {"-x", false, 0},
      {"x1", false, 0},
      {" 1", false, 0},
      // Only the text's own bytes: "12" of "123".
      {std::string_view("123", 2), true, 12},
  };
  for (const IntegerCase& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    std::int32_t value = 99;
    EXPECT_EQ(parseDecimalInt(c.text, value), c.fits);
    EXPECT_EQ(value, c.value);
  }
}

}  // namespace
