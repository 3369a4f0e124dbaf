/*
 * Compares findTendonPrefix with a std::regex search that serves as the reference. Both tests hand
 * their tokens, from a fixed table or a seeded generator, to expectSameAsRegex, which runs the two
 * searches and compares the results. The table states no expected outcomes, so a change to the
 * accepted pattern has to be made in searchByRegex as well.
 */
#include "reader/tendon_prefix.h"

#include <random>
#include <regex>
#include <string>

#include <gtest/gtest.h>

namespace {

// The pattern as the source format defines it, searched the slow way.
TendonPrefixMatch searchByRegex(const std::string& token) {
  static const std::regex pattern(R"(TDN\[(\d{1,3})\]\.)", std::regex::ECMAScript);
  TendonPrefixMatch match;
  std::smatch found;
  // The search takes the leftmost match anywhere in the token: TDN[1234].TDN[5].K gives position
  // 10, length 7, one digit and tendon 5.
  if (std::regex_search(token, found, pattern)) {
    match.found = true;
    match.position = static_cast<std::size_t>(found.position(0));
    match.length = static_cast<std::size_t>(found.length(0));
    match.digitCount = static_cast<std::size_t>(found.length(1));
    // The pattern admits at most three digits, so the conversion cannot overflow.
    match.tendonNumber = std::stoi(found.str(1));
  }
  return match;
}

void expectSameAsRegex(const std::string& token) {
  SCOPED_TRACE(token);
  const TendonPrefixMatch expected = searchByRegex(token);
  const TendonPrefixMatch actual = findTendonPrefix(token);
  ASSERT_EQ(actual.found, expected.found);
  if (!expected.found) return;
  EXPECT_EQ(actual.position, expected.position);
  EXPECT_EQ(actual.length, expected.length);
  // The digit count decides a change of tendon (TDN[1]. against TDN[01].).
  EXPECT_EQ(actual.digitCount, expected.digitCount);
  EXPECT_EQ(actual.tendonNumber, expected.tendonNumber);
}

TEST(TendonPrefix, AgreesWithTheRegularExpressionOnATableOfTokens) {
  const char* tokens[] = {
      "TDN[3].VGeo[5].X",
      "TDN[1].",
      "TDN[0].SK",
      "TDN[007].SK",
      "TDN[999].Name",
      "TDN[1000].SK",
      "TDN[1234].SK",
      "TDN[].SK",
      "TDN[a].SK",
      "TDN[1]SK",
      "TDN[1]",
      "TDN[1]x.",
      "TDN",
      "TDN[",
      "TDN[12",
      "TDN[12]",
      "tdn[1].SK",
      "TDNx.TDN[2].SK",
      "TDN[1234].TDN[5].K",
      "TDNTDN[1].",
      "TDN[TDN[4].M",
      "TDN[1\xB0].SK",
      "\xB0TDN[1].",
      "TDN[ 1].",
      "TDN[+1].",
      "TDN[-1].",
      "TDN[1].TDN[2].",
      "TDN[12].",
      "TDN[99999].TDN[99].",
      "TDN[1][2].",
  };
  for (const char* token : tokens) expectSameAsRegex(token);
}

TEST(TendonPrefix, AgreesWithTheRegularExpressionOnRandomTokens) {
  // Tokens built from the pattern's own pieces hit its boundaries often.
  const char* pieces[] = {"TDN", "[", "]", ".", "1", "23", "0", "x", "TDN[", "].", "9"};
  // The fixed seed and the plain remainder below give the same tokens on each run, so a failure
  // can be repeated.
  std::mt19937 random(20261222);
  for (int i = 0; i < 20000; ++i) {
    std::string token;
    const int count = 1 + static_cast<int>(random() % 7);
    for (int p = 0; p < count; ++p) token += pieces[random() % std::size(pieces)];
    expectSameAsRegex(token);
    // A failed ASSERT leaves expectSameAsRegex but not this loop, which would otherwise go on
    // through the remaining tokens.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
