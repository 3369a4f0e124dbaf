// A UTF-8 source: how it is told from one of bytes, whole or in pieces,
// and its names carried into the outputs in GBK, by the same table on
// every build.
#include "reader/source_encoding.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"
#include "reader/source_file.h"
#include "reader/source_line_texts.h"
#include "reader/source_reader.h"
#include "tests/source_pieces_support.h"
#include "tests/test_support.h"

namespace {

const std::string kBom = "\xEF\xBB\xBF";
// 腹板束N1 in UTF-8 (9 bytes from 0x80 up) and in GBK.
const std::string kNameUtf8 =
    "\xE8\x85\xB9\xE6\x9D\xBF\xE6\x9D\x9F"
    "N1";
const std::string kNameGbk =
    "\xB8\xB9\xB0\xE5\xCA\xF8"
    "N1";

std::string project(const std::string& name) {
  return "TDN[1].Name = \"" + name +
         "\";\nTDN[1].nW = 12\nTDN[1].VGeo[1].X = 0\nTDN[1].VGeo[2].X = 5\n";
}

// The report of `text` read whole, in blocks of one byte, and in pieces
// cut at every line: all three must agree on the encoding and the names.
SourceLineReport readEveryWay(const std::string& text, TendonTable& table) {
  SourceLineReport whole;
  table = readTendonTableFromText(text, &whole);
  SourceReaderState state;
  for (char c : text) state.feed(&c, 1);
  const TendonTable bytewise = state.finish();
  EXPECT_EQ(state.takeLineReport(bytewise).utf8, whole.utf8);
  std::vector<std::size_t> cuts;
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at - 1] == '\n') cuts.push_back(at);
  }
  SourceLineReport pieces;
  const TendonTable inPieces = readTendonTableInPieces(text, cuts, &pieces);
  EXPECT_EQ(pieces.utf8, whole.utf8);
  EXPECT_EQ(pieces.lostCount, whole.lostCount);
  EXPECT_EQ(inPieces.size(), table.size());
  EXPECT_EQ(bytewise.size(), table.size());
  for (std::size_t i = 0; i < table.size() && i < inPieces.size() && i < bytewise.size(); ++i) {
    EXPECT_EQ(inPieces[i].Name, table[i].Name);
    EXPECT_EQ(inPieces[i].numberedName, table[i].numberedName);
    EXPECT_EQ(bytewise[i].Name, table[i].Name);
  }
  return whole;
}

TEST(SourceEncoding, TellsAUtf8SourceByItsMarkOrByEveryHighByte) {
  struct Case {
    const char* what;
    std::string text;
    bool utf8;
  };
  const std::string eight = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // four é
  const Case cases[] = {
      {"a byte-order mark, nothing else from 0x80 up", kBom + project("N1"), true},
      {"a byte-order mark before bytes that are not UTF-8", kBom + project(kNameGbk), true},
      {"a UTF-8 name", project(kNameUtf8), true},
      {"exactly eight bytes from 0x80 up", "; " + eight + "\n" + project("N1"), true},
      {"seven, all well formed", "; \xE2\x82\xAC\xC3\xA9\xC3\xA9\n" + project("N1"), false},
      {"six, all well formed", "; " + eight.substr(0, 6) + "\n" + project("N1"), false},
      {"GBK", project(kNameGbk), false},
      {"ASCII", project("N1"), false},
      {"an overlong form", project(kNameUtf8) + "; \xC0\x80\n", false},
      {"a surrogate", project(kNameUtf8) + "; \xED\xA0\x80\n", false},
      {"beyond U+10FFFF", project(kNameUtf8) + "; \xF4\x90\x80\x80\n", false},
      {"a character cut by the end", project(kNameUtf8) + "; \xE8\x85", false},
      {"a character cut by a line feed", project(kNameUtf8) + "; \xE8\x85\n", false},
      {"a mark not at the start", project(kNameUtf8) + kBom + "\n" + project(kNameGbk), false},
      {"a file of part of a mark", "\xEF\xBB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TendonTable table;
    EXPECT_EQ(readEveryWay(c.text, table).utf8, c.utf8);
  }
}

TEST(SourceEncoding, AUtf8SourceGivesTheNamesOfItsGbkTwin) {
  for (const std::string& mark : {std::string(), kBom}) {
    SCOPED_TRACE(mark.empty() ? "no mark" : "a mark");
    TendonTable table;
    const SourceLineReport lines = readEveryWay(mark + project(kNameUtf8), table);
    ASSERT_EQ(table.size(), 1u);
    EXPECT_TRUE(lines.utf8);
    EXPECT_EQ(lines.lostCount, 0);
    EXPECT_EQ(table[0].Name, kNameGbk);
    EXPECT_EQ(table[0].numberedName, "1-" + kNameGbk);
    // The mark belongs to no line: the first line is a TDN line.
    EXPECT_EQ(lines.tendonLines, 4);
  }
  // A source of bytes keeps them as they are.
  TendonTable table;
  EXPECT_FALSE(readEveryWay(project(kNameGbk), table).utf8);
  EXPECT_EQ(table[0].Name, kNameGbk);
  // A partial mark is text of the first line.
  EXPECT_EQ(readEveryWay("\xEF\xBBTDN[1].nW = 1\n", table).tendonLines, 0);
}

TEST(SourceEncoding, ACharacterGbkLacksIsAQuestionMarkAndALostLine) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
  const std::string source = "; " + kNameUtf8 + "\n" + project("N" + emoji + "1") +
                             "TDN[2].Name = \"\xE2\x82\xAC\";\nTDN[2].VGeo[1].X = 1\n" +
                             project("A");
  TendonTable table;
  const SourceLineReport lines = readEveryWay(source, table);
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].Name, "A");  // the later Name line wins
  EXPECT_EQ(table[1].Name, "?");  // U+20AC has no two-byte GBK code
  ASSERT_EQ(lines.lostCount, 2);
  ASSERT_EQ(lines.lost.size(), 2u);
  EXPECT_EQ(lines.lost[0].line, 2);
  EXPECT_EQ(lines.lost[0].why, LineLoss::kNameNotGbk);
  EXPECT_EQ(lines.lost[0].readAs, "N?1");
  EXPECT_EQ(lines.lost[1].line, 6);
  EXPECT_EQ(lines.lost[1].tendon, 2);
  // After a mark, bytes outside a character are as lost, in the first
  // block as in any other.
  const SourceLineReport marked = readEveryWay(kBom + project(kNameGbk), table);
  EXPECT_EQ(marked.lostCount, 1);
  EXPECT_EQ(table[0].Name, "??????N1");
}

TEST(SourceEncoding, ANameNotQuotedIsToldInTheCharactersWritten) {
  // Without its ';' the cut keeps 腹板束N and drops the quote and the 1.
  const std::string source = "TDN[1].Name = \"" + kNameUtf8 + "\"\nTDN[1].VGeo[1].X = 1\n";
  TendonTable table;
  const SourceLineReport lines = readEveryWay(source, table);
  ASSERT_TRUE(lines.utf8);
  ASSERT_EQ(lines.lost.size(), 1u);
  EXPECT_EQ(lines.lost[0].why, LineLoss::kNameForm);
  EXPECT_EQ(table[0].Name, kNameGbk.substr(0, kNameGbk.size() - 1));
  EXPECT_EQ(
      lostLineText(lines.lost[0], kEnglish),
      "Name: \"\"腹板束N1\"\" is not written as \"name\";, so the name stored is \"腹板束N\"");
}

TEST(SourceEncoding, ANameInGbkWithAQuestionMarkForWhatItLacks) {
  const struct {
    std::string utf8;
    std::string gbk;
    bool whole;
  } cases[] = {
      {"", "", true},
      {kNameUtf8, kNameGbk, true},
      {"\xC3\xA9", "\xA8\xA6", true},  // é
      {"\xE2\x82\xAC", "?", false},    // the euro sign: no two-byte GBK code
      {"N\xF0\x9F\x98\x80"
       "1",
       "N?1", false},  // U+1F600
      // After a byte-order mark, bytes outside a character: the byte that
      // breaks one begins the next.
      {"\xE8\x85N1", "?N1", false},
      {"\xE8\xE8\x85\xB9", "?\xB8\xB9", false},
      {"\xFF\x80N", "??N", false},
      {"N\xE8\x85", "N?", false},
  };
  for (const auto& c : cases) {
    std::string gbk;
    EXPECT_EQ(utf8ToGbk(c.utf8, gbk), c.whole) << c.utf8;
    EXPECT_EQ(gbk, c.gbk) << c.utf8;
    EXPECT_EQ(fitsGbk(c.utf8), c.whole) << c.utf8;
  }
}

TEST(SourceEncoding, ConvertsTheWayThePlatformReadsGbkBack) {
  // Every character the table holds comes back as itself through the
  // platform's converter (iconv here, code page 936 under Windows), and
  // the characters of names are all there.
  std::size_t held = 0;
  std::vector<std::uint32_t> differ;
  for (std::uint32_t code = 0x80; code <= 0xFFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::string utf8;
    if (code < 0x800) {
      utf8 = {static_cast<char>(0xC0 | code >> 6), static_cast<char>(0x80 | (code & 0x3F))};
    } else {
      utf8 = {static_cast<char>(0xE0 | code >> 12), static_cast<char>(0x80 | (code >> 6 & 0x3F)),
              static_cast<char>(0x80 | (code & 0x3F))};
    }
    std::string gbk;
    const bool whole = utf8ToGbk(utf8, gbk);
    const bool mattersForNames = (code >= 0x4E00 && code <= 0x9FA5) ||
                                 (code >= 0xFF01 && code <= 0xFF5E) ||
                                 (code >= 0x3001 && code <= 0x3011 && code != 0x3004);
    if (mattersForNames) {
      EXPECT_TRUE(whole) << std::hex << code;
    }
    if (!whole) {
      EXPECT_EQ(gbk, "?");
      continue;
    }
    ++held;
    ASSERT_EQ(gbk.size(), 2u);
    if (gbkToUtf8(gbk) != utf8) differ.push_back(code);
  }
  EXPECT_EQ(held, 21791u);
  std::string list;
  for (std::uint32_t code : differ) list += " " + std::to_string(code);
  EXPECT_TRUE(differ.empty()) << differ.size() << " differ:" << list;
}

TEST(SourceEncoding, ALargeSourceIsDecidedWholeAcrossItsPieces) {
  // Over 8 MiB, read in pieces on threads; the only byte that is not
  // UTF-8 stands in the last piece, or nowhere.
  std::string body;
  for (int t = 1; t <= 200; ++t) {
    const std::string p = "TDN[" + std::to_string(t) + "].";
    body += p + "Name = \"" + kNameUtf8 + std::to_string(t) + "\";\n" + p + "nW = 12\n";
    for (int i = 1; i <= 980; ++i) {
      body += p + "VGeo[" + std::to_string(i) + "].X = " + std::to_string(i) + ".125\n";
      body += p + "VGeo[" + std::to_string(i) + "].Y = -0.25\n";
      body += p + "VGeo[" + std::to_string(i) + "].Z = 0.5\n";
    }
  }
  ASSERT_GE(body.size(), std::size_t{8} << 20);
  ScopedTempDir folder;
  for (const bool spoiled : {false, true}) {
    SCOPED_TRACE(spoiled ? "a stray GBK byte at the end" : "UTF-8 throughout");
    const std::string text = body + (spoiled ? "; \xB8\n" : "");
    const auto path = folder.path() / "model.dbs";
    writeFileBytes(path, text);
    TendonTable table;
    SourceLineReport lines;
    ASSERT_TRUE(readSourceTable(path.string(), table, lines));
    EXPECT_EQ(lines.utf8, !spoiled);
    ASSERT_EQ(table.size(), 200u);
    const std::string name = (spoiled ? kNameUtf8 : kNameGbk) + "200";
    EXPECT_EQ(table[199].Name, name);
    EXPECT_EQ(table[199].numberedName, "200-" + name);
    EXPECT_EQ(table[199].pointCount, 980);
  }
}

}  // namespace
