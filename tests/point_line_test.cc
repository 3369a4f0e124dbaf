// The one-pass match of the common point line: which lines have its shape,
// what it reads from them, and that a line of the shape reads exactly as
// the general way reads it.
#include "reader/point_line.h"

#include <string>

#include <gtest/gtest.h>

#include "reader/line_report.h"
#include "reader/source_line_texts.h"
#include "reader/source_reader.h"
#include "tests/reference_reader.h"

namespace {

struct ShapeCase {
  std::string line;
  bool matches;
  int tendon = 0;
  std::size_t tendonDigits = 0;
  int index = 0;
  char axisMark = 0;
  const char* key = "";  // the first token after the tendon prefix
};

const ShapeCase kShapes[] = {
    {"TDN[1].VGeo[1].X = 1", true, 1, 1, 1, 'X', "VGeo[1].X"},
    {"TDN[999].VGeo[980].Z = -2.5", true, 999, 3, 980, 'Z', "VGeo[980].Z"},
    {"TDN[001].VGeo[007].Y = 1", true, 1, 3, 7, 'Y', "VGeo[007].Y"},
    {"TDN[12].VGeo[12].Y\t=\t-1.5", true, 12, 2, 12, 'Y', "VGeo[12].Y"},
    {"TDN[1].VGeo[1].X", true, 1, 1, 1, 'X', "VGeo[1].X"},
    {"TDN[1].VGeo[1].X\v= 1 2", true, 1, 1, 1, 'X', "VGeo[1].X"},
    // Tendon 0, index 0 or beyond 980 and any axis mark have the shape; the
    // reader judges them.
    {"TDN[0].VGeo[0].X = 1", true, 0, 1, 0, 'X', "VGeo[0].X"},
    {"TDN[1].VGeo[999].X = 1", true, 1, 1, 999, 'X', "VGeo[999].X"},
    {"TDN[1].VGeo[1].x = 1", true, 1, 1, 1, 'x', "VGeo[1].x"},
    {"TDN[1].VGeo[1].5 = 1", true, 1, 1, 1, '5', "VGeo[1].5"},
    // Four digits: the prefix or the index is then read the general way.
    {"TDN[0001].VGeo[1].X = 1", false},
    {"TDN[1234].VGeo[1].X = 1", false},
    {"TDN[1].VGeo[0001].X = 1", false},
    {"TDN[1].VGeo[1000].X = 1", false},
    // A blank for the axis mark, or no axis mark at all.
    {"TDN[1].VGeo[1]. = 1", false},
    {"TDN[1].VGeo[1].\t= 1", false},
    {"TDN[1].VGeo[1].", false},
    // The token goes on after the axis mark: glued to '=', or a longer key.
    {"TDN[1].VGeo[1].X=1", false},
    {"TDN[1].VGeo[1].X= 1", false},
    {"TDN[1].VGeo[1].Xx = 1", false},
    // Anything before the prefix, or in its place.
    {" TDN[1].VGeo[1].X = 1", false},
    {"xTDN[1].VGeo[1].X = 1", false},
    {"TDNx.TDN[1].VGeo[1].X = 1", false},
    {"tdn[1].VGeo[1].X = 1", false},
    {"TDN[].VGeo[1].X = 1", false},
    {"TDN[+1].VGeo[1].X = 1", false},
    {"TDN[1]VGeo[1].X = 1", false},
    // The key: its case, its brackets, a signed or empty index.
    {"TDN[1].vgeo[1].X = 1", false},
    {"TDN[1].VGeoX = 1", false},
    {"TDN[1].VGeo[].X = 1", false},
    {"TDN[1].VGeo[-1].X = 1", false},
    {"TDN[1].VGeo[+1].X = 1", false},
    {"TDN[1].VGeo[1]X = 1", false},
    {"TDN[1].VGeo[1]].X = 1", false},
    {"TDN[1].SK = 1", false},
    // Cut short anywhere.
    {"TDN[1].VGeo[1", false},
    {"TDN[1].VGeo[", false},
    {"TDN[1].", false},
    {"TDN[1", false},
    {"TDN", false},
    {"", false},
};

TEST(PointLine, MatchesOnlyTheCommonShape) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.line);
    PointLine point;
    ASSERT_EQ(matchPointLine(c.line, point), c.matches);
    if (!c.matches) continue;
    EXPECT_EQ(point.tendonNumber, c.tendon);
    EXPECT_EQ(point.tendonDigits, c.tendonDigits);
    EXPECT_EQ(point.index, c.index);
    EXPECT_EQ(point.axisMark, c.axisMark);
    ASSERT_LE(point.prefixLength, point.tokenEnd);
    EXPECT_EQ(c.line.substr(point.prefixLength, point.tokenEnd - point.prefixLength), c.key);
  }
}

// A blank in front of a line takes it the general way, which reads the same.
TEST(PointLine, ALineOfTheShapeReadsAsTheGeneralWayReadsIt) {
  for (const ShapeCase& c : kShapes) {
    SCOPED_TRACE(c.line);
    const std::string fast = "TDN[1].VGeo[2].X = 0\n" + c.line + "\n";
    const std::string general = "TDN[1].VGeo[2].X = 0\n " + c.line + "\n";
    SourceLineReport fastLines;
    SourceLineReport generalLines;
    EXPECT_EQ(tableDifference(readTendonTableFromText(fast, &fastLines),
                              readTendonTableFromText(general, &generalLines)),
              "");
    EXPECT_EQ(fastLines.tendonLines, generalLines.tendonLines);
    EXPECT_EQ(fastLines.lostCount, generalLines.lostCount);
    ASSERT_EQ(fastLines.lost.size(), generalLines.lost.size());
    for (std::size_t i = 0; i < fastLines.lost.size(); ++i) {
      EXPECT_EQ(fastLines.lost[i].why, generalLines.lost[i].why);
      EXPECT_EQ(fastLines.lost[i].tendon, generalLines.lost[i].tendon);
      EXPECT_EQ(fastLines.lost[i].token, generalLines.lost[i].token);
      EXPECT_EQ(lostLineText(fastLines.lost[i], kEnglish),
                lostLineText(generalLines.lost[i], kEnglish));
    }
    EXPECT_EQ(fastLines.notCarried.size(), generalLines.notCarried.size());
  }
}

}  // namespace
