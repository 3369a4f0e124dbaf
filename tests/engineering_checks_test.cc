// Where the bridge written will differ from the one the source means: each
// check where it fires and where it must not.
#include "reader/engineering_checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/name_table_layout.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"

namespace {

// A tendon an engineer would accept: both ends tensioned, every factor
// given, X increasing, A that of 12 strands of 139 mm2.
std::string sound(int n, const std::string& name = "N", const std::string& more = "") {
  const std::string p = "TDN[" + std::to_string(n) + "].";
  // A later line for the same field replaces an earlier one, so `more` comes after the scalar
  // fields and can override any of them. The number is appended to the name too: sound(1, "N")
  // names its tendon N1.
  return p + "Name = \"" + name + std::to_string(n) + "\";\n" + p + "nW = 12\n" + p +
         "A = 0.001668\n" + p + "SK = 1395\n" + p + "MU = 0.17\n" + p + "K = 0.0015\n" + p +
         "bLT = 1\n" + p + "bRT = 1\n" + more + p + "VGeo[1].X = 0\n" + p + "VGeo[2].X = 7\n" + p +
         "VGeo[3].X = 14\n";
}

// Runs source text through the reader and then the checks. Passing nameSlotLength makes names
// compare as the name table will hold them, cut to the slot, not as the source spells them.
std::vector<EngineeringCheck> checksOf(const std::string& source) {
  SourceLineReport lines;
  const TendonTable table = readTendonTableFromText(source, &lines);
  return engineeringChecks(table, lines, nameSlotLength);
}

TEST(EngineeringChecks, FireWhereTheBridgeDiffersAndNowhereElse) {
  using Kind = EngineeringCheckKind;
  struct Case {
    // Printed by SCOPED_TRACE when a case fails.
    const char* what;
    std::string source;
    // The whole expected list, in order: an empty one means that no check may fire, and an extra
    // kind fails the case as a missing one does.
    std::vector<Kind> kinds;
  };
  // The strands give 12 * 139 = 1668 mm2, so A = 1676 is about 0.48 % off and passes, while 1680
  // is about 0.72 % off and fires. For the name slot, 20 letters and a digit make 21 bytes, so the
  // digit that tells the two apart is cut; 19 letters and a digit just fit.
  const Case cases[] = {
      {"sound tendons", sound(1) + sound(2), {}},
      {"no A",
       "TDN[1].nW = 1\nTDN[1].SK = 1\nTDN[1].MU = 0\nTDN[1].K = 0\nTDN[1].bRT = "
       "1\nTDN[1].VGeo[1].X = 0\n",
       {}},
      {"A 0", sound(1, "N", "TDN[1].A = 0\n"), {}},
      {"A within 0.5 %", sound(1, "N", "TDN[1].A = 0.001676\n"), {}},
      {"A beyond 0.5 %", sound(1, "N", "TDN[1].A = 0.00168\n"), {Kind::kAreaDiffers}},
      {"A with no strands", sound(1, "N", "TDN[1].nW = 0\n"), {Kind::kAreaDiffers}},
      {"neither end", sound(1, "N", "TDN[1].bLT = 0\nTDN[1].bRT = 0\n"), {Kind::kNoEndTensioned}},
      {"the right end only", sound(1, "N", "TDN[1].bLT = 0\n"), {}},
      {"no points, no lines", "TDN[1].Name = \"N\";\n", {}},
      {"no SK and no K",
       "TDN[1].nW = 1\nTDN[1].MU = 0\nTDN[1].bLT = 1\nTDN[1].VGeo[1].X = 0\n",
       {Kind::kNoLineFor}},
      {"SK given as 0 is a line",
       "TDN[1].nW = 1\nTDN[1].SK = 0\nTDN[1].MU = 0\nTDN[1].K = 0\nTDN[1].bLT = 1\n"
       "TDN[1].VGeo[1].X = 0\n",
       {}},
      {"X going back", sound(1) + "TDN[1].VGeo[4].X = 13\n", {Kind::kXNotIncreasing}},
      {"X standing still", sound(1) + "TDN[1].VGeo[4].X = 14\n", {Kind::kXNotIncreasing}},
      {"a point without X", sound(1) + "TDN[1].VGeo[5].X = 20\n", {Kind::kXNotIncreasing}},
      {"the same name",
       sound(1, "N") + sound(2, "M") + "TDN[2].Name = \"N1\";\n",
       {Kind::kSameName}},
      // The name table keeps 20 bytes: the two differ only past them.
      {"the same name as stored",
       sound(1, "ABCDEFGHIJKLMNOPQRST") + sound(2, "ABCDEFGHIJKLMNOPQRST"),
       {Kind::kSameName}},
      {"names apart within the slot",
       sound(1, "ABCDEFGHIJKLMNOPQRS") + sound(2, "ABCDEFGHIJKLMNOPQRS"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Kind> kinds;
    for (const EngineeringCheck& check : checksOf(c.source)) kinds.push_back(check.kind);
    EXPECT_EQ(kinds, c.kinds);
  }
}

TEST(EngineeringChecks, SayWhatDiffers) {
  std::vector<EngineeringCheck> checks =
      checksOf(sound(1, "N", "TDN[1].A = 0.0018\nTDN[1].SK = 1000\n"));
  // Stops the test here if the count is wrong, since checks[0] would otherwise index past the end.
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(checks[0].tendon, 1);
  // For an area check, `before` is the A of the source and `at` the area worked out from the
  // strands.
  EXPECT_EQ(checks[0].before, 0.0018);
  EXPECT_EQ(checks[0].at, (12 * 139.0) / 1000000.0);
  // 1000 MPa on 1800 mm2 against 1668 mm2.
  EXPECT_NEAR(checks[0].forceDifference, 132.0, 1e-9);

  checks =
      checksOf(sound(1) + "TDN[1].VGeo[4].X = 13\nTDN[1].VGeo[5].X = 12\nTDN[1].VGeo[6].X = 30\n");
  ASSERT_EQ(checks.size(), 1u);
  // X runs 14, 13, 12, 30: points 4 and 5 fail to increase and 30 does not. They share one check,
  // which holds the first such point, its X and the X before it, and the count of 2.
  EXPECT_EQ(checks[0].point, 4);
  EXPECT_EQ(checks[0].pointCount, 2);
  EXPECT_EQ(checks[0].before, 14.0);
  EXPECT_EQ(checks[0].at, 13.0);

  checks =
      checksOf("TDN[3].nW = 1\nTDN[3].MU = 0\nTDN[3].bLT = 1\nTDN[3].VGeo[1].X = 0\n" +
               sound(5, "X") + "TDN[5].Name = \"N\";\n" + sound(7, "Y") + "TDN[7].Name = \"N\";\n");
  ASSERT_EQ(checks.size(), 2u);
  // Tendons go by their number in the source, not their position, and the unused numbers between
  // them raise nothing.
  EXPECT_EQ(checks[0].tendon, 3);
  EXPECT_EQ(checks[0].keys, (std::vector<std::string>{"SK", "K"}));
  // The later tendon carries the check and points back to the earlier one of that name.
  EXPECT_EQ(checks[1].tendon, 7);
  EXPECT_EQ(checks[1].otherTendon, 5);
}

TEST(EngineeringChecks, TheSampleProjectIsClean) {
  TendonTable table;
  SourceLineReport lines;
  ASSERT_TRUE(readSourceTable(TENDON_SAMPLE_SOURCE, table, lines));
  // Without this, a table read as empty could pass the next expectation with nothing checked.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_TRUE(engineeringChecks(table, lines, nameSlotLength).empty());
  EXPECT_FALSE(lines.utf8);
}

}  // namespace
