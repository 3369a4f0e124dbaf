/*
 * Feeds short pieces of tendon source text to the reader and checks the table of records that
 * comes back. Most cases go through the whole-text entry point; two drive SourceReaderState by
 * hand, calling feed for the bytes and then finish for the table. The number in a line's brackets
 * picks the table entry, while a separate count of prefix changes goes into the numbered name, so
 * the two are checked apart. The remaining cases fix what odd lines do: some set nothing, some
 * still lengthen the table, and some are cut in ways a stricter parser would refuse.
 */
#include "reader/source_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TendonTable read(const std::string& text) { return readTendonTableFromText(text); }

// Doubles are compared by their bits, so 0.0 and -0.0 count as different and a NaN equals itself.
// The loop runs to the longer of the two point lists and asks tendonPointAt for both sides, so a
// list that merely has more room is no difference as long as its extra points read the same as
// absent ones.
void expectSameRecord(const TendonRecord& a, const TendonRecord& b) {
  EXPECT_EQ(a.Name, b.Name);
  EXPECT_EQ(a.numberedName, b.numberedName);
  EXPECT_EQ(a.M, b.M);
  EXPECT_EQ(a.nW, b.nW);
  EXPECT_EQ(a.nS, b.nS);
  EXPECT_EQ(bitsOf(a.A), bitsOf(b.A));
  EXPECT_EQ(a.DL, b.DL);
  EXPECT_EQ(bitsOf(a.SK), bitsOf(b.SK));
  EXPECT_EQ(bitsOf(a.MU), bitsOf(b.MU));
  EXPECT_EQ(bitsOf(a.K), bitsOf(b.K));
  EXPECT_EQ(a.TubeType, b.TubeType);
  EXPECT_EQ(a.bLT, b.bLT);
  EXPECT_EQ(a.bRT, b.bRT);
  EXPECT_EQ(a.bVL, b.bVL);
  EXPECT_EQ(a.bVR, b.bVR);
  EXPECT_EQ(bitsOf(a.SR), bitsOf(b.SR));
  EXPECT_EQ(a.pointCount, b.pointCount);
  const std::size_t points = std::max(a.points.size(), b.points.size());
  for (std::size_t i = 0; i < points; ++i) {
    const TendonPoint pa = tendonPointAt(a, static_cast<int>(i));
    const TendonPoint pb = tendonPointAt(b, static_cast<int>(i));
    EXPECT_EQ(bitsOf(pa.x), bitsOf(pb.x)) << "point " << i;
    EXPECT_EQ(bitsOf(pa.y), bitsOf(pb.y)) << "point " << i;
    EXPECT_EQ(bitsOf(pa.z), bitsOf(pb.z)) << "point " << i;
  }
}

void expectFresh(const TendonRecord& record) { expectSameRecord(record, TendonRecord{}); }

TEST(SourceReader, EveryKeySetsItsField) {
  const TendonTable table = read(
      "TDN[1].Name = \"T1\";\n"
      "TDN[1].M = 15-7\n"
      "TDN[1].nW = 7\n"
      "TDN[1].nS = -4\n"
      "TDN[1].A = 0.00139\n"
      "TDN[1].DL = 6\n"
      "TDN[1].SK = 1395\n"
      "TDN[1].MU = 0.25\n"
      "TDN[1].K = 0.0015\n"
      "TDN[1].TubeType = 2\n"
      "TDN[1].bLT = 1\n"
      "TDN[1].bRT = 1\n"
      "TDN[1].bVL = 1\n"
      "TDN[1].bVR = 1\n"
      "TDN[1].SR = 3\n"
      "TDN[1].VGeo[1].X = 1.5\n"
      "TDN[1].VGeo[1].Y = -2.5\n"
      "TDN[1].VGeo[1].Z = 3.25\n");
  ASSERT_EQ(table.size(), 1u);
  TendonRecord expected;
  expected.Name = "T1";
  expected.numberedName = "1-T1";
  // The value of M is kept as text: 15-7 is neither a subtraction nor cut at the dash, and unlike
  // Name it loses no bytes at its ends.
  expected.M = "15-7";
  expected.nW = 7;
  expected.nS = -4;
  expected.A = 0.00139;
  expected.DL = 6;
  expected.SK = 1395;
  expected.MU = 0.25;
  expected.K = 0.0015;
  expected.TubeType = 2;
  expected.bLT = expected.bRT = expected.bVL = expected.bVR = true;
  expected.SR = 3;
  expected.pointCount = 1;
  expected.points = {{1.5, -2.5, 3.25}};
  expectSameRecord(table[0], expected);
}

TEST(SourceReader, NumberedNamesCountTendonChangesInFileOrder) {
  const TendonTable inOrder =
      read("TDN[1].Name = \"A1\";\nTDN[2].Name = \"B2\";\nTDN[3].Name = \"C3\";\n");
  ASSERT_EQ(inOrder.size(), 3u);
  EXPECT_EQ(inOrder[0].numberedName, "1-A1");
  EXPECT_EQ(inOrder[1].numberedName, "2-B2");
  EXPECT_EQ(inOrder[2].numberedName, "3-C3");

  const TendonTable shuffled =
      read("TDN[2].Name = \"B2\";\nTDN[1].Name = \"A1\";\nTDN[3].Name = \"C3\";\n");
  ASSERT_EQ(shuffled.size(), 3u);
  // Tendon 2 comes first in the text and gets count 1, tendon 1 comes second and gets count 2. The
  // entries still stand by tendon number, so entry 0 is A1 with the name 2-A1.
  EXPECT_EQ(shuffled[0].numberedName, "2-A1");
  EXPECT_EQ(shuffled[1].numberedName, "1-B2");
  EXPECT_EQ(shuffled[2].numberedName, "3-C3");
}

TEST(SourceReader, TheChangeCounterGoesPast32Bits) {
  // As after 2^31 - 1 changes of prefix in a source of many GiB.
  SourceReaderState state;
  // The first prefix read moves the count from 2147483647 to 2147483648, which a signed 32-bit
  // integer can't hold; the second makes it 2147483649. Tendon 2 is read first, so the smaller
  // number belongs to entry 1.
  state.countChangesFrom(2147483647);
  const std::string text = "TDN[2].Name = \"BIG\";\nTDN[1].Name = \"NEXT\";\n";
  state.feed(text.data(), text.size());
  const TendonTable table = state.finish();
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[1].numberedName, "2147483648-BIG");
  EXPECT_EQ(table[0].numberedName, "2147483649-NEXT");
}

TEST(SourceReader, TableLengthIsTheHighestTendonNumberNamed) {
  // A tendon whose lines stand in two runs is still one tendon, and its
  // second run counts as a further change in the numbered name.
  const TendonTable twoRuns =
      read("TDN[1].SK = 1\nTDN[2].SK = 2\nTDN[1].Name = \"A\";\nTDN[1].nW = 3\n");
  ASSERT_EQ(twoRuns.size(), 2u);
  // The prefix goes 1, 2, 1, which makes three changes, and the name is read during the third. SK
  // from the first run must survive the second, as both fill the same record.
  EXPECT_EQ(twoRuns[0].numberedName, "3-A");
  EXPECT_EQ(twoRuns[0].SK, 1.0);
  EXPECT_EQ(twoRuns[0].nW, 3);
  EXPECT_EQ(twoRuns[1].SK, 2.0);

  // A gap keeps its place as a fresh record; the tendon after it is kept.
  const TendonTable gap = read("TDN[1].SK = 1\nTDN[2].SK = 2\nTDN[4].SK = 4\n");
  ASSERT_EQ(gap.size(), 4u);
  expectFresh(gap[2]);
  EXPECT_EQ(gap[3].SK, 4.0);

  // A key that sets nothing still names its tendon.
  const TendonTable unknownKey = read("TDN[1].SK = 1\nTDN[7].XYZ = 9\nTDN[2].SK = 2\n");
  // The unknown key under tendon 7 stretches the table to seven entries, and the line for tendon 2
  // after it must still land in entry 1 without shortening the table.
  ASSERT_EQ(unknownKey.size(), 7u);
  EXPECT_EQ(unknownKey[1].SK, 2.0);
  expectFresh(unknownKey[6]);

  EXPECT_EQ(read("").size(), 0u);
  EXPECT_EQ(read("no tendons here\nTDN\n").size(), 0u);
  // Three digits are the longest tendon number the reader takes, so 999 gives the longest table.
  EXPECT_EQ(read("TDN[999].nS = 5\n").size(), 999u);
}

TEST(SourceReader, TendonZeroCountsAsAChangeButSetsNothing) {
  // The two lines of tendon 0 share one prefix and make one change, the second. Tendon 2 is
  // therefore the third change and becomes 3-B, though it is only entry 1. The 9 and the Z must
  // not leak into a neighbouring record.
  const TendonTable table =
      read("TDN[1].Name = \"A\";\nTDN[0].SK = 9\nTDN[0].Name = \"Z\";\nTDN[2].Name = \"B\";\n");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].numberedName, "1-A");
  EXPECT_EQ(table[0].SK, 0.0);
  EXPECT_EQ(table[1].numberedName, "3-B");
  EXPECT_EQ(read("TDN[0].SK = 9\n").size(), 0u);
}

TEST(SourceReader, OnlyTheExactPrefixTextIsCompared) {
  // The three prefixes all mean tendon 1 but differ as text, so [01] is the second change and
  // gives 2-A. The [001] line after it leaves the name alone, because the count is taken when the
  // name is read.
  const TendonTable table = read("TDN[1].SK = 1\nTDN[01].Name = \"A\";\nTDN[001].nW = 4\n");
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].numberedName, "2-A");
  EXPECT_EQ(table[0].SK, 1.0);
  EXPECT_EQ(table[0].nW, 4);
}

TEST(SourceReader, LinesOutsideTheGrammarChangeNothing) {
  const TendonTable table = read(
      "TDN = 5\n"
      "tdn[1].SK = 5\n"
      "TDN[1234].SK = 5\n"
      "XTDN[1].SK = 5\n"
      "TDNx.TDN[2].SK = 7\n"
      "   \tTDN[2].nW = 3\n"
      "TDN[2].SK=5\n");
  // A size of 2 shows that 1234 named no tendon. The fifth line does set SK to 7 although other
  // text stands before its TDN[2], and leading blanks do no harm to nW. The last line has no
  // blanks around its equals sign, so it has no separate value and the 7 stays.
  ASSERT_EQ(table.size(), 2u);
  expectFresh(table[0]);
  EXPECT_EQ(table[1].SK, 7.0);
  EXPECT_EQ(table[1].nW, 3);
}

TEST(SourceReader, MissingValuesReadAsZero) {
  const TendonTable table =
      read("TDN[1].SK = 5\nTDN[1].SK\nTDN[1].nW = 2\nTDN[1].nW =\nTDN[1].Name\n");
  ASSERT_EQ(table.size(), 1u);
  // A key without a value overwrites what was there: SK falls from 5 to 0 and nW from 2 to 0. An
  // empty name still gets its count and dash.
  EXPECT_EQ(table[0].SK, 0.0);
  EXPECT_EQ(table[0].nW, 0);
  EXPECT_EQ(table[0].Name, "");
  EXPECT_EQ(table[0].numberedName, "1-");
}

TEST(SourceReader, NameValuesLoseOneByteBeforeAndTwoAfter) {
  struct NameCase {
    const char* value;
    const char* name;
  };
  // The cut works on bytes of the value token and looks for no quotes: abcdef loses a, e and f.
  // Two bytes are too few for the full cut, so ab loses only its first and gives b. A blank ends
  // the token, so "two words" arrives as a quote and two, of which t is left. Bytes above 127 pass
  // through unchanged.
  const NameCase cases[] = {
      {"\"N1-01\";", "N1-01"},
      {"abcdef", "bcd"},
      {"abc", ""},
      {"ab", "b"},
      {"a", ""},
      {"\"\xB8\xD6\xCA\xF8\";", "\xB8\xD6\xCA\xF8"},
      {"\"two words\";", "t"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.value);
    const TendonTable table = read(std::string("TDN[1].Name = ") + c.value + "\n");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].Name, c.name);
    EXPECT_EQ(table[0].numberedName, std::string("1-") + c.name);
  }
  const TendonTable twice = read("TDN[1].Name = \"first\";\nTDN[1].Name = \"second\";\n");
  EXPECT_EQ(twice[0].Name, "second");
  // Both lines have the same prefix, so the second name replaces the first without raising the
  // count.
  EXPECT_EQ(twice[0].numberedName, "1-second");
}

TEST(SourceReader, GeometryLinesFillPointsAndTheHighestXIsThePointCount) {
  const TendonTable table = read(
      "TDN[3].VGeo[5].X = 1\n"
      "TDN[3].VGeo[5].Y = 2\n"
      "TDN[3].VGeo[5].Z = 3\n"
      "TDN[3].VGeo[5].X = 4\n"
      "TDN[3].VGeo[007].Y = 7\n"
      "TDN[3].VGeo[2].z = 8\n"
      "TDN[3].VGeo[2].x = 9\n"
      "TDN[3].VGeo[].X = 1\n"
      "TDN[3].VGeo[a].X = 1\n"
      "TDN[3].VGeo[0].X = 1\n"
      "TDN[3].VGeo[-1].X = 1\n"
      "TDN[3].VGeo[981].X = 1\n"
      "TDN[3].VGeo[99999999999].X = 1\n");
  ASSERT_EQ(table.size(), 3u);
  const TendonRecord& tendon = table[2];
  // Only an upper-case X raises the count: Y at point 7 leaves it at 5, and so does the lower-case
  // x at point 2. The indices that are empty, not numeric, below 1 or above 980 set nothing.
  EXPECT_EQ(tendon.pointCount, 5);
  EXPECT_EQ(tendonPointAt(tendon, 4).x, 4.0);
  EXPECT_EQ(tendonPointAt(tendon, 4).y, 2.0);
  EXPECT_EQ(tendonPointAt(tendon, 4).z, 3.0);
  EXPECT_EQ(tendonPointAt(tendon, 6).y, 7.0);
  EXPECT_EQ(tendonPointAt(tendon, 1).x, 0.0);
  // An axis letter other than X or Y goes to z, so the lower-case z stores 8 and the lower-case x
  // then replaces it with 9.
  EXPECT_EQ(tendonPointAt(tendon, 1).z, 9.0);
  EXPECT_EQ(tendonPointAt(tendon, 0).x, 0.0);

  const TendonTable gapped = read(
      "TDN[1].VGeo[1].X = 1\nTDN[1].VGeo[2].X = 2\nTDN[1].VGeo[3].X = 3\nTDN[1].VGeo[5].X = 5\n");
  // Four X lines give a count of 5, since the highest index counts and not the number of lines;
  // point 4 is simply left unset.
  EXPECT_EQ(gapped[0].pointCount, 5);

  const TendonTable last = read("TDN[1].VGeo[980].X = 1.5\nTDN[1].VGeo[9].Y = 2\n");
  EXPECT_EQ(last[0].pointCount, 980);
  EXPECT_EQ(tendonPointAt(last[0], 979).x, 1.5);
}

// The points a tendon is given room for follow the points its lines name,
// and at most the tendon before it: a project of many small tendons stays
// small whatever tendon came before, and tendons of alike size get their
// room at once.
TEST(SourceReader, PointRoomFollowsThePointsNamed) {
  // Writes the source lines of one tendon, point by point and one line per letter in axes, so the
  // caller decides whether X lines, and with them a point count, occur.
  const auto pointLines = [](int tendon, int points, const char* axes) {
    std::string lines;
    for (int i = 1; i <= points; ++i) {
      for (const char* axis = axes; *axis != '\0'; ++axis) {
        lines += "TDN[" + std::to_string(tendon) + "].VGeo[" + std::to_string(i) + "]." + *axis +
                 " = 1.5\r\n";
      }
    }
    return lines;
  };
  struct Case {
    const char* what;
    int firstPoints;        // of tendon 1, with X, Y and Z
    const char* laterAxes;  // of tendons 2 to 999
    int laterPoints;
    std::size_t mostRoom;  // of tendons 3 to 999
  };
  // In the second case tendon 1 names 980 points and the later ones give only Y, so their point
  // count can't serve as the measure of room; 16 must suffice for their three points. In the
  // third, a limit of 40 for 40 points leaves no spare room at all.
  const Case cases[] = {
      {"many small tendons", 3, "XYZ", 3, 16},
      {"a long tendon, then tendons without X", 980, "Y", 3, 16},
      {"tendons of alike size", 40, "XYZ", 40, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string source = pointLines(1, c.firstPoints, "XYZ");
    for (int t = 2; t <= kHighestTendonNumber; ++t)
      source += pointLines(t, c.laterPoints, c.laterAxes);
    const TendonTable table = readTendonTableFromText(source);
    ASSERT_EQ(table.size(), static_cast<std::size_t>(kHighestTendonNumber));
    // Tendon 2 may take the room of tendon 1; the rest follow their own.
    for (std::size_t entry = 2; entry < table.size(); ++entry) {
      ASSERT_LE(table[entry].points.size(), c.mostRoom) << "tendon " << entry + 1;
    }
  }
}

TEST(SourceReader, ShortGeometryKeysTakeTheirIndexToTheEnd) {
  // Keys of 5 to 7 bytes have no "].X" tail to drop.
  const TendonTable table = read(
      "TDN[1].VGeo[ = 1\nTDN[1].VGeo[2X = 5\nTDN[1].VGeo[3] = 6\nTDN[1].VGeo = 7\n"
      "TDN[1].VGeo[4]XY = 8\n");
  ASSERT_EQ(table.size(), 1u);
  // The last byte of the key picks the axis even when the key is malformed. VGeo[2X ends in X, so
  // it sets x of point 2 and the count; VGeo[3] ends in a bracket and goes to z; VGeo[4]XY ends in
  // Y. The keys with no index set nothing.
  EXPECT_EQ(table[0].pointCount, 2);
  EXPECT_EQ(tendonPointAt(table[0], 1).x, 5.0);
  EXPECT_EQ(tendonPointAt(table[0], 2).z, 6.0);
  EXPECT_EQ(tendonPointAt(table[0], 3).y, 8.0);
}

TEST(SourceReader, LongLinesAreReadWholeAndZeroBytesEndALine) {
  const std::string padding(5000, ' ');
  const TendonTable table = read("TDN[1].SK = 5" + padding +
                                 "\n"
                                 "TDN[1].Name = \"" +
                                 std::string(3000, 'n') +
                                 "\";\n"
                                 "TDN[1].nW = 3" +
                                 std::string(1, '\0') +
                                 "9\n"
                                 "TDN[2].nS = 4");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].SK, 5.0);
  EXPECT_EQ(table[0].Name, std::string(3000, 'n'));
  // The zero byte ends the line after the 3, so the value is not 39 and the 9 is dropped. The
  // final line has no newline and must be read all the same.
  EXPECT_EQ(table[0].nW, 3);
  EXPECT_EQ(table[1].nS, 4);
}

TEST(SourceReader, LinesSplitAcrossInputBlocksReadTheSame) {
  // Lines cut by a block boundary are kept as their first three tokens;
  // runs of whitespace, zero bytes, carriage returns inside the line and
  // tokens after the value must read as in a whole line.
  const std::string text =
      "PRJ header\r\nTDN[1].Name = \"A\";\r\nTDN[1].SK = 1395.5\r\n"
      "TDN[1].VGeo[1].X = 12.5\r\nTDN[2].nW = 12\r\n\r\n"
      "  \t TDN[2].K \t\v\f  =\r\r 0.25 trailing words 99\r\n"
      "TDN[2].M\t:\t15-7;x y\n"
      "TDN[2].MU = 0.5" +
      std::string(1, '\0') + "9\n" + std::string(1, '\0') +
      "TDN[3].SK = 7\n"
      "TDN[2].Name = \"two words\";\n"
      "TDN[2].VGeo[3].Y = -1e-3";
  const TendonTable whole = read(text);
  SourceReaderState state;
  // Blocks of one byte put a boundary at every position of the text, so no token, separator or
  // line end escapes being split.
  for (char c : text) state.feed(&c, 1);
  const TendonTable bytewise = state.finish();
  // The line for tendon 3 begins with a zero byte and so counts as empty; were it read, the table
  // would have three entries.
  ASSERT_EQ(whole.size(), 2u);
  ASSERT_EQ(bytewise.size(), 2u);
  for (std::size_t i = 0; i < whole.size(); ++i) expectSameRecord(bytewise[i], whole[i]);
  EXPECT_EQ(whole[0].Name, "A");
  EXPECT_EQ(whole[0].SK, 1395.5);
  EXPECT_EQ(whole[1].K, 0.25);
  // The token between key and value may be a colon as well as an equals sign, and the value runs
  // to the next blank, semicolon included.
  EXPECT_EQ(whole[1].M, "15-7;x");
  EXPECT_EQ(whole[1].MU, 0.5);
  EXPECT_EQ(whole[1].Name, "t");
  EXPECT_EQ(tendonPointAt(whole[1], 2).y, -1e-3);
}

}  // namespace
