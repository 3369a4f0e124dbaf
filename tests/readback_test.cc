/*
 * Exercises the audit of a converted tendon folder from end to end. Most tests convert a short
 * source text into a temporary folder, change bytes in one or more output files or delete the
 * source, audit the folder again, and compare the status, the findings and the values read back.
 * Damage is placed by absolute byte offset, so the tests depend on the layout: blocks of 80000
 * bytes per tendon, eight-byte slots, and points 80 bytes apart from byte 1600 of a block. Later
 * tests cover the Chinese wording, with two helpers that scan text for ASCII marks, and the
 * refusal of reports that would land on the folder's own files.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readback/audit.h"
#include "readback/html_report.h"
#include "readback/report_writer.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_report.h"
#include "reader/source_reader.h"
#include "tests/test_support.h"
#include "writer/export_driver.h"

namespace fs = std::filesystem;

namespace {

// Three tendons chosen to differ. Tendon 1 is complete, tensioned at both ends, has three points
// and a name with bytes outside ASCII. Tendon 2 has no points and a negative nS. Tendon 3 has two
// points but no nW, MU, K, bLT or bRT. Tests rely on these counts, on the byte offsets that follow
// from them, and on the text having 28 lines, so a change here moves expected values throughout.
const char kSource[] =
    "TDN[1].Name = \"\xB8\xB9\xB0\xE5\xCA\xF8N1\";\n"
    "TDN[1].nW = 12\nTDN[1].nS = 3\nTDN[1].SK = 1339.2\nTDN[1].DL = 7\nTDN[1].MU = 0.17\n"
    "TDN[1].K = 0.0015\nTDN[1].bLT = 1\nTDN[1].bRT = 1\nTDN[1].SR = 3\n"
    "TDN[1].VGeo[1].X = 0\nTDN[1].VGeo[1].Y = 0\nTDN[1].VGeo[1].Z = -0.25\n"
    "TDN[1].VGeo[2].X = 12.5\nTDN[1].VGeo[2].Y = -0.85\nTDN[1].VGeo[2].Z = -0.25\n"
    "TDN[1].VGeo[3].X = 25\nTDN[1].VGeo[3].Y = -0.1\nTDN[1].VGeo[3].Z = 0.125\n"
    "TDN[2].Name = \"T2\";\nTDN[2].nW = 9\nTDN[2].nS = -1\nTDN[2].bLT = 1\nTDN[2].DL = 6\n"
    "TDN[3].Name = \"N3\";\nTDN[3].SK = 1395\nTDN[3].VGeo[1].X = 1\nTDN[3].VGeo[2].X = 2\n";

// A project folder converted from `source`, the way the converter does it.
struct ConvertedFolder {
  // Declared first because the constructor body writes into it. The folder belongs to this object,
  // so paths taken from it are of use only while the ConvertedFolder lives.
  ScopedTempDir folder{false};
  explicit ConvertedFolder(const std::string& source) {
    writeFileBytes(folder.path() / "model.dbs", source);
    const fs::path previous = fs::current_path();
    // The export call is given no folder, so the current directory decides where the output lands.
    // That directory belongs to the whole process, which is why the old one is put back before the
    // constructor ends and why two of these must not be built at once on different threads.
    fs::current_path(folder.path());
    exportTendons(readTendonTableFromText(source));
    fs::current_path(previous);
  }
  std::string path() const { return folder.path().string(); }
  // The script's file name is Chinese and stands in these tests as UTF-8. u8path converts it from
  // UTF-8 explicitly; a plain narrow path would be read in the system code page on Windows and
  // name another file.
  fs::path file(const char* name) const { return folder.path() / fs::u8path(name); }
};

// Leaves out the fourth argument, so the output files are read. Tests that want the preview, which
// works from the source alone, call auditFolder themselves and pass true there.
AuditResult audit(const ConvertedFolder& converted) {
  return auditFolder(converted.path(), kEnglish, true);
}

std::string allFindings(const AuditResult& result) {
  std::string text;
  for (const Finding& f : result.findings.kept()) {
    text += std::string(findingKindName(f.kind)) + " [" + f.file + ":" + std::to_string(f.line) +
            " t" + std::to_string(f.tendon) + "] " + f.text + "\n";
  }
  return text;
}

// The undamaged case: the folder must agree with its source although it draws notices, since
// notices alone do not change the status. The remaining checks go through the values read back,
// including those the conversion derives and does not copy.
TEST(Inspect, GivesBackEveryValueTheSourceSet) {
  const ConvertedFolder converted(kSource);
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditAgrees) << allFindings(result);
  EXPECT_EQ(allFindings(result),
            "notice [model.dbs:0 t2] no geometry: the tendon has no points\n"
            "notice [model.dbs:0 t3] engineering: neither end is tensioned (bLT and bRT are 0 or "
            "missing): "
            "written as tensioned at the right end (mode 2)\n"
            "notice [model.dbs:0 t3] engineering: no line for nW, MU, K although the tendon has "
            "points: written "
            "as 0 (no force, no friction)\n");
  const InspectedProject& project = result.project;
  ASSERT_EQ(project.tendons.size(), 3u);
  const InspectedTendon& t1 = project.tendons[0];
  EXPECT_EQ(t1.name, "\xB8\xB9\xB0\xE5\xCA\xF8N1");
  // The script puts a running number and a dash before the name, while the name table gives the
  // name alone.
  EXPECT_EQ(t1.scriptName, "1-\xB8\xB9\xB0\xE5\xCA\xF8N1");
  EXPECT_EQ(t1.scriptStrands, "3");
  EXPECT_EQ(attributeAt(t1, kStrandCountOffset), 12);
  EXPECT_EQ(attributeAt(t1, kControlStressOffset), 1339.2);
  // The bits are compared, so the factors must be multiplied here in the same order as in the
  // conversion: floating-point products can differ in the last bit when regrouped. With SK 1339.2
  // and 12 strands the result is 2233.7856.
  EXPECT_EQ(bitsOf(attributeAt(t1, kForceOffset)), bitsOf(((1339.2 * 139.0) * 12) / 1000.0));
  EXPECT_EQ(bitsOf(attributeAt(t1, kAreaOffset)), bitsOf((12 * 139.0) / 1000000.0));
  EXPECT_EQ(attributeAt(t1, kFrictionOffset), 0.17);
  EXPECT_EQ(attributeAt(t1, kWobbleOffset), 0.0015);
  EXPECT_EQ(attributeAt(t1, kTensioningModeOffset), 3);  // both ends
  EXPECT_EQ(attributeAt(t1, kAnchorSlipOffset), 3);      // DL 7 halved
  // SR is stored divided by ten, so 3 becomes 0.3. The division is repeated here because 0.3 has
  // no exact binary form.
  EXPECT_EQ(bitsOf(attributeAt(t1, kRelaxationOffset)), bitsOf(3 / 10.0));
  ASSERT_EQ(t1.points.size(), 3u);
  const double source[3][3] = {{0, 0, -0.25}, {12.5, -0.85, -0.25}, {25, -0.1, 0.125}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t1.points[i].x, source[i][0]);
    // Y is stored with its sign turned. For the first point 0 * -1.0 gives -0.0, which a plain
    // comparison would accept as equal to 0, so the bits are compared to pin the sign down as
    // well.
    EXPECT_EQ(bitsOf(t1.points[i].y), bitsOf(source[i][1] * -1.0));
    EXPECT_EQ(t1.points[i].z, source[i][2]);
  }
  const InspectedTendon& t2 = project.tendons[1];
  EXPECT_EQ(t2.name, "T2");
  EXPECT_EQ(attributeAt(t2, kTensioningModeOffset), 1);
  EXPECT_EQ(attributeAt(t2, kAnchorSlipOffset), 6);
  EXPECT_EQ(t2.scriptStrands, "-1");
  EXPECT_EQ(project.tendons[2].points.size(), 2u);
  // Tendon 3 has neither bLT nor bRT, and the conversion falls back to mode 2, the right end. The
  // notice expected above reports that same choice.
  EXPECT_EQ(attributeAt(project.tendons[2], kTensioningModeOffset), 2);
}

// Overwrites eight bytes in place, in the machine's own byte order, and never grows the string.
// The caller must make sure that offset + 8 lies within it, as the tests that write past the end
// do by resizing first.
void putDouble(std::string& file, std::size_t offset, double value) {
  std::memcpy(&file[offset], &value, sizeof value);
}

// Applies one damage to a fresh conversion at a time and asks two things of the audit: that a
// kDamaged finding with the expected words names the blamed file, and that no kDamaged finding
// names another. The second part catches an audit that sees two files disagree and accuses both.
TEST(Inspect, ListsEveryDamageWithTheFileItIsBlamedOn) {
  struct Damage {
    const char* file;    // the file damaged
    const char* blamed;  // the file the finding must name
    const char* expected;
    void (*apply)(std::string&);
  };
  // Slots are numbered from 1 in steps of eight bytes, so byte 928 of a block is slot 117 (928 / 8
  // + 1), and 80000 + 928 is that slot for tendon 2. The intact prestress.dat ends with tendon 3's
  // second point, at 160000 + 1600 + 80 + 24 = 161704, hence 161712 after eight more bytes. Cut to
  // 100000 bytes it still holds tendon 2's attributes, so tendon 3 is the first whose attributes
  // are missing.
  const Damage damages[] = {
      {"prestress.dat", "prestress.dat", "161712 bytes",
       [](std::string& f) { f.resize(f.size() + 8); }},
      // Cut short: the short file is blamed, not its intact partner.
      {"prestress.dat", "prestress.dat", "ends inside the attributes of tendon 3",
       [](std::string& f) { f.resize(100000); }},
      {"prestress2.dat", "prestress2.dat", "header count 2 differs",
       [](std::string& f) { putDouble(f, 0, 2); }},
      {"prestress2.dat", "prestress2.dat", "slot 117 (DL): prestress2.dat holds 5, prestress.dat 6",
       [](std::string& f) { putDouble(f, 80000 + 928, 5); }},
      {"TextRec.dat", "TextRec.dat", "the second name slot differs",
       [](std::string& f) { f[180040] = 'X'; }},
      {"砼智能化钢束脚本.txt", "砼智能化钢束脚本.txt", "2 lines for 3 tendons",
       [](std::string& f) { f.resize(f.rfind("3-N3")); }},
      {"砼智能化钢束脚本.txt", "砼智能化钢束脚本.txt", "script line names \"2-T9\"",
       [](std::string& f) { f.replace(f.find("2-T2"), 4, "2-T9"); }},
      {"prestress.dat", "prestress.dat", "slot 101 (point count): 1200 points do not fit",
       [](std::string& f) { putDouble(f, 800, 1200); }},
      {"prestress.dat", "prestress.dat", "slot 116 (SK): not a finite number",
       [](std::string& f) {
         // Block 3 starts at 160000 and 920 / 8 + 1 is slot 116, so the NaN lands in tendon 3's
         // SK.
         putDouble(f, 160000 + 920, std::numeric_limits<double>::quiet_NaN());
       }},
      {"prestress.dat", "prestress.dat", "point 2: not a finite coordinate",
       [](std::string& f) { putDouble(f, 1680, std::numeric_limits<double>::infinity()); }},
      {"prestress.dat", "prestress.dat", "slot 114 (tendon number): holds 7",
       [](std::string& f) { putDouble(f, 80000 + 904, 7); }},
      {"prestress.dat", "prestress.dat", "header count 2.5 is not a tendon count",
       [](std::string& f) { putDouble(f, 0, 2.5); }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.expected);
    // Converted anew in each round, so that one damage cannot hide or add to the findings of the
    // next.
    const ConvertedFolder converted(kSource);
    std::string bytes = readFileBytes(converted.file(damage.file));
    damage.apply(bytes);
    writeFileBytes(converted.file(damage.file), bytes);
    const AuditResult result = audit(converted);
    EXPECT_EQ(result.status, kAuditDisagrees);
    bool found = false;
    for (const Finding& f : result.findings.kept()) {
      found = found || (f.kind == FindingKind::kDamaged && f.file == damage.blamed &&
                        f.text.find(damage.expected) != std::string::npos);
      // Nothing is blamed on a file that was not touched.
      if (f.kind == FindingKind::kDamaged) {
        EXPECT_EQ(f.file, damage.blamed) << f.text;
      }
    }
    EXPECT_TRUE(found) << allFindings(result);
  }
}

// The points the drawings and the CSV get are those prestress.dat holds,
// where it holds others than the source gives, more or fewer.
TEST(Inspect, KeepsThePointsTheFileHoldsNotTheSources) {
  struct Case {
    const char* what;
    void (*apply)(std::string&);
    int tendon;
    std::vector<TendonPoint> kept;  // as stored: y times -1
  };
  // Point n starts at 1600 + 80 * (n - 1) in its block, with x, y and z eight bytes apart, so 1680
  // + 8 is the y of point 2. The sign of a zero tells where a value came from: a converted y of 0
  // is -0.0, while bytes never written read as +0.0. In the last case the count says 3 but the
  // file stops at 161704, before point 3 begins at 161760, so two points are kept.
  const Case cases[] = {
      {"a coordinate changed",
       [](std::string& f) { putDouble(f, 1680 + 8, 7.5); },
       1,
       {{0, -0.0, -0.25}, {12.5, 7.5, -0.25}, {25, 0.1, 0.125}}},
      {"fewer points than the source gives",
       [](std::string& f) { putDouble(f, 800, 1); },
       1,
       {{0, -0.0, -0.25}}},
      {"points where the source gives none",
       [](std::string& f) {
         // Tendon 2 gets a count of 2, the x of its first point and the z of its second. The
         // coordinates left alone are zero bytes in the file, which gives {4, 0, 0} and {0, 0, 9}.
         putDouble(f, 80000 + 800, 2);
         putDouble(f, 80000 + 1600, 4);
         putDouble(f, 80000 + 1680 + 16, 9);
       },
       2,
       {{4, 0, 0}, {0, 0, 9}}},
      {"more points than the source gives",
       [](std::string& f) {
         // Point 3 would start at 1760, past the end of the file, so the string is grown before
         // the write. resize fills with zero bytes, and so the new point's y is +0.0, unlike the
         // -0.0 of the converted points before it.
         putDouble(f, 160000 + 800, 3);
         f.resize(160000 + 1760 + 24);
         putDouble(f, 160000 + 1760, 6);
       },
       3,
       {{1, -0.0, 0}, {2, -0.0, 0}, {6, 0, 0}}},
      {"the file ends inside a point",
       [](std::string& f) { putDouble(f, 160000 + 800, 3); },
       3,
       {{1, -0.0, 0}, {2, -0.0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedFolder converted(kSource);
    std::string bytes = readFileBytes(converted.file("prestress.dat"));
    c.apply(bytes);
    writeFileBytes(converted.file("prestress.dat"), bytes);
    const AuditResult result = audit(converted);
    EXPECT_EQ(result.status, kAuditDisagrees);
    // The case counts tendons from 1 as the source does, the vector from 0; at() throws if the
    // audit kept fewer tendons than expected.
    const std::vector<TendonPoint>& kept = result.project.tendons.at(c.tendon - 1).points;
    ASSERT_EQ(kept.size(), c.kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(bitsOf(kept[i].x), bitsOf(c.kept[i].x));
      EXPECT_EQ(bitsOf(kept[i].y), bitsOf(c.kept[i].y));
      EXPECT_EQ(bitsOf(kept[i].z), bitsOf(c.kept[i].z));
    }
  }
}

// The preview draws the points a conversion stores, to the bit: the same
// as the audit of the converted folder, for points without an X line, a
// tendon without points and a y of zero (stored as -0).
TEST(Inspect, APreviewKeepsThePointsTheConversionStores) {
  const std::string source = std::string(kSource) + "TDN[4].VGeo[3].X = 5\nTDN[4].VGeo[2].Y = 1\n";
  const ConvertedFolder converted(source);
  const AuditResult preview = auditFolder(converted.path(), kEnglish, true, true);
  const AuditResult audited = audit(converted);
  ASSERT_EQ(preview.project.tendons.size(), 4u);
  ASSERT_EQ(audited.project.tendons.size(), 4u);
  for (std::size_t t = 0; t < 4; ++t) {
    SCOPED_TRACE(t + 1);
    const std::vector<TendonPoint>& shown = preview.project.tendons[t].points;
    const std::vector<TendonPoint>& stored = audited.project.tendons[t].points;
    ASSERT_EQ(shown.size(), stored.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(bitsOf(shown[i].x), bitsOf(stored[i].x));
      EXPECT_EQ(bitsOf(shown[i].y), bitsOf(stored[i].y));
      EXPECT_EQ(bitsOf(shown[i].z), bitsOf(stored[i].z));
    }
  }
  // Tendon 4 has lines for points 2 and 3 only, yet three points are stored: the highest point
  // with an X sets the count, and the gaps below it are filled.
  EXPECT_EQ(audited.project.tendons[3].points.size(), 3u);
}

TEST(Inspect, AConstantOfTheLayoutThatDoesNotHoldIsDamageNotAMismatch) {
  // Slot 123 holds 9.0 in every block whatever the source says; changed in
  // both files alike, the files still agree with each other.
  const ConvertedFolder converted(kSource);
  for (const char* name : {"prestress.dat", "prestress2.dat"}) {
    std::string bytes = readFileBytes(converted.file(name));
    // 976 / 8 + 1 is slot 123, here in tendon 2's block.
    putDouble(bytes, 80000 + 976, 8);
    writeFileBytes(converted.file(name), bytes);
  }
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditDisagrees);
  // The constant does not depend on the source, so its change has to be counted as damage to the
  // files and not as a value that differs from the source.
  EXPECT_EQ(result.findings.count(FindingKind::kMismatch), 0u) << allFindings(result);
  EXPECT_GT(result.findings.count(FindingKind::kDamaged), 0u) << allFindings(result);
}

TEST(Inspect, NoByteTheLayoutLeavesZeroMayHoldAnythingElse) {
  // 123 written where the layout writes nothing (or zero), each alone: the
  // folder is no faithful conversion any more, and only that file is
  // blamed. Tendon 1 has three points, tendon 2 none, tendon 3 two.
  struct Place {
    const char* file;
    std::uint64_t offset;
  };
  // The places cover the kinds of gap. Bytes 800 and 904 hold the point count and tendon number in
  // prestress.dat but stay zero in prestress2.dat, as does the geometry from 1600 on. In
  // prestress.dat, 1600 + 24 lies between a point's z and the next point, 1600 + 3 * 80 is where
  // tendon 1's fourth point would begin, and 80000 is the start of block 2, which has no header
  // count as block 1 does.
  const Place places[] = {
      {"prestress2.dat", 800},  {"prestress2.dat", 856},      {"prestress2.dat", 904},
      {"prestress2.dat", 1600}, {"prestress2.dat", 5000},     {"prestress2.dat", 80000 + 1040},
      {"prestress.dat", 8},     {"prestress.dat", 808},       {"prestress.dat", 1088},
      {"prestress.dat", 1040},  {"prestress.dat", 1600 + 24}, {"prestress.dat", 1600 + 3 * 80},
      {"prestress.dat", 60000}, {"prestress.dat", 80000},     {"prestress.dat", 80000 + 1600},
      {"prestress.dat", 856},
  };
  for (const Place& place : places) {
    SCOPED_TRACE(std::string(place.file) + " at " + std::to_string(place.offset));
    const ConvertedFolder converted(kSource);
    std::string bytes = readFileBytes(converted.file(place.file));
    // putDouble checks no bounds, so the place must lie inside the file before it is written to.
    ASSERT_LT(place.offset + 8, bytes.size());
    putDouble(bytes, place.offset, 123);
    writeFileBytes(converted.file(place.file), bytes);
    const AuditResult result = audit(converted);
    EXPECT_EQ(result.status, kAuditDisagrees) << allFindings(result);
    for (const Finding& f : result.findings.kept()) {
      if (f.kind == FindingKind::kDamaged) {
        EXPECT_EQ(f.file, place.file) << f.text;
      }
    }
  }
  // Bytes after a name's end in its slot are zero too.
  const ConvertedFolder converted(kSource);
  // Both name tables get the same four bytes, at the slot for tendon 2, so the two copies still
  // match each other. Only the rule that the rest of a slot is zero can reveal the change.
  std::string names = readFileBytes(converted.file("TextRec.dat"));
  names.replace(20000 + 20 + 6, 4, "JUNK");
  names.replace(180000 + 20 + 6, 4, "JUNK");
  writeFileBytes(converted.file("TextRec.dat"), names);
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditDisagrees) << allFindings(result);
}

// Stray bytes counted and the first of them named, wherever they stand:
// alone, several in a run, between written slots, past the geometry.
TEST(Inspect, StrayBytesWhereTheLayoutLeavesZeroAreCountedFromTheFirst) {
  // Offsets in block 1 of prestress2.dat, ascending.
  const std::vector<std::size_t> cases[] = {{5001},
                                            {5001, 5003},
                                            {801, 60000, 79999},
                                            {1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609}};
  // The offsets avoid slot boundaries on purpose. 801 is the second byte of its slot, 79999 the
  // last byte of the block, 5001 and 5003 have an untouched byte between them, and 1601 to 1609
  // runs across from one slot to the next. Neither the count nor the first position may be rounded
  // to whole slots: the last case must say 9 bytes, the first at 1601.
  for (const std::vector<std::size_t>& offsets : cases) {
    const std::size_t first = offsets.front();
    SCOPED_TRACE(std::to_string(offsets.size()) + " from " + std::to_string(first));
    const ConvertedFolder converted(kSource);
    std::string bytes = readFileBytes(converted.file("prestress2.dat"));
    for (std::size_t at : offsets) bytes[at] = '\x01';
    writeFileBytes(converted.file("prestress2.dat"), bytes);
    const AuditResult result = audit(converted);
    std::vector<std::string> damaged;
    for (const Finding& f : result.findings.kept()) {
      if (f.kind == FindingKind::kDamaged) damaged.push_back(f.file + ": " + f.text);
    }
    // The whole list is compared, so however far apart the bytes stand they must come out as one
    // finding for the block.
    EXPECT_EQ(damaged,
              std::vector<std::string>{"prestress2.dat: " + std::to_string(offsets.size()) +
                                       " bytes of block 1 that the layout leaves zero are "
                                       "not, the first at byte " +
                                       std::to_string(first) + " of the block"});
  }
}

TEST(Inspect, ANameSlotChangedIsBlamedOnTheNameTableNotTheIntactScript) {
  const ConvertedFolder converted(kSource);
  std::string names = readFileBytes(converted.file("TextRec.dat"));
  names[20000 + 20] = 'Y';  // tendon 2's first name slot: "YT2"
  writeFileBytes(converted.file("TextRec.dat"), names);
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditDisagrees);
  // Findings of every kind are looked at here, not only damage: the script still has the right
  // name, so even a notice that points to it would mislead.
  for (const Finding& f : result.findings.kept()) {
    EXPECT_NE(f.file, "砼智能化钢束脚本.txt") << f.text;
  }
}

TEST(Inspect, AScriptFileOfAnySizeIsReadOnlyAsFarAsScriptsGo) {
  const ConvertedFolder converted(kSource);
  std::string script = readFileBytes(converted.file("砼智能化钢束脚本.txt"));
  // 5 << 20 is 5242880 bytes on one line, more than the 4194304 the audit reads, so the limit
  // falls inside that line. The audit must say that it stopped there, and its findings must not
  // quote the line, hence the bound of 1000 bytes on their text.
  script += std::string(5u << 20, 'x') + "\r\n";
  writeFileBytes(converted.file("砼智能化钢束脚本.txt"), script);
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditDisagrees);
  bool said = false;
  for (const Finding& f : result.findings.kept()) {
    said = said || f.text.find("only the first 4194304 are read") != std::string::npos;
    // No finding repeats a line of megabytes.
    EXPECT_LT(f.text.size(), 1000u);
  }
  EXPECT_TRUE(said) << allFindings(result);
}

// The three converted lines, 5000 short ones and a last one without CR LF make 5004. The total has
// to be exact although it is far above the number of tendons, and the extra lines must not bring a
// finding each: two findings are expected, in this order.
TEST(Inspect, ScriptLinesBeyondAnyProjectsTendonsAreStillCountedToTheLast) {
  const ConvertedFolder converted(kSource);
  std::string script = readFileBytes(converted.file("砼智能化钢束脚本.txt"));
  for (int i = 0; i < 5000; ++i) script += "x\r\n";
  writeFileBytes(converted.file("砼智能化钢束脚本.txt"), script + "tail");
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditDisagrees);
  std::vector<std::string> damaged;
  for (const Finding& f : result.findings.kept()) {
    if (f.kind == FindingKind::kDamaged) damaged.push_back(f.file + ": " + f.text);
  }
  EXPECT_EQ(damaged, (std::vector<std::string>{"砼智能化钢束脚本.txt: the last line has no CR LF",
                                               "砼智能化钢束脚本.txt: 5004 lines for 3 tendons"}))
      << allFindings(result);
}

TEST(Inspect, AValueThatIsNotWrittenIsNotSaidToBeWrittenAsInfinity) {
  // 1e400 is beyond a double's range and would be infinite if stored. But point 7 has no X line
  // and the tendon's last X belongs to point 2, so the line is lost and its value reaches no file.
  // The audit must report the loss without claiming that an infinity was written.
  const ConvertedFolder converted(std::string(kSource) + "TDN[3].VGeo[7].Y = 1e400\n");
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditLostLines) << allFindings(result);
  for (const Finding& f : result.findings.kept()) {
    EXPECT_EQ(f.text.find("written as inf"), std::string::npos) << f.text;
  }
}

// Without the source, the script's nS field is judged by what a conversion
// can write there: a 32-bit count in its plain decimal, nothing else.
TEST(Inspect, AnNSFieldNoConversionWritesIsDamageEvenWithoutTheSource) {
  struct Case {
    const char* strands;
    bool written;
  };
  // "+1", "-0" and "01" do have a number's value and are still refused, because the form of the
  // text counts and not just what it parses to. The two ends of the 32-bit range are accepted, and
  // the next number beyond either end is not.
  const Case cases[] = {
      {"0", true},           {"-1", true},           {"2147483647", true},
      {"-2147483648", true}, {"abc", false},         {"", false},
      {"1.5", false},        {"+1", false},          {"-0", false},
      {"01", false},         {"1x", false},          {"99999999999", false},
      {"2147483648", false}, {"-2147483649", false}, {" 1", false},
      {"1,5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strands);
    const ConvertedFolder converted(kSource);
    // With the source gone, the audit has only the output files to judge the field by.
    fs::remove(converted.file("model.dbs"));
    std::string script = readFileBytes(converted.file("砼智能化钢束脚本.txt"));
    // The search includes the CR LF so that it matches the end of the line, but only the nine
    // bytes before it are replaced, which keeps the line ending intact. For "1,5" the line gains a
    // comma, and the finding must still quote the whole remainder as one field.
    script.replace(script.find("2-T2,0,-1\r\n"), 9, std::string("2-T2,0,") + c.strands);
    writeFileBytes(converted.file("砼智能化钢束脚本.txt"), script);
    const AuditResult result = audit(converted);
    EXPECT_EQ(result.status, c.written ? kAuditAgrees : kAuditDisagrees) << allFindings(result);
    EXPECT_EQ(result.findings.count(FindingKind::kDamaged), c.written ? 0u : 1u)
        << allFindings(result);
    for (const Finding& f : result.findings.kept()) {
      if (f.kind != FindingKind::kDamaged) continue;
      EXPECT_EQ(f.file, "砼智能化钢束脚本.txt");
      EXPECT_EQ(f.tendon, 2);
      EXPECT_NE(f.text.find(std::string("line 2: nS \"") + c.strands + "\""), std::string::npos)
          << f.text;
    }
  }
}

// Without the source, the slots a conversion derives from others, and the
// counts it writes as doubles, still say whether a conversion wrote them:
// none of what one can write is taken for damage, the ends of every range
// among them.
TEST(Inspect, WithoutTheSourceEverySlotAConversionCanWriteAgrees) {
  // Tendons 1 to 3 are tensioned at both ends and have DL halved, while 4 and 5 have one end and
  // keep it. The extremes of both ranges therefore occur: DL -2147483648 is written as -1073741824
  // for tendon 1 and unchanged for tendon 4. Negative strand counts, a negative zero SK and very
  // small and very large SK values go through the derived force and area as well.
  const ConvertedFolder converted(
      "TDN[1].nW = 2147483647\nTDN[1].SK = 1395\nTDN[1].DL = -2147483648\nTDN[1].bLT = 1\n"
      "TDN[1].bRT = 1\nTDN[2].nW = -2147483648\nTDN[2].SK = -0\nTDN[2].DL = 2147483647\n"
      "TDN[2].bLT = 1\nTDN[2].bRT = 1\nTDN[3].DL = -1\nTDN[3].bLT = 1\nTDN[3].bRT = 1\n"
      "TDN[3].SK = 1e-300\nTDN[3].nW = 7\nTDN[4].DL = -2147483648\nTDN[4].bRT = 1\n"
      "TDN[4].SK = 1e300\nTDN[4].nW = -3\nTDN[5].bLT = 1\nTDN[5].DL = 2147483647\n"
      "TDN[5].SK = -1302.5\nTDN[5].nW = 2147483647\n"
      // Numbers beyond a double's range, written as infinities, and an
      // infinite SK times no strands, a NaN force.
      "TDN[6].SK = 1e400\nTDN[6].nW = 3\nTDN[6].MU = -1e999\nTDN[6].K = 1e400\nTDN[6].SR = 1e400\n"
      "TDN[7].SK = -1e400\nTDN[7].nW = 0\nTDN[7].VGeo[1].X = 1e999\nTDN[7].VGeo[1].Y = -1e999\n"
      "TDN[7].VGeo[1].Z = 1e400\n");
  fs::remove(converted.file("model.dbs"));
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditAgrees) << allFindings(result);
  EXPECT_EQ(result.findings.count(FindingKind::kDamaged), 0u) << allFindings(result);
}

// Writes one value into one slot, in both files or in prestress.dat alone, with the source
// removed. The audit then has to judge by what the other slots imply, by the values a conversion
// can produce and by the other copy, and must report one finding or none.
TEST(Inspect, WithoutTheSourceASlotNoConversionWritesIsDamage) {
  // Tendon 1: nW 12, SK 1339.2, both ends (mode 3, DL 7 halved to 3);
  // tendon 2: nW 9, left end (mode 1), DL 6; tendon 3: right end (mode 2).
  struct Case {
    int tendon;
    std::size_t offset;
    double value;
    bool bothFiles;
    const char* expected;  // "" where a conversion can write the value
  };
  // Computed in the conversion's order, so that nextafter gives the very next double above the
  // stored one. The case built on it shows that the check allows no tolerance and that the message
  // prints enough digits to tell the two neighbours apart.
  const double force = ((1339.2 * 139.0) * 12) / 1000.0;
  // For the halved DL of tendon 1, 1073741824 would need a source value of 2147483648, one above
  // the 32-bit maximum, whereas -1073741824 comes from -2147483648, which fits. Tendon 2 has one
  // end, so there 1073741824 is simply its own DL. An nW of 10 in one copy is a possible count,
  // but tendon 2's area of 0.001251 follows from 9 strands, and so prestress.dat is to blame.
  const Case cases[] = {
      {1, 984, 1339.25, true,
       "slot 124 (SK (second)): holds 1339.25 where the tendon's other slots give 1339.2"},
      {1, 816, 1, true, "slot 103 (force): holds 1 where the tendon's other slots give 2233.7856"},
      {1, 816, std::nextafter(force, 1e9), true,
       "slot 103 (force): holds 2233.7856000000006 where the tendon's other slots give 2233.7856"},
      {1, 872, 5, true, "slot 110 (area): holds 5 where the tendon's other slots give 0.001668"},
      {1, 848, 7, true, "slot 107 (tensioning mode): holds 7, which no conversion writes"},
      {1, 848, 0, true, "slot 107 (tensioning mode): holds 0, which no conversion writes"},
      {2, 944, 2.5, true, "slot 119 (nW): holds 2.5, which no conversion writes"},
      {2, 944, -0.0, true, "slot 119 (nW): holds -0, which no conversion writes"},
      {2, 944, 2147483648.0, true, "slot 119 (nW): holds 2147483648, which no conversion writes"},
      {3, 928, 1.5, true, "slot 117 (DL): holds 1.5, which no conversion writes"},
      // Halved for both ends: no 32-bit slip gives 2^30.
      {1, 928, 1073741824.0, true, "slot 117 (DL): holds 1073741824, which no conversion writes"},
      {1, 928, -1073741825.0, true, "slot 117 (DL): holds -1073741825, which no conversion writes"},
      {1, 928, -1073741824.0, true, ""},
      {2, 928, 1073741824.0, true, ""},
      {3, 848, 1, true, ""},
      // A source number beyond a double's range is an infinity; none is a NaN
      // (points stand in prestress.dat only).
      {1, 832, std::numeric_limits<double>::infinity(), true, ""},
      {1, 832, std::numeric_limits<double>::quiet_NaN(), true,
       "slot 105 (MU): not a finite number (nan)"},
      {1, 1600 + 8, std::numeric_limits<double>::infinity(), false, ""},
      {1, 1600 + 8, std::numeric_limits<double>::quiet_NaN(), false,
       "point 1: not a finite coordinate"},
      // One copy: the one no conversion writes is blamed.
      {2, 944, 2.5, false, "slot 119 (nW): prestress2.dat holds 9, prestress.dat 2.5"},
      // ... or the one the block's other slots do not follow from.
      {1, 920, 1340.2, false, "slot 116 (SK): prestress2.dat holds 1339.2, prestress.dat 1340.2"},
      {2, 944, 10, false, "slot 119 (nW): prestress2.dat holds 9, prestress.dat 10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tendon) + " at " + std::to_string(c.offset) + ": " + c.expected);
    const ConvertedFolder converted(kSource);
    fs::remove(converted.file("model.dbs"));
    for (const char* name : {"prestress.dat", "prestress2.dat"}) {
      // A change to one copy goes to prestress.dat, and a change to both is reported once under
      // that same name, which is why the checks below can expect prestress.dat throughout.
      if (!c.bothFiles && std::string(name) == "prestress2.dat") continue;
      std::string bytes = readFileBytes(converted.file(name));
      putDouble(bytes, 80000 * (c.tendon - 1) + c.offset, c.value);
      writeFileBytes(converted.file(name), bytes);
    }
    const AuditResult result = audit(converted);
    const bool written = std::string(c.expected).empty();
    EXPECT_EQ(result.status, written ? kAuditAgrees : kAuditDisagrees) << allFindings(result);
    EXPECT_EQ(result.findings.count(FindingKind::kDamaged), written ? 0u : 1u)
        << allFindings(result);
    for (const Finding& f : result.findings.kept()) {
      if (f.kind != FindingKind::kDamaged) continue;
      EXPECT_EQ(f.file, "prestress.dat");
      EXPECT_EQ(f.tendon, c.tendon);
      EXPECT_EQ(f.text, c.expected);
    }
  }
}

TEST(Inspect, AnEmptyTendonBetweenOthersIsAFaithfulConversion) {
  // Tendons 1 and 3 only: tendon 2 is written as an empty tendon, ",0,0".
  const ConvertedFolder converted("TDN[1].Name = \"A1\";\nTDN[3].Name = \"A3\";\nTDN[3].nS = 2\n");
  // The number before a name counts the tendons written with one and not their place in the
  // source, so tendon 3 becomes "2-A3". The empty tendon still takes a line, which keeps the
  // script's lines in step with the blocks of the other files.
  ASSERT_EQ(readFileBytes(converted.file("砼智能化钢束脚本.txt")),
            "1-A1,0,0\r\n,0,0\r\n2-A3,0,2\r\n");
  const AuditResult result = audit(converted);
  EXPECT_EQ(result.status, kAuditAgrees) << allFindings(result);
  ASSERT_EQ(result.findings.count(FindingKind::kNotice), 3u) << allFindings(result);
}

TEST(Inspect, EngineeringNoticesTellWhereTheBridgeDiffersInBothLanguages) {
  // Tendon 1 of 12 strands gives A of 1800 mm2; tendon 2 has its name.
  const std::string sound =
      "nW = 12\nSK = 1000\nMU = 0.17\nK = 0.0015\nbLT = 1\nVGeo[1].X = 0\nVGeo[2].X = 5\n";
  std::string source;
  for (int t = 1; t <= 2; ++t) {
    const std::string p = "TDN[" + std::to_string(t) + "].";
    source += p + "Name = \"N\";\n";
    std::size_t at = 0;
    // Cuts the shared text at its line ends and puts the tendon's prefix before each line, which
    // makes two tendons alike in everything, the name included.
    for (std::size_t end; (end = sound.find('\n', at)) != std::string::npos; at = end + 1) {
      source += p + sound.substr(at, end + 1 - at);
    }
  }
  source += "TDN[1].A = 0.0018\n";
  const ConvertedFolder converted(source);
  const AuditResult english = audit(converted);
  EXPECT_EQ(english.status, kAuditAgrees) << allFindings(english);
  // 12 strands of 139 mm2 make 1668 mm2 against the source's 1800. The missing 132 mm2 at an SK of
  // 1000 N/mm2 carry 132000 N, the 132 kN of the message.
  EXPECT_NE(allFindings(english).find("notice [model.dbs:0 t1] engineering: the source's A 0.0018 "
                                      "m2 is not the area written, 0.001668 "
                                      "m2 (nW strands of 139 mm2): the force written assumes 139 "
                                      "mm2 strands and differs by 132 kN"),
            std::string::npos)
      << allFindings(english);
  // The notice goes to the later tendon and refers back to the earlier one, so a pair with the
  // same name is expected under t2.
  EXPECT_NE(allFindings(english).find(
                "notice [model.dbs:0 t2] engineering: tendon 1 has the same name \"N\""),
            std::string::npos)
      << allFindings(english);
  const AuditResult chinese = auditFolder(converted.path(), kChinese, true);
  EXPECT_EQ(chinese.status, kAuditAgrees);
  EXPECT_NE(
      allFindings(chinese).find("工程提示：源文件的 A 为 0.0018 m2，与写入的面积 0.001668 m2"),
      std::string::npos)
      << allFindings(chinese);
  EXPECT_NE(allFindings(chinese).find("工程提示：与钢束 1 同名：“N”"), std::string::npos)
      << allFindings(chinese);
}

// The name table keeps 20 bytes: names apart only past them are alike in
// the bridge, and the notice names them as it holds them.
TEST(Inspect, NamesAlikeInTheNameTableAreTheSameName) {
  // Both names are 21 bytes long and differ only in the last, the first byte that no longer fits.
  const ConvertedFolder converted(
      "TDN[1].Name = \"ABCDEFGHIJKLMNOPQRST1\";\nTDN[1].VGeo[1].X = 0\nTDN[1].bLT = 1\n"
      "TDN[2].Name = \"ABCDEFGHIJKLMNOPQRST2\";\nTDN[2].VGeo[1].X = 0\nTDN[2].bLT = 1\n");
  const AuditResult result = audit(converted);
  EXPECT_NE(allFindings(result).find(
                "engineering: tendon 1 has the same name \"ABCDEFGHIJKLMNOPQRST\"\n"),
            std::string::npos)
      << allFindings(result);
}

// Chinese reports use Chinese punctuation, one bracket at a time.
TEST(Inspect, AChineseReportSpeaksChinesePunctuation) {
  const ConvertedFolder converted(std::string(kSource) + "TDN[1].Sk = 1\n");
  const Language chinese = kChinese;
  const AuditResult preview = auditFolder(converted.path(), chinese, false, true);
  const std::uint64_t notices = preview.findings.count(FindingKind::kNotice);
  ASSERT_GT(notices, 0u);
  // The number of notices is taken from the result, so the test holds the verdict and the report
  // to the same count without fixing what it is.
  EXPECT_EQ(auditVerdict(preview, chinese),
            "3 根钢束：转换 model.dbs 时将有 1 行源数据丢失（预览，未读取输出文件；" +
                std::to_string(notices) + " 条提示）");
  std::ostringstream report;
  printAuditReport(preview, chinese, report);
  EXPECT_NE(report.str().find("）：1\n  model.dbs 第 29 行（钢束 1）：键“Sk”"), std::string::npos)
      << report.str();
  EXPECT_NE(report.str().find("\n提示：" + std::to_string(notices) + "\n"), std::string::npos)
      << report.str();
}

// Why an output cannot be read: in English our words with the system's
// after them, in Chinese our own words alone.
TEST(Inspect, AnOutputThatCannotBeReadIsToldInTheReportsLanguage) {
  const ConvertedFolder converted(kSource);
  fs::remove(converted.file("TextRec.dat"));
  const AuditResult english = auditFolder(converted.path(), kEnglish, false);
  EXPECT_EQ(english.status, kAuditUnreadable);
  // rfind from position 0 can match only at the start of the text. The rest, inside the bracket,
  // is the system's own wording and differs between platforms, while the Chinese message is
  // compared whole because it holds none of that.
  EXPECT_EQ(
      english.error.rfind("cannot read TextRec.dat in " + converted.path() + ": missing (", 0), 0u)
      << english.error;
  const AuditResult chinese = auditFolder(converted.path(), kChinese, false);
  EXPECT_EQ(chinese.status, kAuditUnreadable);
  EXPECT_EQ(chinese.error, "无法读取 TextRec.dat（位于 " + converted.path() + "）：文件不存在");
}

// The first ASCII ':' or ',' on a line that holds a Chinese character, or
// an ASCII '(' after one or ')' before one, outside “quoted” material,
// with the text around it; "" when there is none. A formula's bracket
// beside a full-width mark is no fault.
std::string asciiMarkInChinese(const std::string& text) {
  // Covers ideographs only. Full-width punctuation lies outside this range, so a bracket that
  // stands next to such a mark is not counted as standing next to Chinese.
  const auto chinese = [](char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; };
  std::vector<char32_t> chars;
  // Runs parallel to chars and gives the byte at which each character begins, so that the excerpt
  // returned is never cut inside a character.
  std::vector<std::size_t> starts;
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The shift keeps the payload bits of the lead byte: 5 for two bytes, 4 for three, 3 for four.
    // The full-width colon EF BC 9A gives 0xF, then 0x3FC, then 0xFF1A, and so is never taken for
    // the ASCII colon.
    char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && at + k < text.size(); ++k)
      c = (c << 6) | (text[at + k] & 0x3F);
    chars.push_back(c);
    starts.push_back(at);
    at += length;
  }
  for (std::size_t line = 0; line < chars.size();) {
    std::size_t end = line;
    bool hasChinese = false;
    for (; end < chars.size() && chars[end] != '\n'; ++end)
      hasChinese = hasChinese || chinese(chars[end]);
    // Starts afresh on each line, so a quotation left open cannot hide faults on the lines after
    // it. An unmatched closing quote is ignored and does not push the depth below zero.
    int quoted = 0;
    for (std::size_t i = line; hasChinese && i < end; ++i) {
      if (chars[i] == 0x201C) ++quoted;
      if (chars[i] == 0x201D && quoted > 0) --quoted;
      if (quoted > 0) continue;
      // A drive's colon (C:\) belongs to a path.
      const bool drive = i + 1 < end && (chars[i + 1] == '\\' || chars[i + 1] == '/');
      // A comma counts wherever it stands, a colon only where no slash or backslash follows.
      const bool separator = (chars[i] == ':' && !drive) || chars[i] == ',';
      // Across blanks too: "两端张拉 (3)".
      std::size_t before = i, after = i + 1;
      while (before > line && chars[before - 1] == ' ') --before;
      while (after < end && chars[after] == ' ') ++after;
      const bool bracket = (chars[i] == '(' && before > line && chinese(chars[before - 1])) ||
                           (chars[i] == ')' && after < end && chinese(chars[after]));
      if (separator || bracket) {
        // The excerpt takes up to eight characters on either side of the mark and stays within its
        // line. Comparing i with line + 8 comes first because the indices are unsigned and i - 8
        // would wrap around near the start.
        const std::size_t from = i >= line + 8 ? starts[i - 8] : starts[line];
        const std::size_t to =
            i + 8 < end ? starts[i + 8] : (end < starts.size() ? starts[end] : text.size());
        return text.substr(from, to - from);
      }
    }
    line = end + 1;
  }
  return std::string();
}

// The words of a page, without its markup, style and script.
std::string pageWords(const std::string& page) {
  std::string words;
  for (std::size_t at = 0; at < page.size();) {
    for (const char* block : {"<style", "<script"}) {
      if (page.compare(at, std::strlen(block), block) == 0) {
        // block + 1 steps over the "<", which turns "<style" into "</style>". A block that is
        // never closed drops the rest of the page.
        const std::string end = std::string("</") + (block + 1) + ">";
        const std::size_t close = page.find(end, at);
        at = close == std::string::npos ? page.size() : close + end.size();
      }
    }
    // Skipping a block can lead straight to the end of the page, where there is no character left
    // to look at or copy.
    if (at >= page.size()) break;
    if (page[at] == '<') {
      const std::size_t close = page.find('>', at);
      at = close == std::string::npos ? page.size() : close + 1;
      words += '\n';
      continue;
    }
    words += page[at++];
  }
  return words;
}

// Every Chinese text the inspector gives for a folder with many kinds of
// findings (the console report, the verdicts, the page, the table's
// header) keeps to full-width marks.
TEST(Inspect, NoChineseTextOfTheInspectorHoldsAnAsciiMark) {
  // Collects as many kinds of finding as one source can give, among them keys in the wrong case,
  // repeated keys, a decimal comma, text in place of a number, tendon 0, numbers too large and too
  // small for a double, an overlong name and a line without a value. A message that no line here
  // provokes is not examined by this test, so a new kind of finding needs a line of its own.
  const std::string source =
      std::string(kSource) +
      "TDN[1].Sk = 1\nTDN[1].SK=5\nTDN[2].MU = 0,17\nTDN[2].K = abc\n"
      "TDN[2].VGeo[981].X = 1\nTDN[0].SK = 1\nTDN[3].VGeo[4].Y = 1\n"
      "TDN[1].VGeo[5].X = 1e999\nTDN[1].VGeo[6].X = 1e-999\nTDN[1].TubeType = 1\n"
      "TDN[3].XYZ = 1\nTDN[3].Name = \"AAAAAAAAAAAAAAAAAAAAAAAA\";\nTDN[1].A = 0.0018\n"
      "TDN[1].VGeo[7].X = 1\nTDN[1].VGeo[8].X = 0\nTDN[2].Name = \"T2\";\n"
      "TDN[6].Name = \"N1\";\nTDN[6].VGeo[1].X = 1\nTDN[1].Name\nTDN[1].VGeo[10].X = 30\n";
  const ConvertedFolder converted(source);
  // A second source in the folder, for the texts that deal with more than one.
  writeFileBytes(converted.folder.path() / "a.dbs", "TDN[1].SK = 1\n");
  std::string data = readFileBytes(converted.file("prestress.dat"));
  // One change per output file, to draw the damage texts as well: a stray byte in prestress.dat,
  // five bytes cut from the end of prestress2.dat, and a wrong number plus an unfinished last line
  // in the script.
  data[300] = '\x07';
  writeFileBytes(converted.file("prestress.dat"), data);
  const std::string attributes = readFileBytes(converted.file("prestress2.dat"));
  writeFileBytes(converted.file("prestress2.dat"), attributes.substr(0, attributes.size() - 5));
  std::string script = readFileBytes(converted.file("砼智能化钢束脚本.txt"));
  script.replace(0, 1, "9");
  writeFileBytes(converted.file("砼智能化钢束脚本.txt"), script + "tail");
  const Language chinese = kChinese;
  for (const bool preview : {true, false}) {
    const AuditResult result = auditFolder(converted.path(), chinese, true, preview);
    // Guards against an empty pass: with few findings there would be little text to scan and the
    // checks below would succeed for nothing. Damage is required only without the preview, as the
    // preview does not read the output files.
    ASSERT_GT(result.findings.count(FindingKind::kNotice), 10u) << allFindings(result);
    if (!preview) {
      ASSERT_GT(result.findings.count(FindingKind::kDamaged), 2u) << allFindings(result);
    }
    std::ostringstream report, page, table;
    printAuditReport(result, chinese, report);
    writeHtmlReport(result, converted.path(), "2026-12-31 23:00", chinese, page);
    writeTendonCsv(result.project, chinese, table);
    // Only the header is the inspector's own wording; the rows below hold data. The commas between
    // cells belong to the CSV format and would be flagged as faults, so they are replaced before
    // the scan.
    std::string header = table.str().substr(0, table.str().find('\n'));
    std::replace(header.begin(), header.end(), ',', '\n');  // one cell a line
    EXPECT_EQ(asciiMarkInChinese(report.str()), "") << report.str();
    EXPECT_EQ(asciiMarkInChinese(pageWords(page.str())), "");
    EXPECT_EQ(asciiMarkInChinese(header), "") << header;
  }
  // The names of sources in other letters are listed the Chinese way too.
  ScopedTempDir otherCase{false};
  writeFileBytes(otherCase.path() / "a.DBS", "TDN[1].SK = 1\n");
  writeFileBytes(otherCase.path() / "b.Dbs", "TDN[1].SK = 1\n");
  const AuditResult none = auditFolder(otherCase.path().string(), chinese, false, true);
  EXPECT_NE(none.error.find("a.DBS、b.Dbs"), std::string::npos) << none.error;
  EXPECT_EQ(asciiMarkInChinese(none.error), "") << none.error;
}

// A folder typed with a character the code page lacks is to be renamed,
// and, where the system says which character it is, the text names it
// (Windows keeps it after a zero byte).
TEST(Inspect, AFolderWithACharacterTheCodePageLacksIsToBeRenamed) {
  const ConvertedFolder converted(kSource);
  // The zero byte is built as a string of length 1 because a literal containing it would end there
  // when appended. The two bytes after it are the UTF-8 form of U+00DF, the character the message
  // has to name.
  const std::string typed = converted.path() + std::string(1, '\0') + "\xC3\x9F";
  const AuditResult result = auditFolder(typed, kChinese, true);
  EXPECT_EQ(result.status, kAuditUnreadable);
  // The preferred separator serves as the test for Windows at run time. Elsewhere the message has
  // the same words without the character.
  const bool named = fs::path::preferred_separator == '\\';
  EXPECT_NE(result.error.find(std::string("的路径中有系统代码页无法表示的字符") +
                              (named ? "“ß”（U+00DF）" : "") + "：请把该文件夹改名，去掉这个字符"),
            std::string::npos)
      << result.error;
}

// Built for Windows too, so that under Wine its names and separators are
// the system's: a report is written, and one named as a file of the folder
// (standing there or not) is refused with nothing written over.
TEST(Reports, AReportIsWrittenAndOneNamedAsAFileOfTheFolderIsRefused) {
  // On Windows these are two different separators, and both must lead to the same refusal.
  // Elsewhere both are "/" and the cases simply run twice.
  const std::string separators[] = {
      std::string(1, static_cast<char>(fs::path::preferred_separator)), "/"};
  // Windows takes a file's name in any letters; elsewhere textrec.DAT is a
  // file of its own (a .dbs file in any letters is refused everywhere).
  std::vector<std::string> names = {"TextRec.dat", "prestress.dat", "model.dbs", "OTHER.DBS"};
  if (fs::path::preferred_separator == '\\') names.push_back("textrec.DAT");
  for (const bool standing : {true, false}) {
    for (const std::string& separator : separators) {
      for (const std::string& name : names) {
        SCOPED_TRACE(name + (standing ? " standing" : " missing") + ", separator " + separator);
        const ConvertedFolder converted(kSource);
        if (!standing) fs::remove(converted.file("TextRec.dat"));
        const std::string before = standing ? readFileBytes(converted.file("TextRec.dat")) : "";
        // Lies apart from the converted folder, so the report sent there is legitimate and has to
        // be written even though the other one is refused.
        ScopedTempDir elsewhere;
        const std::string csv = (elsewhere.path() / "tendons.csv").string();
        const std::string refused = converted.path() + separator + name;
        std::vector<Report> reports;
        reports.emplace_back(csv, [](std::ostream& out) { out << "a,b\r\n1,2\r\n"; });
        reports.emplace_back(refused, [](std::ostream& out) { out << "not a name table"; });
        // Asked of the file system beforehand and not assumed: where letter case is ignored,
        // textrec.DAT exists as soon as TextRec.dat does, while OTHER.DBS never stood there. The
        // same question at the end shows that the refusal neither created nor removed the file.
        const bool nameStood = fs::exists(converted.folder.path() / name);
        std::ostringstream output, errors;
        ReportFiles files(std::move(reports));
        files.open(converted.path(), kEnglish, errors);
        // One refused report makes the whole call return false, but it does not stop the others.
        // The good report is announced on the output stream and the refusal goes to the error
        // stream.
        EXPECT_FALSE(files.write(kEnglish, false, output, errors));
        EXPECT_EQ(readFileBytes(csv), "a,b\r\n1,2\r\n");
        EXPECT_EQ(output.str(), "written: " + csv + "\n");
        EXPECT_EQ(errors.str().rfind("cannot write " + refused + ": ", 0), 0u) << errors.str();
        // When TextRec.dat was removed beforehand it must still be missing, so an attempt that
        // created an empty file and then gave up would fail here.
        EXPECT_EQ(fs::exists(converted.file("TextRec.dat")), standing);
        if (standing) {
          EXPECT_EQ(readFileBytes(converted.file("TextRec.dat")), before);
        }
        EXPECT_EQ(readFileBytes(converted.file("model.dbs")), kSource);
        EXPECT_EQ(fs::exists(converted.folder.path() / name), nameStood);
      }
    }
  }
}

}  // namespace
