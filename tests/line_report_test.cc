// How the reader tells each line: carried, not carried (a key no output has
// a place for) or lost with its reason, the same however the source is cut
// into blocks (into pieces: source_pieces_test.cc).
#include "reader/line_report.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/source_line_texts.h"
#include "reader/source_reader.h"
#include "tests/reference_reader.h"
#include "tests/source_pieces_support.h"

namespace {

// Tendon 1 with a name and point 1, before the line under test (line 3).
const std::string kBase = "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n";

SourceLineReport linesOf(const std::string& source) {
  SourceLineReport lines;
  readTendonTableFromText(source, &lines);
  return lines;
}

// The same source fed in blocks of `block` bytes, so that lines cross them.
SourceLineReport linesInBlocks(const std::string& source, std::size_t block) {
  TendonTable table;
  SourceLineReport lines;
  readWholeSource(
      [&](SourceReaderState& reader) {
        for (std::size_t at = 0; at < source.size(); at += block) {
          reader.feed(source.data() + at, std::min(block, source.size() - at));
        }
        return true;
      },
      table, &lines);
  return lines;
}

struct LineCase {
  std::string line;
  LineLoss why;                      // kNone: not lost
  const char* notCarried = nullptr;  // the key noted as not carried, if any
};

void expectLine(const LineCase& c) {
  const std::string source = kBase + c.line + "\n";
  const SourceLineReport lines = linesOf(source);
  if (c.why == LineLoss::kNone) {
    EXPECT_EQ(lines.lostCount, 0) << (lines.lost.empty() ? ""
                                                         : lostLineText(lines.lost[0], kEnglish));
  } else {
    ASSERT_EQ(lines.lostCount, 1);
    ASSERT_EQ(lines.lost.size(), 1u);
    EXPECT_EQ(lines.lost[0].why, c.why) << lostLineText(lines.lost[0], kEnglish);
    EXPECT_EQ(lines.lost[0].line, 3);
    EXPECT_FALSE(lostLineText(lines.lost[0], kEnglish).empty());
    EXPECT_FALSE(lostLineText(lines.lost[0], kChinese).empty());
  }
  if (c.notCarried == nullptr) {
    EXPECT_TRUE(lines.notCarried.empty()) << lines.notCarried[0].key;
  } else {
    ASSERT_EQ(lines.notCarried.size(), 1u);
    EXPECT_EQ(lines.notCarried[0].key, c.notCarried);
    EXPECT_EQ(lines.notCarried[0].firstLine, 3);
  }
  for (std::size_t block : {1, 7}) {
    EXPECT_EQ(lineReportDifference(linesInBlocks(source, block), lines), "")
        << "blocks of " << block;
  }
  // And as the plain reference tells the lines from the format's rules.
  EXPECT_EQ(lineVerdictDifference(lines, referenceLineReport(source)), "")
      << "against the reference";
}

TEST(LineReport, CarriedLinesLoseNothing) {
  const LineCase cases[] = {
      {"TDN[1].SK = 1500", LineLoss::kNone},
      {"TDN[1].nW = 5;", LineLoss::kNone},
      {"TDN[1].SK = 1.5;", LineLoss::kNone},
      {"TDN[1].SK\t=\t1.5e3", LineLoss::kNone},
      {"TDN[1].SK = 5 ; what follows the value is no part of it", LineLoss::kNone},
      {"TDN[1].SK = 5\r", LineLoss::kNone},
      {"  TDN[1].DL = -7", LineLoss::kNone},
      {"TDN[1].bLT = 1", LineLoss::kNone},
      {"TDN[1].bRT = 0", LineLoss::kNone},
      {"TDN[1].nS = +3", LineLoss::kNone},
      {"TDN[1].Name = \"N\";", LineLoss::kNone},
      {"TDN[1].VGeo[1].Y = 2", LineLoss::kNone},
      {"TDN[1].VGeo[1].Z = -2.5", LineLoss::kNone},
      {"TDN[1].VGeo[1].z = 2", LineLoss::kNone},
      {"TDN[1].VGeo[01].Y = 2", LineLoss::kNone},
      {"TDN[1].VGeo[1].Y = 2 ", LineLoss::kNone},
      {"TDNx.TDN[1].SK = 2", LineLoss::kNone},
      {"other program data", LineLoss::kNone},
      {"", LineLoss::kNone},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    expectLine(c);
  }
}

TEST(LineReport, KeysNoOutputHoldsAreNotedNotLost) {
  const LineCase cases[] = {
      {"TDN[1].Group = 2", LineLoss::kNone, "Group"},
      {"TDN[1].A = abc", LineLoss::kNone, "A"},
      {"TDN[1].M = x", LineLoss::kNone, "M"},
      {"TDN[1].TubeType = 1,5", LineLoss::kNone, "TubeType"},
      {"TDN[1].bVL = 7", LineLoss::kNone, "bVL"},
      {"TDN[1].bVR", LineLoss::kNone, "bVR"},
      {"TDN[1].tubetype = 3", LineLoss::kNone, "tubetype"},
      {"TDN[1].Group=2", LineLoss::kNone, "Group=2"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    expectLine(c);
  }
  // Once per distinct key, with its count and its first line.
  const SourceLineReport lines =
      linesOf(kBase + "TDN[1].Group = 1\nTDN[2].A = 1\nTDN[2].Group = 2\nTDN[3].Group = 3\n");
  ASSERT_EQ(lines.notCarried.size(), 2u);
  EXPECT_EQ(lines.notCarried[0].key, "Group");
  EXPECT_EQ(lines.notCarried[0].lines, 3);
  EXPECT_EQ(lines.notCarried[0].firstLine, 3);
  EXPECT_EQ(lines.notCarried[0].firstTendon, 1);
  EXPECT_FALSE(lines.notCarried[0].kept);
  EXPECT_EQ(lines.notCarried[1].key, "A");
  EXPECT_TRUE(lines.notCarried[1].kept);
}

TEST(LineReport, NearMissesOfConvertedKeysAreLost) {
  const LineCase cases[] = {
      {"TDN[1].Sk = 5", LineLoss::kKeyCase},
      {"TDN[1].sK = 5", LineLoss::kKeyCase},
      {"TDN[1].name = xAyy", LineLoss::kKeyCase},
      {"TDN[1].vgeo[1].X = 5", LineLoss::kKeyCase},
      {"TDN[1].SK=1500", LineLoss::kKeyGlued},
      {"TDN[1].Sk=1500", LineLoss::kKeyGlued},
      {"TDN[1].SK= 1500", LineLoss::kKeyGlued},
      {"TDN[1].VGeo[1].Y=5", LineLoss::kKeyGlued},
      {"TDN[1].VGeo[1].x = 5", LineLoss::kUnknownGeometry},
      {"TDN[1].VGeo[1].y = 5", LineLoss::kUnknownGeometry},
      {"TDN[1].VGeo[1].W = 5", LineLoss::kUnknownGeometry},
      {"TDN[1].VGeo[1]].Y = 5", LineLoss::kUnknownGeometry},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    expectLine(c);
  }
  EXPECT_EQ(linesOf(kBase + "TDN[1].Sk = 5\n").lost[0].meant, "SK");
}

TEST(LineReport, EveryValueKindIsCheckedForEveryConvertedKey) {
  // The keys whose values reach the outputs, and what each kind of bad value
  // is called; a point's coordinate is a value like the others.
  const char* const keys[] = {"nW",  "nS",  "DL",        "SK",        "MU",        "K",        "SR",
                              "bLT", "bRT", "VGeo[1].Y", "VGeo[1].X", "VGeo[1].Z", "VGeo[1].z"};
  const std::pair<const char*, LineLoss> values[] = {
      {" = abc", LineLoss::kNotANumber},  {" = -x", LineLoss::kNotANumber},
      {" = 5abc", LineLoss::kReadInPart}, {" = 0,17", LineLoss::kReadInPart},
      {" = 1;;", LineLoss::kReadInPart},  {" = 1;x", LineLoss::kReadInPart},
      {"", LineLoss::kNoValue},           {" =", LineLoss::kNoValue},
  };
  for (const char* key : keys) {
    for (const auto& [value, why] : values) {
      const std::string line = std::string("TDN[1].") + key + value;
      SCOPED_TRACE(line);
      expectLine({line, why});
    }
  }
  const LineCase others[] = {
      {"TDN[1].Name", LineLoss::kNoValue},
      {"TDN[1].nW = 99999999999", LineLoss::kBeyond32Bits},
      {"TDN[1].DL = -2147483649", LineLoss::kBeyond32Bits},
      {"TDN[1].bLT = 2", LineLoss::kFlagNotBinary},
      {"TDN[1].bRT = -1", LineLoss::kFlagNotBinary},
      {"TDN[1].bLT = 99999999999", LineLoss::kBeyond32Bits},
  };
  for (const LineCase& c : others) {
    SCOPED_TRACE(c.line);
    expectLine(c);
  }
}

TEST(LineReport, LinesThatSetNothingTheyMeanAreLost) {
  const LineCase cases[] = {
      {"TDN[1].VGeo[a].X = 1", LineLoss::kPointIndexNotNumber},
      {"TDN[1].VGeo[].X = 1", LineLoss::kPointIndexNotNumber},
      {"TDN[1].VGeoX = 1", LineLoss::kPointIndexNotNumber},
      {"TDN[1].VGeo[0].X = 1", LineLoss::kPointOutOfRange},
      {"TDN[1].VGeo[981].Y = 1", LineLoss::kPointOutOfRange},
      {"TDN[1].VGeo[1000].X = 1", LineLoss::kPointOutOfRange},
      {"TDN[1].VGeo[-3].X = 1", LineLoss::kPointOutOfRange},
      {"TDN[1].VGeo[5].Y = 1", LineLoss::kBeyondLastX},
      {"TDN[1].VGeo[2].Z = 1", LineLoss::kBeyondLastX},
      {"TDN[0].SK = 1", LineLoss::kTendonZero},
      {"TDN[0].VGeo[1].X = 1", LineLoss::kTendonZero},
      {"tdn[1].SK = 1", LineLoss::kPrefixCase},
      {"Tdn[1].SK = 1", LineLoss::kPrefixCase},
      {"TDN[1234].SK = 1", LineLoss::kNoPrefix},
      {"TDN[].SK = 1", LineLoss::kNoPrefix},
      {"TDN[1].SK = 5\rTDN[1].MU = 0.2", LineLoss::kCarriageReturn},
      {"TDN[1].Group = 5\rTDN[1].MU = 0.2", LineLoss::kCarriageReturn},
      {"TDN[1].VGeo[1].Y = 5\rTDN[1].VGeo[2].X = 1", LineLoss::kCarriageReturn},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line);
    expectLine(c);
  }
}

TEST(LineReport, AYOrZLineIsDecidedByTheTendonsLastX) {
  // An X line further on reaches it: nothing is lost.
  EXPECT_EQ(linesOf(kBase + "TDN[1].VGeo[5].Y = 1\nTDN[1].VGeo[5].X = 2\n").lostCount, 0);
  // Another tendon's X does not.
  const SourceLineReport lines =
      linesOf(kBase + "TDN[1].VGeo[3].Y = 1\nTDN[2].VGeo[3].X = 2\nTDN[1].VGeo[2].X = 2\n");
  ASSERT_EQ(lines.lost.size(), 1u);
  EXPECT_EQ(lines.lost[0].why, LineLoss::kBeyondLastX);
  EXPECT_EQ(lines.lost[0].pointIndex, 3);
  EXPECT_EQ(lines.lost[0].pointCount, 2);
  // Kept in line order among the other lost lines.
  const SourceLineReport mixed =
      linesOf(kBase + "TDN[1].Sk = 1\nTDN[1].VGeo[4].Y = 1\nTDN[1].Sk = 2\n");
  ASSERT_EQ(mixed.lost.size(), 3u);
  EXPECT_EQ(mixed.lost[0].line, 3);
  EXPECT_EQ(mixed.lost[1].line, 4);
  EXPECT_EQ(mixed.lost[1].why, LineLoss::kBeyondLastX);
  EXPECT_EQ(mixed.lost[2].line, 5);
}

TEST(LineReport, LongLinesAreReadWhole) {
  const std::string padding(70000, ' ');
  const LineCase cases[] = {
      {"TDN[1].SK" + padding + "= 5", LineLoss::kNone},
      {"TDN[1].SK =" + padding + "5abc", LineLoss::kReadInPart},
      {"TDN[1].SK = 5" + padding + "\r" + padding + "TDN[1].MU = 1", LineLoss::kCarriageReturn},
      {"TDN[1].SK = 5" + padding + "\r" + padding, LineLoss::kNone},
      {"TDN[1].SK = 5" + padding + std::string(1, '\0') + "\rTDN[1].MU = 1", LineLoss::kZeroByte},
      {"TDN[1].Group = 5" + padding + "x", LineLoss::kNone, "Group"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 20));
    expectLine(c);
  }
}

// A line held as its tokens keeps of a token only what decides the line
// or what it shows: a second token's first bytes, and of a line whose first
// token does not begin with TDN, whether "tdn[" stands in that token,
// wherever it stands and wherever blocks cut it.
// Each case as expectLine checks it, and in blocks that cut its line at
// other places.
template <typename Cases>
void expectLongLines(const Cases& cases) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 12) + "... " + std::to_string(c.line.size()));
    expectLine(c);
    const std::string source = kBase + c.line + "\n";
    for (std::size_t block : {64u, 4096u}) {
      EXPECT_EQ(lineReportDifference(linesInBlocks(source, block), linesOf(source)), "")
          << "blocks of " << block;
    }
  }
}

TEST(LineReport, LongTokensThatSetNothingAreToldAsWhenHeldWhole) {
  const std::string p(9000, 'P');
  const LineCase cases[] = {
      {p + "tdn[1].SK = 1", LineLoss::kPrefixCase},
      {std::string(158, 'x') + "Tdn[" + p + " = 1", LineLoss::kPrefixCase},
      {"tDn[" + p, LineLoss::kPrefixCase},
      {p + "TDN" + p + "[ = 1", LineLoss::kNone},
      {"Project = " + p, LineLoss::kNone},
      {"TD " + p + " " + p, LineLoss::kNone},
      {"X " + p + "tdn[1]. = 1", LineLoss::kNone},
      {"TDN[1].SK " + p + " 5", LineLoss::kNone},
      {"TDN[1].SK " + p + " 5abc", LineLoss::kReadInPart},
      {"TDN[1].SK " + p, LineLoss::kNoValue},
      {"TDNx" + p + "TDN[" + p + " = 1", LineLoss::kNoPrefix},
      // A first token that begins with TDN is held to its shown bytes until
      // a tendon prefix ends in it, however far on.
      {"TDN" + p + " = 1", LineLoss::kNone},
      {"TDN" + p + "TDN[1234].SK = 1", LineLoss::kNoPrefix},
      {"TDN" + p + "tdn[1].SK = 1", LineLoss::kNone},
      {"TDN" + p + "TDN[1].Sk = 5", LineLoss::kKeyCase},
      {"TDN" + p + "TDN[1TDN[01].Sk = 5", LineLoss::kKeyCase},
      {"TDN" + p + "TDN[1].Group = 5", LineLoss::kNone, "Group"},
      {"TDN" + std::string(152, 'x') + "TDN[12].Sk = 1 " + p, LineLoss::kKeyCase},
      {"TDN" + std::string(155, 'x') + "TDN[0].SK = 1 " + p, LineLoss::kTendonZero},
      {"TDN[1].Group = " + p, LineLoss::kNone, "Group"},
      {"TDN[1].Sk = " + p, LineLoss::kKeyCase},
      {"TDN[0].SK = " + p, LineLoss::kTendonZero},
      {"TDN[1].SK = " + std::string(9000, '1'), LineLoss::kNone},
      {"TDN[1].SK = " + std::string(9000, '1') + "x", LineLoss::kReadInPart},
      {"TDN[1].VGeo[1].Y = " + std::string(9000, '1') + "x", LineLoss::kReadInPart},
  };
  expectLongLines(cases);
  EXPECT_EQ(readTendonTableFromText(kBase + "TDN[1].SK " + p + " 5\n")[0].SK, 5.0);
}

// A key past the bytes held of it is told, and sets, as when held whole:
// its length, its hash, a '=' in it, its last bytes and a point's index
// are noted as it goes by. Each line is long enough to be held as tokens.
TEST(LineReport, LongKeysAreToldAsWhenHeldWhole) {
  const std::string tail = " " + std::string(5000, 't');
  const auto run = [](char c, std::size_t n) { return std::string(n, c); };
  // The key as the report keeps it.
  const std::string q = run('Q', SourceLineReport::kKeptKeyBytes);
  const std::string group = "Group" + run('g', SourceLineReport::kKeptKeyBytes - 5);
  std::vector<LineCase> cases;
  for (std::size_t n : {kHeldKeyBytes - 1, kHeldKeyBytes, kHeldKeyBytes + 1, std::size_t{9000}}) {
    const std::vector<LineCase> atLength = {
        {"TDN[1]." + run('Q', n) + " = 1" + tail, LineLoss::kNone, q.c_str()},
        {"TDN[1]." + run('Q', n - 1) + "R = 1" + tail, LineLoss::kNone, q.c_str()},
        {"TDN[0]." + run('Q', n) + " = 1" + tail, LineLoss::kTendonZero},
        {"TDN" + run('x', 200) + "TDN[1]." + run('Q', n) + " = 1" + tail, LineLoss::kNone,
         q.c_str()},
        {"TDN" + run('x', 200) + "TDN[1].VGeo[" + run('0', n) + "7].Y = 2" + tail,
         LineLoss::kBeyondLastX},
        {"TDN[1].Group" + run('g', n) + "=2" + tail, LineLoss::kNone, group.c_str()},
        {"TDN[1].Sk" + run('=', n) + tail, LineLoss::kKeyGlued},
        {"TDN[1].VGeo[1].X" + run('x', n) + " = 1" + tail, LineLoss::kUnknownGeometry},
        {"TDN[1].VGeo[1].X" + run('x', n) + "= 1" + tail, LineLoss::kKeyGlued},
        {"TDN[1].VGeo[1" + run('x', n) + "].X = 1" + tail, LineLoss::kUnknownGeometry},
        {"TDN[1].VGeo[" + run('0', n) + "1].X = 2" + tail, LineLoss::kNone},
        {"TDN[1].VGeo[+" + run('0', n) + "1].Z = 2" + tail, LineLoss::kNone},
        {"TDN[1].VGeo[" + run('0', n) + "1].z = 2" + tail, LineLoss::kNone},
        {"TDN[1].VGeo[" + run('0', n) + "1].x = 2" + tail, LineLoss::kUnknownGeometry},
        {"TDN[1].VGeo[" + run('0', n) + "7].Y = 2" + tail, LineLoss::kBeyondLastX},
        {"TDN[1].VGeo[-" + run('0', n) + "1].X = 2" + tail, LineLoss::kPointOutOfRange},
        {"TDN[1].VGeo[" + run('0', n) + "].X = 2" + tail, LineLoss::kPointOutOfRange},
        {"TDN[1].VGeo[" + run('9', n) + "].X = 2" + tail, LineLoss::kPointIndexNotNumber},
        {"TDN[1].VGeo[" + run('0', n) + "2147483648].X = 2" + tail, LineLoss::kPointIndexNotNumber},
        {"TDN[1].VGeo[" + run('0', n) + "2147483647].X = 2" + tail, LineLoss::kPointOutOfRange},
        {"TDN[1].VGeo[+" + run('+', n) + "1].X = 2" + tail, LineLoss::kPointIndexNotNumber},
        {"TDN[1].VGeo[x" + run('0', n) + "1].X = 2" + tail, LineLoss::kPointIndexNotNumber},
        {"TDN[1].VGeo[" + run('0', n) + "1]" + tail, LineLoss::kPointOutOfRange},
        {"TDN[1].VGeo[1]." + run('0', n) + "X = 2" + tail, LineLoss::kUnknownGeometry},
        {"TDN[1].VGeo[" + run('0', n) + "1]xX = 2" + tail, LineLoss::kUnknownGeometry},
        {"TDN[1].VGeo[" + run('0', n) + "1x.X = 2" + tail, LineLoss::kUnknownGeometry},
    };
    cases.insert(cases.end(), atLength.begin(), atLength.end());
  }
  expectLongLines(cases);
  // Keys alike but for their length or their last byte are told apart.
  const std::string key = run('Q', 9000);
  const SourceLineReport lines = linesInBlocks(
      kBase + "TDN[1]." + key + " = 1\nTDN[1]." + key + "Q = 1\nTDN[1]." + key + "R = 1\n", 7);
  EXPECT_EQ(lines.notCarried.size(), 3u);
}

// A line is held as its bytes up to 4 KiB and as its first tokens beyond:
// on either side of that bound it is shown alike whether blocks cut it or
// not (the fuzzers' long lines seldom land on it), whether a carriage
// return ends it or not (it is no part of the line). A line of fewer than
// three tokens that blanks end shows its tokens alone.
TEST(LineReport, ALineAtTheBoundOfAHeldLineIsShownAlikeWhereverBlocksCutIt) {
  struct BoundCase {
    std::string start, last, tokens;
  };
  const BoundCase cases[] = {
      {"TDN[1].SK  =  5abc  ", "x", "TDN[1].SK = 5abc"},
      {"TDN[1].SK  nS", " ", "TDN[1].SK nS"},
      {"TDN[2].VGeo[1].X =", "\t", "TDN[2].VGeo[1].X ="},
  };
  for (const BoundCase& c : cases) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
      for (std::size_t length : {4095u, 4096u, 4097u}) {
        SCOPED_TRACE(c.start + " " + std::to_string(length) + (lineEnd == "\n" ? " LF" : " CR LF"));
        const std::string line = c.start + std::string(length - c.start.size() - 1, ' ') + c.last;
        const std::string source = kBase + line + lineEnd;
        const SourceLineReport whole = linesOf(source);
        ASSERT_EQ(whole.lost.size(), 1u);
        EXPECT_EQ(whole.lost[0].text,
                  length <= 4096 ? line.substr(0, SourceLineReport::kKeptLineBytes) : c.tokens);
        for (std::size_t block : {1u, 7u, 64u, 4096u}) {
          EXPECT_EQ(lineReportDifference(linesInBlocks(source, block), whole), "")
              << "blocks of " << block;
        }
      }
    }
  }
}

// A zero byte ends a line's text: a line of thousands of bytes whose zero
// comes early is shown as its bytes up to the zero (a carriage return
// before it kept), wherever the blocks cut it; one whose zero comes past
// the bound, as its tokens.
TEST(LineReport, ALongLineEndedEarlyByAZeroByteIsShownAsItsBytesBeforeIt) {
  const std::string start = "TDN[1].SK  =  5abc";
  const std::string past(5000, 'x');
  struct ZeroCase {
    std::string line, shown;
  };
  const ZeroCase cases[] = {
      {start + std::string(1, '\0') + past, start},
      {start + "\r" + std::string(1, '\0') + past, start + "\r"},
      {start + std::string(4100, ' ') + "y" + std::string(1, '\0') + past, "TDN[1].SK = 5abc"},
  };
  for (const ZeroCase& c : cases) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
      SCOPED_TRACE(c.shown + (lineEnd == "\n" ? " LF" : " CR LF"));
      const std::string source = kBase + c.line + lineEnd;
      const SourceLineReport whole = linesOf(source);
      ASSERT_EQ(whole.lost.size(), 1u);
      EXPECT_EQ(whole.lost[0].text, c.shown);
      for (std::size_t block : {1u, 7u, 64u, 4096u}) {
        EXPECT_EQ(lineReportDifference(linesInBlocks(source, block), whole), "")
            << "blocks of " << block;
      }
    }
  }
}

// An interrupted save leaves zero bytes where the rest of the file was to
// stand: a run of 512 or more is a lost stretch, told after its line with
// its offset and length, wherever blocks or pieces cut it; shorter runs,
// and the line's text up to its first zero, read as before.
TEST(LineReport, ALongRunOfZeroBytesIsALostStretch) {
  const auto zeros = [](std::size_t n) { return std::string(n, '\0'); };
  struct Run {
    std::int64_t line;
    std::uint64_t offset, length;
  };
  struct ZeroRunCase {
    const char* what;
    std::string source;
    std::vector<Run> runs;
    LineLoss lineLoss = LineLoss::kNone;  // the line's own verdict, told first
  };
  const std::uint64_t base = kBase.size();
  const ZeroRunCase cases[] = {
      {"511 zero bytes after a value", kBase + "TDN[2].SK = 5" + zeros(511) + "\n", {}},
      {"512 zero bytes after a value",
       kBase + "TDN[2].SK = 5" + zeros(512) + "\n",
       {{3, base + 13, 512}}},
      {"zero bytes to the end of the file", kBase + zeros(600), {{3, base, 600}}},
      {"two runs in a line after a lost line",
       kBase + "TDN[1].VGeo[2].Y = 1" + zeros(512) + "x" + zeros(700) + "\r\nTDN[2].SK = 1\n",
       {{3, base + 20, 512}, {3, base + 533, 700}},
       LineLoss::kBeyondLastX},
      {"runs in two lines",
       kBase + zeros(513) + "\nTDN[1].SK = 2\n" + zeros(2000),
       {{3, base, 513}, {5, base + 528, 2000}}},
      {"short runs on either side of a line feed",
       kBase + zeros(300) + "\n" + zeros(300) + "\n",
       {}},
      {"a run before a tendon line: told as the run alone",
       kBase + "; x" + zeros(600) + "TDN[2].SK = 1\n",
       {{3, base + 3, 600}}},
      {"a short zero, then a run, then a tendon line",
       kBase + "; x" + zeros(1) + "y" + zeros(512) + "TDN[2].SK = 1\n",
       {{3, base + 5, 512}}},
      {"a run, a tendon line and a zero",
       kBase + "; x" + zeros(600) + "TDN[2].SK = 1" + zeros(1) + "\n",
       {{3, base + 3, 600}}},
      {"a run after a line too long to hold",
       kBase + "TDN[1].SK = 5 " + std::string(5000, 'x') + zeros(1000) + "\n",
       {{3, base + 5014, 1000}}},
  };
  for (const ZeroRunCase& c : cases) {
    SCOPED_TRACE(c.what);
    const SourceLineReport whole = linesOf(c.source);
    const std::size_t own = c.lineLoss == LineLoss::kNone ? 0 : 1;
    ASSERT_EQ(whole.lost.size(), own + c.runs.size());
    EXPECT_EQ(whole.lostCount, static_cast<std::int64_t>(own + c.runs.size()));
    if (own > 0) {
      EXPECT_EQ(whole.lost[0].why, c.lineLoss);
    }
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      const LostLine& lost = whole.lost[own + i];
      EXPECT_EQ(lost.why, LineLoss::kZeroRun);
      EXPECT_EQ(lost.line, c.runs[i].line);
      EXPECT_EQ(lost.zeroRunOffset, c.runs[i].offset);
      EXPECT_EQ(lost.zeroRunLength, c.runs[i].length);
      EXPECT_NE(lostLineText(lost, kChinese).find(std::to_string(c.runs[i].length)),
                std::string::npos);
    }
    for (std::size_t block : {1u, 7u, 64u, 4096u}) {
      EXPECT_EQ(lineReportDifference(linesInBlocks(c.source, block), whole), "")
          << "blocks of " << block;
    }
    for (std::size_t cut = 1; cut < c.source.size(); cut += 97) {
      SourceLineReport pieces;
      readTendonTableInPieces(c.source, {cut / 2, cut}, &pieces);
      EXPECT_EQ(lineReportDifference(pieces, whole), "")
          << "pieces cut at " << cut / 2 << " and " << cut;
    }
    EXPECT_EQ(lineVerdictDifference(whole, referenceLineReport(c.source)), "")
        << "against the reference";
  }
  // The text before the zero bytes is read as before.
  EXPECT_EQ(readTendonTableFromText(kBase + "TDN[2].SK = 5" + zeros(512) + "9\n")[1].SK, 5.0);
}

TEST(LineReport, ManyLostLinesAreCountedButFewKept) {
  std::string source = kBase;
  const int many = static_cast<int>(SourceLineReport::kKeptLostLines) + 50;
  for (int i = 0; i < many; ++i)
    source += "TDN[1].Sk = 1\nTDN[1].VGeo[900].Z = 1\nTDN[1].Name = \"x\";\n";
  const SourceLineReport lines = linesOf(source);
  EXPECT_EQ(lines.lostCount, 2 * many);
  ASSERT_EQ(lines.lost.size(), SourceLineReport::kKeptLostLines);
  for (std::size_t i = 1; i < lines.lost.size(); ++i)
    EXPECT_LT(lines.lost[i - 1].line, lines.lost[i].line);
  EXPECT_EQ(lines.lost[1].why, LineLoss::kBeyondLastX);
  EXPECT_EQ(lineReportDifference(linesInBlocks(source, 4096), lines), "");
}

// More Y and Z lines wait for their X lines than a reader keeps, and the
// one line that stays lost comes after them: it is told all the same,
// whole and in blocks, as the reference tells it. The waiting lines are of
// many points, or all of the one point the X line names, which it reaches
// exactly.
TEST(LineReport, ALostLineAfterMoreWaitingLinesThanAreKeptIsStillTold) {
  const int kept = static_cast<int>(SourceLineReport::kKeptLostLines);
  std::string manyPoints;
  for (int i = 1; 2 * i <= kept; ++i) {
    const std::string point = "TDN[1].VGeo[" + std::to_string(i) + "].";
    manyPoints += point + "Y = 1\n" + point + "Z = 1\n";
  }
  std::string onePoint;
  for (int i = 0; i <= kept; ++i) onePoint += "TDN[1].VGeo[2].Y = 1\n";
  const std::string lost = "TDN[2].VGeo[1].Y = 1\n";
  for (const std::string& source : {manyPoints + lost + "TDN[1].VGeo[980].X = 1\n",
                                    onePoint + lost + "TDN[1].VGeo[2].X = 1\n"}) {
    const SourceLineReport whole = linesOf(source);
    EXPECT_EQ(lineVerdictDifference(whole, referenceLineReport(source)), "");
    EXPECT_EQ(whole.lostCount, 1);
    ASSERT_EQ(whole.lost.size(), 1u);
    EXPECT_EQ(whole.lost[0].tendon, 2);
    EXPECT_EQ(whole.lost[0].why, LineLoss::kBeyondLastX);
    EXPECT_EQ(whole.lost[0].text, "TDN[2].VGeo[1].Y = 1");
    for (std::size_t block : {1, 64, 4096}) {
      EXPECT_EQ(lineReportDifference(linesInBlocks(source, block), whole), "") << block;
    }
  }
}

// Each kind of lost line for every key it applies to, so that a check tied
// to one key (or to the point lines read in one pass, the X lines) shows.
struct KindForKeys {
  LineLoss why;
  std::vector<std::string> lines;
};

TEST(LineReport, EveryLostKindIsToldForEveryKeyItAppliesTo) {
  const KindForKeys kinds[] = {
      {LineLoss::kKeyCase,
       {"TDN[1].nw = 5", "TDN[1].Ns = 5", "TDN[1].dl = 5", "TDN[1].sk = 5", "TDN[1].Mu = 5",
        "TDN[1].k = 5", "TDN[1].sR = 5", "TDN[1].blt = 1", "TDN[1].BRT = 1", "TDN[1].NAME = xAyy",
        "TDN[1].vgeo[1].X = 5", "TDN[1].VGEO[1].Y = 5", "TDN[1].vGeo[1].Z = 5",
        "TDN[1].Vgeo[1] = 5", "TDN[1].vgeo[1].Y=5"}},
      {LineLoss::kKeyGlued,
       {"TDN[1].nW=5", "TDN[1].nS=5", "TDN[1].DL=5", "TDN[1].SK=5", "TDN[1].MU=5", "TDN[1].K=5",
        "TDN[1].SR=5", "TDN[1].bLT=1", "TDN[1].bRT=1", "TDN[1].Name=\"A\";", "TDN[1].VGeo[1].X=5",
        "TDN[1].VGeo[1].Y=5", "TDN[1].VGeo[1].Z=5", "TDN[1].VGeo[1].X= 5", "TDN[1].sk=5",
        "TDN[1].nw=5;"}},
      {LineLoss::kUnknownGeometry,
       {"TDN[1].VGeo[1].x = 5", "TDN[1].VGeo[1].y = 5", "TDN[1].VGeo[1].W = 5",
        "TDN[1].VGeo[2]..X = 5", "TDN[1].VGeo[1].Xx = 5", "TDN[1].VGeo[1]].Y = 5",
        "TDN[1].VGeo(1).Z = 5"}},
      {LineLoss::kNoValue,
       {"TDN[1].Name", "TDN[1].Name =", "TDN[1].VGeo[1].X",
        "TDN[1].VGeo[1].X =", "TDN[1].VGeo[1].Z ="}},
      {LineLoss::kReadInPart,
       {"TDN[1].nW = 1.5", "TDN[1].nS = 2e1", "TDN[1].DL = 3;;", "TDN[1].SK = 1e",
        "TDN[1].MU = 1.5.2", "TDN[1].K = 0x10", "TDN[1].SR = 3abc", "TDN[1].bLT = 1.0",
        "TDN[1].bRT = 0;0", "TDN[1].VGeo[1].X = 1e+", "TDN[1].VGeo[1].Y = -.5-",
        "TDN[1].VGeo[1].Z = 5%"}},
      {LineLoss::kBeyond32Bits,
       {"TDN[1].nW = 2147483648", "TDN[1].nS = -2147483649", "TDN[1].DL = 99999999999",
        "TDN[1].bLT = 4294967297", "TDN[1].bRT = -99999999999",
        "TDN[1].nS = 99999999999999999999999;"}},
      {LineLoss::kFlagNotBinary,
       {"TDN[1].bLT = 2", "TDN[1].bRT = -1", "TDN[1].bLT = +7;", "TDN[1].bRT = 2147483647"}},
      {LineLoss::kPointIndexNotNumber,
       {"TDN[1].VGeo[a].X = 1", "TDN[1].VGeo[].Y = 1", "TDN[1].VGeo[-].Z = 1", "TDN[1].VGeoX = 1"}},
      {LineLoss::kPointOutOfRange,
       {"TDN[1].VGeo[0].X = 1", "TDN[1].VGeo[981].X = 1", "TDN[1].VGeo[0].Y = 1",
        "TDN[1].VGeo[981].Z = 1", "TDN[1].VGeo[-1].Y = 1", "TDN[1].VGeo[1000].z = 1",
        "TDN[1].VGeo[0981].X = 1"}},
      {LineLoss::kBeyondLastX,
       {"TDN[1].VGeo[2].Y = 1", "TDN[1].VGeo[2].Z = 1", "TDN[1].VGeo[2].z = 1",
        "TDN[1].VGeo[980].Y = 1", "TDN[1].VGeo[002].Z = 1;"}},
      {LineLoss::kTendonZero,
       {"TDN[0].Name = \"A\";", "TDN[0].nW = 1", "TDN[0].SK = 1", "TDN[0].bLT = 1", "TDN[0].M = x",
        "TDN[0].Group = 1", "TDN[0].VGeo[1].X = 1", "TDN[0].VGeo[1].Y = 1", "TDN[000].Sk = 1",
        "TDN[0]."}},
      {LineLoss::kPrefixCase,
       {"tdn[1].SK = 1", "Tdn[1].VGeo[1].X = 1", "xTDN[1].SK = 1", "tDN[0].Name = x"}},
      {LineLoss::kNoPrefix,
       {"TDN[1234].SK = 1", "TDN[0001].VGeo[1].X = 5", "TDN[].Name = x", "TDN[1]SK = 1",
        "TDN[x].SK = 1"}},
      {LineLoss::kCarriageReturn,
       {"TDN[1].Name = \"A\";\rTDN[1].nW = 5", "TDN[1].nW = 5\rTDN[1].SK = 1", "TDN[1].bRT = 1\rx",
        "TDN[1].VGeo[1].X = 5\rTDN[1].VGeo[1].Y = 1", "TDN[1].VGeo[1].Z = 5\r\rTDN[1].nS = 1",
        "TDN[1].M = x\rTDN[1].SK = 1", "TDN[1].A = 1\r TDN[1].SK = 1", "TDN[1].Group = 1\rx"}},
  };
  for (const KindForKeys& kind : kinds) {
    for (const std::string& line : kind.lines) {
      SCOPED_TRACE(line);
      expectLine({line, kind.why});
    }
  }
}

// UTF-16 keeps its zero bytes on one side of each pair of bytes; a program
// renamed to .dbs has them everywhere and is no text at all.
TEST(NoTendonReason, UTF16IsToldFromABinaryFileByWhereItsZerosStand) {
  const auto utf16 = [](const std::string& ascii, bool bigEndian) {
    std::string text;
    for (char c : ascii) text += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return text;
  };
  const std::string line = "TDN[1].Name = \"N1\"\r\nTDN[1].SK = 1395\r\n";
  // The start of a Windows program: its header, then code and data whose
  // zero bytes fall at even and odd places alike.
  std::string program("MZ\x90\0\x03\0\0\0\x04\0\0\0\xFF\xFF\0\0\xB8\0\0\0", 20);
  program.resize(0x80, '\0');
  program += std::string("PE\0\0\x64\x86\x06\0", 8);
  for (int i = 0; program.size() < 4096; ++i) {
    program += i % 7 % 3 == 0 ? '\0' : static_cast<char>(i * 37 + 11);
  }
  // Chinese in UTF-16 has no zero byte, save where a character's low byte is
  // one (一 is U+4E00); its Latin characters still set it apart.
  const std::string chinese = utf16(line, false) + std::string("\x00\x4E\x8C\x4E", 4);
  struct Case {
    const char* what;
    std::string start;
    NoTendonReason reason;
  };
  const Case cases[] = {
      {"UTF-16, little end first, no mark", utf16(line, false), NoTendonReason::kUtf16},
      {"UTF-16, big end first, no mark", utf16(line, true), NoTendonReason::kUtf16},
      {"UTF-16 with Chinese", chinese, NoTendonReason::kUtf16},
      {"UTF-16 cut after an odd byte", utf16(line, false).substr(1), NoTendonReason::kUtf16},
      {"a program", program, NoTendonReason::kNotText},
      {"zero bytes only", std::string(4096, '\0'), NoTendonReason::kNotText},
      {"zero bytes at every fourth place", utf16(utf16(line, false), false),
       NoTendonReason::kNotText},
      {"text", line, NoTendonReason::kOnlyTendonZero},
      // A byte-order mark, either way round, before characters with no zero byte.
      {"UTF-16 with a mark, little end first", std::string("\xFF\xFE\x2D\x4E\x87\x65", 6),
       NoTendonReason::kUtf16},
      {"UTF-16 with a mark, big end first", std::string("\xFE\xFF\x4E\x2D\x65\x87", 6),
       NoTendonReason::kUtf16},
      // Control characters that no text holds, up to the last below a blank.
      {"escapes and separators", std::string(40, '\x1B') + std::string(40, '\x1F'),
       NoTendonReason::kNotText},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(noTendonReasonOf(c.start, 1), c.reason) << c.what;
  }
}

// Lines passed over, in the words of an engineer rather than of a
// translation ("has no place", "被跳过").
TEST(LineReport, LinesPassedOverAreToldInPlainChinese) {
  const struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"TDN[0].SK = 1", "没有 0 号钢束（钢束从 1 开始编号）：本行不起作用"},
      {"tdn[1].SK = 1", "已跳过：钢束行的第一个词必须以大写的 TDN 开头"},
      {"TDN[1234].SK = 1", "已跳过：“TDN[1234].SK”中没有钢束前缀 TDN[n].（n 为 1 至 3 位数字）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    SourceLineReport lines;
    readTendonTableFromText(std::string(c.line) + "\n", &lines);
    ASSERT_EQ(lines.lost.size(), 1u);
    EXPECT_EQ(lostLineText(lines.lost[0], kChinese), c.text);
  }
}

}  // namespace

namespace {

// The lost line a source's line 3 gives, told in English.
std::string lostTextOf(const std::string& source) {
  const SourceLineReport lines = linesOf(source);
  if (lines.lost.size() != 1 || lines.lost[0].line != 3) return "not one lost line 3";
  return lostLineText(lines.lost[0], kEnglish);
}

}  // namespace

// A sign before a point's index is read as part of its number.
TEST(LineReport, ASignedPointIndexIsCarried) {
  const std::string points = kBase + "TDN[1].VGeo[2].X = 2\n";
  for (const std::string line :
       {"TDN[1].VGeo[+2].Y = 7", "TDN[1].VGeo[+02].Z = 7", "TDN[1].VGeo[+1].X = 7"}) {
    SCOPED_TRACE(line);
    const std::string source = points + line + "\n";
    SourceLineReport lines;
    readTendonTableFromText(source, &lines);
    EXPECT_EQ(lines.lostCount, 0) << lostLineText(lines.lost[0], kEnglish);
    EXPECT_EQ(lineVerdictDifference(lines, referenceLineReport(source)), "");
  }
  EXPECT_EQ(readTendonTableFromText(points + "TDN[1].VGeo[+2].Y = 7\n")[0].points[1].y, 7.0);
}

// "VGeo" and other keys of four bytes are no point keys, in any case.
TEST(LineReport, AKeyOfFourBytesIsNotCarriedNotACaseSlip) {
  expectLine({"TDN[1].VGeo = 1", LineLoss::kNone, "VGeo"});
  expectLine({"TDN[1].vgeo = 1", LineLoss::kNone, "vgeo"});
  expectLine({"TDN[1].Vgeo = 1", LineLoss::kNone, "Vgeo"});
}

// A point line whose key is no plain VGeo[i].X, .Y or .Z still sets a
// coordinate, and its message names the one it set and the value.
TEST(LineReport, AnOddPointKeySaysWhichCoordinateItSet) {
  struct OddCase {
    std::string line;
    LineLoss why;
    std::string told;
  };
  const OddCase cases[] = {
      {"TDN[1].VGeo[1].Z=", LineLoss::kKeyGlued,
       "VGeo[1].Z=: the z of point 1 is set to 0 (write blanks"},
      {"TDN[1].VGeo[1].X=5", LineLoss::kKeyGlued, "the z of point 1 is set to 0"},
      {"TDN[1].VGeo[1].Y= = 0.5", LineLoss::kKeyGlued, "the z of point 1 is set to 0.5"},
      {"TDN[1].VGeo[2]..X = 9", LineLoss::kUnknownGeometry,
       "VGeo[2]..X: the x of point 2 is set to 9"},
      {"TDN[1].VGeo[3x].X = 4", LineLoss::kUnknownGeometry, "the x of point 3 is set to 4"},
      {"TDN[1].VGeo[1]..Y = -2", LineLoss::kUnknownGeometry, "the y of point 1 is set to -2"},
      {"TDN[1].VGeo[1].x = 5", LineLoss::kUnknownGeometry,
       "the z of point 1 is set to 5 (axis marks are capitals: X?)"},
      {"TDN[1].VGeo[1].W = 5", LineLoss::kUnknownGeometry,
       "the z of point 1 is set to 5 (a point's key is"},
  };
  for (const OddCase& c : cases) {
    SCOPED_TRACE(c.line);
    expectLine({c.line, c.why});
    const std::string told = lostTextOf(kBase + c.line + "\n");
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
  }
  // What the message says is what the table holds.
  const TendonTable table = readTendonTableFromText(
      kBase + "TDN[1].VGeo[1].Z = 4\nTDN[1].VGeo[2]..X = 9\nTDN[1].VGeo[1].Z=\n");
  EXPECT_EQ(table[0].pointCount, 2);
  EXPECT_EQ(table[0].points[1].x, 9.0);
  EXPECT_EQ(table[0].points[0].z, 0.0);
}

// Keys no output holds that share their first bytes are distinct notices;
// one shown cut says so and how long it is.
TEST(LineReport, LongKeysAlikeInTheirStartAreToldApart) {
  const std::string start(SourceLineReport::kKeptKeyBytes, 'G');
  const std::string source = kBase + "TDN[1]." + start + "one = 1\nTDN[1]." + start +
                             "two = 1\nTDN[2]." + start + "one = 1\nTDN[2]." + start + " = 1\n";
  const SourceLineReport lines = linesOf(source);
  ASSERT_EQ(lines.notCarried.size(), 3u);
  EXPECT_EQ(lines.notCarried[0].key, start);
  EXPECT_EQ(lines.notCarried[0].keyBytes, start.size() + 3);
  EXPECT_EQ(lines.notCarried[0].lines, 2);
  EXPECT_EQ(lines.notCarried[1].lines, 1);
  EXPECT_EQ(lines.notCarried[1].firstLine, 4);
  EXPECT_EQ(lines.notCarried[2].keyBytes, start.size());
  EXPECT_EQ(lineVerdictDifference(lines, referenceLineReport(source)), "");
  EXPECT_EQ(lineReportDifference(linesInBlocks(source, 7), lines), "");
  SourceLineReport pieces;
  readTendonTableInPieces(source, {source.size() / 2, source.size() * 3 / 4}, &pieces);
  EXPECT_EQ(lineReportDifference(pieces, lines), "");
  const std::string told = notCarriedText(lines.notCarried[0], kEnglish);
  EXPECT_NE(told.find("\"" + start + "…\" (63 bytes)"), std::string::npos) << told;
  EXPECT_NE(notCarriedText(lines.notCarried[0], kChinese).find("（共 63 字节）"),
            std::string::npos);
  EXPECT_EQ(notCarriedText(lines.notCarried[2], kEnglish).find("…"), std::string::npos);
  // A lost line's key too.
  const std::string glued = "SK=" + std::string(70, '1');
  const std::string lost = lostTextOf(kBase + "TDN[1]." + glued + "\n");
  EXPECT_NE(lost.find("the key \"" + glued.substr(0, SourceLineReport::kKeptKeyBytes) +
                      "…\" (73 bytes) sets nothing"),
            std::string::npos)
      << lost;
}

// Each case as expectLine checks it; the first, a line of no tendon that
// hides tendon lines, told with no tendon in words that say what hid them.
template <std::size_t N>
void expectHidingLines(const LineCase (&cases)[N], const char* english, const char* chinese) {
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 30));
    expectLine(c);
  }
  const SourceLineReport lines = linesOf(kBase + cases[0].line + "\n");
  ASSERT_EQ(lines.lost.size(), 1u);
  EXPECT_EQ(lines.lost[0].tendon, 0);
  EXPECT_NE(lostLineText(lines.lost[0], kEnglish).find(english), std::string::npos);
  EXPECT_NE(lostLineText(lines.lost[0], kChinese).find(chinese), std::string::npos);
}

// A carriage return inside any line, with a tendon line after it, is a
// lost line: a block of lines ending in carriage returns alone, after a
// comment, would otherwise drop its tendons unsaid. In a tendon line, any
// text after a carriage return past the first token is lost, the value too.
TEST(LineReport, ACarriageReturnBeforeATendonLineInAnyLineIsLost) {
  const std::string blanks(70000, ' ');
  const LineCase cases[] = {
      {"; tendon 2\rTDN[2].Name = \"N2\";\rTDN[2].SK = 1395\r", LineLoss::kCarriageReturn},
      {"PRJ data\r  tdn[2].SK = 1", LineLoss::kCarriageReturn},
      {"TDNx\rTDN[2].SK = 1", LineLoss::kCarriageReturn},
      {"; comment" + blanks + "\r" + blanks + "TDN[2].SK = 1", LineLoss::kCarriageReturn},
      {"TDN[1].SK =\r5", LineLoss::kCarriageReturn},
      {"TDN[1].SK\r= 5", LineLoss::kCarriageReturn},
      {"TDN[1].VGeo[1].Y =\r5", LineLoss::kCarriageReturn},
      {"TDN[1].SK =" + blanks + "\r5", LineLoss::kCarriageReturn},
      // Before the first token a carriage return is a blank like others.
      {"\rTDN[1].SK = 5", LineLoss::kNone},
      {"\r" + blanks + "TDN[1].SK = 5", LineLoss::kNone},
      // The mark found in a token however it begins, in a line held whole or not.
      {"; comment\rTTDN[2].SK = 1", LineLoss::kCarriageReturn},
      {"; comment" + blanks + "\rTTDN[2].SK = 1", LineLoss::kCarriageReturn},
      {"; comment\r; another\r", LineLoss::kNone},
      {"; comment\rthe TDN[2] block", LineLoss::kNone},
  };
  expectHidingLines(cases, "carriage return", "回车符");
}

// A line's text ends at its first zero byte: a tendon line after one, in
// the same line, would otherwise go unread unsaid. Only text naming a
// tendon after the zero makes the line lost; a line that holds a run long
// enough to be damage is told by the run alone (see the zero runs above).
TEST(LineReport, AZeroByteBeforeATendonLineInAnyLineIsLost) {
  const std::string z(1, '\0');
  const std::string blanks(70000, ' ');
  const LineCase cases[] = {
      {"; x" + z + "\rTDN[2].Name = \"N2\";\rTDN[2].VGeo[1].X = 1\r", LineLoss::kZeroByte},
      {"; x" + z + "TDN[2].SK = 5", LineLoss::kZeroByte},
      {"; x" + z + "5 tdn[2].SK = 5", LineLoss::kZeroByte},
      {z + z + "TDN[2].SK = 5", LineLoss::kZeroByte},
      {"TDN[1].SK = 5" + z + "TDN[1].MU = 1", LineLoss::kZeroByte},
      {"TDN[1].VGeo[1].Y = 5" + z + "xTdN[1].VGeo[2].X = 1", LineLoss::kZeroByte},
      {"TDN[1].Group = 5" + z + "TDN[1].MU = 1", LineLoss::kZeroByte},
      {"; comment" + blanks + z + blanks + "TDN[2].SK = 1", LineLoss::kZeroByte},
      {"; comment" + z + blanks + "TDN[2].SK = 1", LineLoss::kZeroByte},
      // The line's own loss, or a carriage return before the zero, is told
      // first.
      {"TDN[1].Sk = 5" + z + "TDN[1].MU = 1", LineLoss::kKeyCase},
      {"; x\rTDN[2].SK = 1" + z + "TDN[3].SK = 1", LineLoss::kCarriageReturn},
      // No tendon text after the zero: silent, as before.
      {"TDN[1].SK = 5" + z + "; TDN 2 [", LineLoss::kNone},
      {"; x" + z + "TD" + z + "N[2].SK = 1", LineLoss::kNone},
      {"TDN[1].SK = 5" + z + z + "x", LineLoss::kNone},
      {"TDN[2].SK = 5" + z + blanks + "x", LineLoss::kNone},
  };
  expectHidingLines(cases, "zero byte", "零字节");
  // The text before the zero is read as before.
  EXPECT_EQ(readTendonTableFromText(kBase + cases[4].line + "\n")[0].SK, 5.0);
}

// A Name is written "name";: the reader drops its first byte and last two,
// so that any other form stores another name than the one written.
TEST(LineReport, ANameNotWrittenQuotedIsLostWithTheNameStored) {
  struct NameCase {
    std::string value, stored;
  };
  const NameCase lost[] = {{"\"N1\"", "N"}, {"N2;", ""},       {"\"F 3\";", "F"},
                           {"N1", "1"},     {"'N1';;", "N1'"}, {"\"N1\"\"", "N1"}};
  for (const NameCase& c : lost) {
    const std::string line = "TDN[1].Name = " + c.value;
    SCOPED_TRACE(line);
    expectLine({line, LineLoss::kNameForm});
    const std::string source = kBase + line + "\n";
    EXPECT_EQ(readTendonTableFromText(source)[0].Name, c.stored);
    const std::string told = lostTextOf(source);
    const std::string written = c.value.substr(0, c.value.find(' '));
    EXPECT_NE(told.find("\"" + written + "\" is not written as \"name\";"), std::string::npos)
        << told;
    EXPECT_NE(told.find("the name stored is \"" + c.stored + "\""), std::string::npos) << told;
  }
  for (const std::string value : {"\"N1\";", "\"\";", "\"a\"b\";"}) {
    SCOPED_TRACE(value);
    expectLine({"TDN[1].Name = " + value, LineLoss::kNone});
  }
}
