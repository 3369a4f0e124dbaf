#include "platform/source_choice.h"

#include <algorithm>
#include <random>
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
    SourceChoice<std::string> choice;
    for (const std::string& name : c.listed) choice.offer(name);
    EXPECT_EQ(choice.greatest(), c.chosen) << c.listed.size() << " listed, " << c.chosen;
    EXPECT_EQ(choice.othersKept(), c.passedOver) << c.chosen;
    EXPECT_EQ(choice.othersCount(), c.passedOver.size()) << c.chosen;
  }
}

// Windows lists UTF-16 names: a unit of a surrogate pair (U+1F600) sorts
// below U+FF21, though the character itself is greater.
TEST(SourceChoice, WideNamesCompareByUtf16Units) {
  SourceChoice<std::u16string> choice;
  for (const char16_t* name : {u"\U0001F600.dbs", u"\uFF21.dbs", u"a.dbs"}) choice.offer(name);
  EXPECT_EQ(choice.greatest(), u"\uFF21.dbs");
  EXPECT_EQ(choice.othersKept(), (std::vector<std::u16string>{u"a.dbs", u"\U0001F600.dbs"}));
}

// Names offered in any order: the greatest is taken, the least of the
// others kept in order, all of them counted.
TEST(SourceChoice, TheGreatestIsTakenAndTheLeastFewOthersKept) {
  constexpr std::size_t kKept = SourceChoice<std::string>::kKeptOthers;
  for (const std::size_t count :
       {std::size_t{1}, std::size_t{2}, kKept, kKept + 1, kKept + 2, 5 * kKept}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
      names.push_back("s" + std::to_string(100000 + i) + ".dbs");
    std::vector<std::string> offered = names;
    std::shuffle(offered.begin(), offered.end(), std::mt19937(static_cast<unsigned>(count)));
    SourceChoice<std::string> choice;
    for (const std::string& name : offered) choice.offer(name);
    EXPECT_EQ(choice.greatest(), names.back());
    EXPECT_EQ(choice.othersCount(), count - 1);
    const std::vector<std::string> least(names.begin(), names.begin() + std::min(count - 1, kKept));
    EXPECT_EQ(choice.othersKept(), least);
  }
}

}  // namespace
