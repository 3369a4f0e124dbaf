#include "readback/findings.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"

namespace {

TEST(Findings, MessagesFillTheirNamedPlacesInEitherLanguage) {
  const MessagePlaces places = {{"file", "prestress.dat"}, {"count", "3"}};
  const Language english = kEnglish;
  const Language chinese = kChinese;
  EXPECT_EQ(english.say("{file} holds {count} tendons", "{file} 中有 {count} 根钢束", places),
            "prestress.dat holds 3 tendons");
  EXPECT_EQ(chinese.say("{file} holds {count} tendons", "{count} 根钢束在 {file} 中", places),
            "3 根钢束在 prestress.dat 中");
  // A value is never read as a template, and an unknown place stays.
  EXPECT_EQ(fillPlaces("{a}{b}{c}", {{"a", "{b}"}, {"b", "x"}}), "{b}x{c}");
  EXPECT_EQ(fillPlaces("{ open", {}), "{ open");
  EXPECT_EQ(fillPlaces("", {}), "");
}

TEST(Findings, TablesShowValuesWithoutTheNoiseOfTheirLastBit) {
  // ((1395 x 139) x 12.5) / 1000 and the like carry a last bit no input has.
  EXPECT_EQ(readableText(2423.9098000000004), "2423.9098");
  EXPECT_EQ(readableText(0.00041700000000000005), "0.000417");
  EXPECT_EQ(readableText(1.95e8), "195000000");
  EXPECT_EQ(readableText(1860), "1860");
  EXPECT_EQ(readableText(-0.0), "-0");
  EXPECT_EQ(readableText(0.1234567891234), "0.1234567891");
  EXPECT_EQ(shortestText(2423.9098000000004), "2423.9098000000004");
}

TEST(Findings, TextsFromFilesAreCutToAScreenAndAtACharacter) {
  const Language english = kEnglish;
  const Language chinese = kChinese;
  const std::string hundred(100, 'a');
  EXPECT_EQ(shownText(hundred, english), hundred);
  EXPECT_EQ(shownText(hundred + "bc", english), hundred + "… (102 bytes)");
  // The size said is the file's bytes (GBK), not the shown text's.
  EXPECT_EQ(shownText(std::string(99, 'a') + "\xD6\xD0", chinese),
            std::string(99, 'a') + "…（共 101 字节）");
  // A table cell is cut before a character, never inside one (中 is 3 bytes).
  const struct {
    std::string text;
    std::size_t most;
    std::string cut;
  } cells[] = {{"12", 2, "12"},   {"123", 2, "12…"},  {"1中", 2, "1…"}, {"1中", 3, "1…"},
               {"1中", 4, "1中"}, {"中文", 4, "中…"}, {"中", 0, "…"}};
  for (const auto& c : cells) EXPECT_EQ(cutText(c.text, c.most), c.cut) << c.text << " " << c.most;
}

// The start shown of a long text reads as the whole text does, also where
// a lead byte's pair is no character (\xAA\xD6 is none where the system's
// converter has no such character): the lead stands alone and the byte
// after it begins the next character, which the cut must not go through.
TEST(Findings, AShownStartReadsAsTheWholeText) {
  const Language english = kEnglish;
  for (const std::string middle : {"\xD6\xD0", "\xAA\xD6\xD0", "a\xAA\xD6\xD0", "\x81\"\xD6\xD0"}) {
    const std::string text = std::string(98, 'a') + middle + std::string(10, 'b');
    const std::string shown = shownText(text, english);
    const std::string start = shown.substr(0, shown.find("…"));
    EXPECT_GE(start.size(), 98u) << shown;
    EXPECT_EQ(gbkToUtf8(text).compare(0, start.size(), start), 0) << shown;
  }
}

TEST(Findings, KeepAFewOfEachKindAndCountThemAll) {
  Findings findings;
  for (std::size_t i = 0; i < Findings::kKeptPerKind + 5; ++i) {
    findings.add({FindingKind::kLost, "model.dbs", static_cast<std::int64_t>(i + 1), 1, "t", ""});
  }
  findings.countOnly(FindingKind::kLost, 7);
  findings.add({FindingKind::kNotice, "", 0, 0, "n", ""});
  EXPECT_EQ(findings.count(FindingKind::kLost), Findings::kKeptPerKind + 12);
  EXPECT_EQ(findings.kept().size(), Findings::kKeptPerKind + 1);
  EXPECT_EQ(findings.total(), Findings::kKeptPerKind + 13);
}

}  // namespace
