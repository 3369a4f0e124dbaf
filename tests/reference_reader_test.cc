// The fast reader held to the plain one: the decimal parser against strtod
// on the hard cases, and whole sources, read whole and in pieces, against
// the reference reader field by field.
#include "tests/reference_reader.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reader/decimal_parse.h"
#include "reader/source_pieces.h"
#include "reader/source_reader.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

TEST(ReferenceJudge, DecimalsRoundAsStrtodDoes) {
  const char* const cases[] = {
      // Mantissas of 19 and 20 digits, and longer: the fast path ends there.
      "9007199254740993", "9007199254740992.5", "1234567890123456789", "12345678901234567890",
      "18446744073709551615", "18446744073709551616", "0.1000000000000000055511151231257827",
      "2.2250738585072011e-308", "2.2250738585072014e-308",
      "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
      "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000",
      // Near overflow and underflow, and subnormals.
      "1.7976931348623157e308", "1.7976931348623158e308", "1.7976931348623159e308", "1e309",
      "-1e400", "4.9406564584124654e-324", "2.4703282292062327e-324", "2.4703282292062328e-324",
      "1e-320", "-1e-400", "1e-4000", "0e999999",
      // Exact-power boundaries of the fast path.
      "1e22", "1e23", "9007199254740991e22", "9007199254740993e-22", "123456789e-22",
      // Signs, leading zeros, dangling exponents and points.
      "-0", "+0", "-0.0e5", "00000000000000000000000000001.5", "0.000000000000000000000000000001",
      "+12.5", "-12.5e-1", "1e", "1e+", "1E-", "5.", ".5", "-.5e1", ".", "-", "+", "e5", "",
      // What ends a number: a comma, a second point, letters; no hex, inf or nan.
      "1,5", "1.2.3", "12abc", "0x1A", "inf", "nan", "-infinity", "1e5x", "1e+0009",
      "1e00000000000000000000000000000000000005", "123456789012345678901234567890e-10",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(bitsOf(parseDecimalDouble(text)), bitsOf(referenceDecimal(text)));
  }
}

// Digits are scanned eight bytes at a time: runs of every length up to two
// words and a bit, ended by the bytes on either side of the digit class and
// by bytes that carry when 6 is added to them.
TEST(ReferenceJudge, DigitRunsOfEveryLengthEndWhereTheyShould) {
  const std::string ends[] = {"", "/", ":", "\xFA", "\xFF" "5", std::string(1, '\0') + "7", " 9", "e",
                              ".", "\x80"};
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

TEST(ReferenceJudge, GeneratedDecimalsRoundAsStrtodDoes) {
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

// Reads `source` whole and in pieces of random sizes, both against the
// reference reader.
void expectReadAsTheReference(const std::string& source, std::mt19937_64& random) {
  const TendonTable reference = referenceReadTendons(source);
  EXPECT_EQ(tableDifference(readTendonTableFromText(source), reference), "");
  SourceReaderState state;
  for (std::size_t at = 0; at < source.size();) {
    const std::size_t piece = std::min<std::size_t>(1 + random() % 64, source.size() - at);
    feedSourceBytes(state, source.data() + at, piece);
    at += piece;
  }
  EXPECT_EQ(tableDifference(finishSourceReading(state), reference), "") << "in pieces";
  // Read as separate pieces of whole lines and merged, as large files are.
  std::vector<std::size_t> cuts;
  const std::size_t pieces = 1 + random() % 6;
  for (std::size_t p = 1; p < pieces && !source.empty(); ++p) cuts.push_back(random() % source.size());
  std::sort(cuts.begin(), cuts.end());
  EXPECT_EQ(tableDifference(readTendonTableInPieces(source, cuts), reference), "") << "merged pieces";
}

TEST(ReferenceJudge, TrickySourcesReadAsTheReference) {
  const std::string sources[] = {
      "",
      "TDN[1].Name = \"A\";\r\nTDN[01].SK = 5\nTDN[1].SK=7\nTDN[2]..nS\t=\t+12\n",
      "  \t TDN[2].K \t\v\f  =\r\r 0.25 trailing words 99\r\nTDN[2].M\t:\t15-7;x y\n"
      "TDN[2].MU = 0.5" + std::string(1, '\0') + "9\n" + std::string(1, '\0') + "TDN[3].SK = 7\n",
      "xTDN[4].SK = 1\nTDNx.TDN[5].SK = 2\nTDN[1234].SK = 3\ntdn[6].SK = 4\nTDN[7]x.SK = 5\n",
      "TDN[0].Name = xZEROyy\nTDN[1].VGeo[0].X = 1\nTDN[1].VGeo[-1].X = 2\nTDN[1].VGeo[981].X = 3\n"
      "TDN[1].VGeo[980].Y = 4\nTDN[1].VGeo[+7].X = 5\nTDN[1].VGeo[007].Z = 6\nTDN[1].VGeo[3]\n"
      "TDN[1].VGeo[2147483648].X = 7\nTDN[1].VGeo[a].X = 8\nTDN[1].VGeoX = 9\nTDN[1].VGeo[].X = 1\n",
      // Around the shape of a point line that is read in one pass.
      "TDN[1].VGeo[1].X\nTDN[1].VGeo[2].Xx = 1\nTDN[1].VGeo[3]. = 2\nTDN[1].VGeo[4].5 = 3\n"
      "TDN[1].VGeo[0005].X = 4\nTDN[1].VGeo[1000].X = 5\nTDN[0].VGeo[6].X = 6\n"
      "TDN[1234].VGeo[7].X = 7\nTDN[12].VGeo[12].Y\t=\t-1.5\nTDN[1].VGeo[8].X=8\n"
      " TDN[2].VGeo[9].Z = 9\nTDN[02].VGeo[009].Z = 10 11\nTDN[2].VGeo[10]X = 12\nTDN[3].VGeo[1].\n",
      "TDN[3].bLT = 01\nTDN[3].bRT = 2\nTDN[3].bVL = +1\nTDN[3].bVR = -0\nTDN[3].nW = 99999999999\n"
      "TDN[3].nS = -99999999999\nTDN[3].DL = 0x10\nTDN[3].TubeType = 7.9\nTDN[3].A = 1e400\n",
      "TDN[1].Name\nTDN[1].Name =\nTDN[2].Name = ab\nTDN[3].Name = abc\nTDN[4].Name = \xB8\xD6\xCA\xF8\n"
      "TDN[1].Name = \"two words\";\nTDN[2].nS = 1\nTDN[1].nS = 2\nTDN[999].nS = 3",
      "TDN[5].SK" + std::string(5000, ' ') + "=" + std::string(3000, '\t') + "12.5 tail\n" +
          "TDN[5].Name " + std::string(9000, 'n') + " " + std::string(7000, 'v') + "\r\n",
  };
  std::mt19937_64 random(7);
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 60));
    expectReadAsTheReference(source, random);
  }
}

TEST(ReferenceJudge, PiecesThatSplitATendonMergeToTheWholeTable) {
  // Tendon 2's lines in three pieces; a piece that repeats the prefix the
  // piece before ended with; a piece with no TDN line; a key set in two
  // pieces (the later wins); a Name line late in a later piece.
  const std::string source =
      "TDN[1].Name = xA1yy\nTDN[2].Name = xB2yy\nTDN[2].SK = 1\n"  // piece 1
      "TDN[2].SK = 2\nTDN[2].VGeo[3].X = 3\n"                   // piece 2 repeats TDN[2].
      "other = 1\n"                                              // piece 3: no TDN line
      "TDN[2].VGeo[1].Y = 4\nTDN[3].nS = 5\nTDN[2].Name = xC2yy\n";  // piece 4
  const std::size_t second = source.find("TDN[2].SK = 2");
  const std::size_t third = source.find("other");
  const std::size_t fourth = source.find("TDN[2].VGeo[1].Y");
  const TendonTable whole = readTendonTableFromText(source);
  EXPECT_EQ(tableDifference(readTendonTableInPieces(source, {second, third, fourth}), whole), "");
  EXPECT_EQ(whole[1].numberedName, "4-C2");
  EXPECT_EQ(whole[1].SK, 2.0);
}

// A piece notes the coordinates it set as a count while its lines set them
// in order, and as bits once they do not: cut everywhere, with coordinates
// set in order, set again, skipped and set backwards.
TEST(ReferenceJudge, PointsSplitAtEveryLineMergeToTheWholeTable) {
  std::string source = "TDN[1].Name = xAyy\n";
  for (int i = 1; i <= 12; ++i) {
    for (const char* axis : {"X", "Y", "Z"}) {
      source += "TDN[1].VGeo[" + std::to_string(i) + "]." + axis + " = " + std::to_string(i) + axis[0] + "\n";
    }
  }
  source += "TDN[1].VGeo[3].Y = 7.5\nTDN[1].VGeo[2].Y = 8.5\nTDN[1].VGeo[20].Z = 9.5\n";
  source += "TDN[1].VGeo[14].X = 1.5\nTDN[1].VGeo[13].X = 2.5\nTDN[2].VGeo[1].Z = 3.5\n";
  // A later piece's count must not reach the coordinate an earlier piece set.
  // (points 1 to 3 in order leave room for 4 in the later piece's record).
  std::string counted = "TDN[1].VGeo[4].X = 5\n";
  for (int i = 1; i <= 3; ++i) {
    for (const char* axis : {"X", "Y", "Z"}) counted += "TDN[1].VGeo[" + std::to_string(i) + "]." + axis + " = 1\n";
  }
  EXPECT_EQ(tableDifference(readTendonTableInPieces(counted, {counted.find("TDN[1].VGeo[1]")}),
                            readTendonTableFromText(counted)),
            "");
  const TendonTable whole = readTendonTableFromText(source);
  for (std::size_t cut = source.find('\n') + 1; cut < source.size(); cut = source.find('\n', cut) + 1) {
    for (std::size_t second = cut; second < source.size(); second = source.find('\n', second) + 1) {
      ASSERT_EQ(tableDifference(readTendonTableInPieces(source, {cut, second}), whole), "")
          << "cut at " << cut << " and " << second;
    }
  }
}

TEST(ReferenceJudge, ALargeFileReadInPiecesOnThreadsGivesTheSameTable) {
  ScopedTempDir folder;
  std::string source;
  std::mt19937_64 random(5);
  for (int n = 1; n <= 40; ++n) {
    const std::string p = "TDN[" + std::to_string(n) + "].";
    source += p + "Name = x" + std::to_string(n) + "yy\r\n" + p + "SK = " + std::to_string(n) + ".5\r\n";
    for (int i = 1; i <= 300; ++i) {
      source += p + "VGeo[" + std::to_string(i) + "].X = " + std::to_string(random() % 100000) + "e-3\r\n";
    }
    if (n % 7 == 0) source += "TDN[1].nS = " + std::to_string(n) + "\r\n";  // tendon 1 again
  }
  const fs::path path = folder.path() / "model.dbs";
  writeFileBytes(path, source);
  SourceLineReport wholeLines;
  const TendonTable whole = readTendonTableFromText(source, &wholeLines);
  const std::pair<std::size_t, std::size_t> piecesAndThreads[] = {{2, 2}, {3, 3}, {4, 2}, {7, 3}, {12, 12}};
  for (const auto& [pieces, threads] : piecesAndThreads) {
    SCOPED_TRACE(std::to_string(pieces) + " pieces, " + std::to_string(threads) + " threads");
    TendonTable table;
    SourceLineReport lines;
    ASSERT_TRUE(readSourceTableInPieces(path.string(), source.size(), pieces, threads, 4096, table, lines));
    EXPECT_EQ(tableDifference(table, whole), "");
    EXPECT_EQ(lineReportDifference(lines, wholeLines), "");
  }
}

TEST(ReferenceJudge, GeneratedSourcesReadAsTheReference) {
  const char* const keys[] = {"Name", "M",   "nW",  "nS",  "TubeType", "DL",  "SK",
                              "A",    "MU",  "K",   "SR",  "bLT",      "bRT", "bVL",
                              "bVR",  "Sk",  "VGeo[", "VGeo", "SK=1"};
  const char* const values[] = {"1", "0", "-0", "+1", "2.5e-3", "1e", "\"N\";", "\xB8\xD6xy",
                                "99999999999", "abc", "1,5", "", "0x1", "1e-330", "-7"};
  const char* const spaces[] = {" ", "\t", "  ", "\v", "\r"};
  std::mt19937_64 random(99);
  for (int round = 0; round < 300; ++round) {
    std::string source;
    const int lines = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < lines; ++i) {
      const int tendon = static_cast<int>(random() % 12);
      source += random() % 9 == 0 ? "TDN[0" + std::to_string(tendon) + "]." : "TDN[" + std::to_string(tendon) + "].";
      std::string key = keys[random() % std::size(keys)];
      if (key == "VGeo[") {
        key += std::to_string(static_cast<int>(random() % 990) - 5) + "]." + "XYZx"[random() % 4];
      }
      source += key;
      source += spaces[random() % std::size(spaces)];
      source += random() % 5 ? "=" : ":";
      source += spaces[random() % std::size(spaces)];
      source += values[random() % std::size(values)];
      source += random() % 4 ? "\n" : "\r\n";
    }
    SCOPED_TRACE(source);
    expectReadAsTheReference(source, random);
  }
}

}  // namespace
