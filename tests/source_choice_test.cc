#include "platform/source_choice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The listing's order never matters; bytes compare unsigned, so a name
// with a byte over 0x7f comes after every ASCII one.
TEST(SourceChoice, TheGreatestNameInCodeUnitOrderWins) {
  struct Case {
    std::vector<std::string> listed;
    std::string chosen;
    std::vector<std::string> passedOver;
  };
  const Case cases[] = {
      {{"a.dbs"}, "a.dbs", {}},
      {{"b.dbs", "a.dbs", "c.dbs"}, "c.dbs", {"a.dbs", "b.dbs"}},
      {{"c.dbs", "b.dbs", "a.dbs"}, "c.dbs", {"a.dbs", "b.dbs"}},
      {{"B.dbs", "a.dbs"}, "a.dbs", {"B.dbs"}},
      {{"ab.dbs", "a.dbs"}, "ab.dbs", {"a.dbs"}},
      {{"aa.dbs", "b.dbs"}, "b.dbs", {"aa.dbs"}},
      {{"z.dbs", "\xd6\xd0.dbs", "y.dbs"}, "\xd6\xd0.dbs", {"y.dbs", "z.dbs"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names = c.listed;
    EXPECT_EQ(takeChosenSource(names), c.chosen) << c.listed.size() << " listed, " << c.chosen;
    EXPECT_EQ(names, c.passedOver) << c.chosen;
  }
}

// Windows lists UTF-16 names: a unit of a surrogate pair (U+1F600) sorts
// below U+FF21, though the character itself is greater.
TEST(SourceChoice, WideNamesCompareByUtf16Units) {
  std::vector<std::u16string> names = {u"\U0001F600.dbs", u"\uFF21.dbs", u"a.dbs"};
  EXPECT_EQ(takeChosenSource(names), u"\uFF21.dbs");
  EXPECT_EQ(names, (std::vector<std::u16string>{u"a.dbs", u"\U0001F600.dbs"}));
}

}  // namespace
