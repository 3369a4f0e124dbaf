/*
 * Runs exportTendons in scratch folders and compares the bytes it leaves on disk with those that
 * the expected* helpers build from the same TendonTable. The output names are relative paths, so a
 * test makes its ScopedTempDir before it touches a file. The first tests cover layout and size,
 * the middle ones reruns and the number of writer threads, and the last ones refusals, where
 * nothing may be written and what stood in the folder must stay as it was. The name table needs
 * extra care throughout: it is updated in place, so its expected bytes depend on what it held
 * before.
 */
#include "writer/export_driver.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/expected_outputs.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kAttributeData = "prestress2.dat";
const fs::path kData = "prestress.dat";
const fs::path kNames = "TextRec.dat";
// The name goes through u8path because its bytes are UTF-8; a plain path constructor on Windows
// would read them in the active code page.
const fs::path kScript = fs::u8path(kOutputFileNames[kScriptFile]);
// The Windows build runs these tests too, under Wine, which has no POSIX
// permissions and makes no links.
constexpr bool kOnWindows = fs::path::preferred_separator == '\\';

// Builds a record whose fields mostly follow from the sequence number, so that a tendon written
// into another's block or slot changes the bytes. Sequence 2 gives nW 7, nS 14 and bLT false;
// sequence 1 gives nW 6, nS 7 and bLT true. With zero points the list stays empty and pointCount
// is 0.
TendonRecord tendon(const std::string& name, int sequence, int points) {
  TendonRecord r;
  r.Name = name;
  r.numberedName = std::to_string(sequence) + "-" + name;
  r.nW = 5 + sequence;
  r.nS = 7 * sequence;
  r.DL = 6;
  r.SK = 1339.2 + sequence;
  r.MU = 0.25;
  r.K = 0.0015;
  r.bLT = sequence % 2 == 1;
  r.bRT = true;
  r.SR = 3.5;
  r.pointCount = points;
  for (int i = 0; i < points; ++i) {
    // The second value is zero at every third point and negative elsewhere: point 2 is (3.0, -1.5,
    // 102.0) and point 3 is (4.5, 0.0, 103.0).
    r.points.push_back({1.5 * i, i % 3 == 0 ? 0.0 : -0.75 * i, 100.0 + i});
  }
  return r;
}

// The seed is fixed, so each call yields the same sequence, a shorter result being the start of a
// longer one. Expected bytes can therefore be made again at will, and a failure repeats.
std::string randomBytes(std::size_t size) {
  std::mt19937 random(7);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

// namesBefore is what the name table held before the export, empty if there was none. The other
// three files are rebuilt from the table alone and need no such argument.
void expectAllOutputs(const TendonTable& table, const std::string& namesBefore) {
  EXPECT_EQ(readFileBytes(kAttributeData), expectedTendonDataFile(table, false));
  EXPECT_EQ(readFileBytes(kData), expectedTendonDataFile(table, true));
  EXPECT_EQ(readFileBytes(kNames), expectedNameTable(table, namesBefore));
  EXPECT_EQ(readFileBytes(kScript), expectedScriptFile(table));
}

TEST(ExportDriver, EmptyTableWritesOnlyTheCount) {
  ScopedTempDir folder(true);
  const ExportResult result = exportTendons(TendonTable{});
  EXPECT_FALSE(anyOutputFailed(result));
  // The count is stored as an eight-byte double, and 0.0 is eight zero bytes.
  EXPECT_EQ(readFileBytes(kAttributeData), std::string(8, '\0'));
  EXPECT_EQ(readFileBytes(kData), std::string(8, '\0'));
  EXPECT_EQ(readFileBytes(kScript), "");
  EXPECT_EQ(readFileBytes(kNames), "");

  // An existing name table must come through an export of no tendons untouched, neither extended
  // to its usual size nor cut.
  const std::string names = randomBytes(1000);
  writeFileBytes(kNames, names);
  exportTendons(TendonTable{});
  EXPECT_EQ(readFileBytes(kNames), names);
}

TEST(ExportDriver, WritesEveryTendonIntoAllFourFiles) {
  ScopedTempDir folder(true);
  // The default record in the middle checks that a tendon with nothing set still takes its place
  // in each file. The last name holds bytes that are not valid UTF-8, so names have to pass
  // through as raw bytes.
  const TendonTable table = {tendon("N1", 1, 3), TendonRecord{},
                             tendon("\xB8\xD6\xCA\xF8-01", 3, 40)};
  EXPECT_FALSE(anyOutputFailed(exportTendons(table)));
  expectAllOutputs(table, "");
  // These bytes are 3.0 as a little-endian double, the number of tendons. The explicit length is
  // needed because the literal begins with zero bytes, at which a plain conversion would stop.
  EXPECT_EQ(readFileBytes(kData).substr(0, 8), std::string("\0\0\0\0\0\0\x08\x40", 8));
  // Name slots are 20 bytes long, and 180060 is 20 * (9000 + 3): the file ends with the slot of
  // the third tendon.
  EXPECT_EQ(fs::file_size(kNames), 180060u);
}

TEST(ExportDriver, OnlyTheLastTendonDecidesTheFileSizes) {
  ScopedTempDir folder(true);
  exportTendons({tendon("A", 1, 700), tendon("B", 2, 10)});
  // The first tendon takes a full 80000-byte block however many points it has. The last block ends
  // after its own points: 80000 + 1544 + 10 * 80 = 82344. The attribute file holds no points and
  // ends at 81104.
  EXPECT_EQ(fs::file_size(kData), 82344u);
  EXPECT_EQ(fs::file_size(kAttributeData), 81104u);
  // With no points in the last tendon the data file ends where the attribute file does, so the
  // rerun must also shed the longer tail of the run before.
  exportTendons({tendon("A", 1, 700), tendon("B", 2, 0)});
  EXPECT_EQ(fs::file_size(kData), 81104u);
}

TEST(ExportDriver, NameTableIsUpdatedInPlace) {
  ScopedTempDir folder(true);
  // Two tendons need only 180040 bytes, so the table is longer than the export requires; the size
  // check below fails if the file is cut to fit.
  const std::string before = randomBytes(250000);
  writeFileBytes(kNames, before);
  const TendonTable two = {tendon("first", 1, 1), tendon("second", 2, 1)};
  exportTendons(two);
  const std::string after = readFileBytes(kNames);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after, expectedNameTable(two, before));

  // A later, smaller conversion keeps the names of the tendons beyond it.
  const TendonTable five = {tendon("a", 1, 0), tendon("b", 2, 0), tendon("c", 3, 0),
                            tendon("d", 4, 0), tendon("e", 5, 0)};
  const TendonTable three = {tendon("x", 1, 0), tendon("y", 2, 0), tendon("z", 3, 0)};
  // Without this the five names would go into the random table from above instead of a new one.
  fs::remove(kNames);
  exportTendons(five);
  const std::string afterFive = readFileBytes(kNames);
  exportTendons(three);
  EXPECT_EQ(readFileBytes(kNames), expectedNameTable(three, afterFive));
  // The first tendon's slot is number 1000, so the fifth has 1004. Three tendons reach only slot
  // 1002, and "e" must survive.
  EXPECT_EQ(readFileBytes(kNames).substr(20 * 1004, 20), expectedNameSlot("e"));
}

TEST(ExportDriver, AScriptOfManyPiecesIsWrittenWhole) {
  // 999 tendons with long names: the script lines go out in several pieces.
  ScopedTempDir folder(true);
  TendonTable table;
  for (int n = 1; n <= 999; ++n) {
    table.push_back(tendon("N" + std::to_string(n) + std::string(140, 'x'), n, 0));
  }
  // Guards the premise of the test: 999 lines of over 140 bytes pass 131072 bytes, twice 64 KB.
  // Shorter names could let the script fit in fewer pieces and the test would pass without testing
  // them.
  ASSERT_GT(expectedScriptFile(table).size(), 2u * (1u << 16));
  EXPECT_FALSE(anyOutputFailed(exportTendons(table)));
  EXPECT_EQ(readFileBytes(kScript), expectedScriptFile(table));
}

// The blocks are written in runs of tendons, one a thread, and blocks whose
// extents lie closer than a disk block in one write: the bytes are those of
// one thread and one write a block whatever the count, a run boundary
// falling anywhere (on a tendon of no points, on one that fills its block,
// between two runs of one tendon each), and a gap written after a longer
// tendon's points stood in its place.
TEST(ExportDriver, TheNumberOfBlockWritersChangesNoByte) {
  ScopedTempDir folder(true);
  TendonTable shortTendons;
  for (int n = 1; n <= 150; ++n) {
    // The point counts run from 0 to 36 and every eleventh record is a default one, so that as the
    // number of writers changes, run boundaries meet tendons of many sizes.
    const TendonRecord t = tendon("T" + std::to_string(n), n, n % 37);
    shortTendons.push_back(n % 11 == 0 ? TendonRecord{} : t);
  }
  shortTendons[74] = tendon("full", 75, kMaxTendonPoints);
  // Gaps to the next block's extent: 800 bytes after a full block, 4080
  // after 939 points, 4160 (written apart) after 938.
  TendonTable longTendons;
  // A block's points end at 1544 + 80 * points and the next block's extent begins at 80744, so 939
  // points leave 80744 - 76664 = 4080 bytes and 938 leave 4160, one on each side of 4096.
  const int points[] = {980, 970, 939, 980, 938, 980, 0, 980, 950};
  for (int n = 1; n <= 40; ++n) {
    // The first twelve are full blocks; from the thirteenth on the sizes cycle, starting at
    // points[4], which is 938.
    longTendons.push_back(tendon("L" + std::to_string(n), n, n <= 12 ? 980 : points[n % 9]));
  }
  for (const TendonTable& table : {shortTendons, longTendons}) {
    const std::string attributeData = expectedTendonDataFile(table, false);
    const std::string data = expectedTendonDataFile(table, true);
    for (unsigned writers = 1; writers <= 24; ++writers) {
      SCOPED_TRACE(std::to_string(table.size()) + " tendons, " + std::to_string(writers) +
                   " writers");
      ASSERT_FALSE(anyOutputFailed(exportTendons(table, SourceFiles(), writers)));
      // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on a mismatch, and
      // the long table's files run to megabytes.
      EXPECT_TRUE(readFileBytes(kAttributeData) == attributeData);
      EXPECT_TRUE(readFileBytes(kData) == data);
      EXPECT_EQ(readFileBytes(kScript), expectedScriptFile(table));
    }
  }
  // More writers than tendons: one a tendon.
  const TendonTable three = {tendon("a", 1, 2), TendonRecord{}, tendon("c", 3, 1)};
  ASSERT_FALSE(anyOutputFailed(exportTendons(three, SourceFiles(), 24)));
  EXPECT_TRUE(readFileBytes(kData) == expectedTendonDataFile(three, true));
}

TEST(ExportDriver, ARerunReplacesTheDataAndScriptFiles) {
  ScopedTempDir folder(true);
  exportTendons({tendon("A", 1, 5), tendon("B", 2, 5), tendon("C", 3, 5)});
  const TendonTable one = {tendon("D", 1, 2)};
  // One tendon after three: bytes left over from the longer files would show in the comparisons.
  // The name table is not compared here, since it rightly keeps the slots of B and C.
  exportTendons(one);
  EXPECT_EQ(readFileBytes(kAttributeData), expectedTendonDataFile(one, false));
  EXPECT_EQ(readFileBytes(kData), expectedTendonDataFile(one, true));
  EXPECT_EQ(readFileBytes(kScript), expectedScriptFile(one));
}

// The names in the folder, in byte order.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().u8string());
  // directory_iterator gives entries in no specified order, so both this list and outputNames are
  // sorted before they are compared.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> outputNames() {
  std::vector<std::string> names(std::begin(kOutputFileNames), std::end(kOutputFileNames));
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ExportDriver, AReplacedOutputKeepsItsPermissionsAndNothingIsLeftBeside) {
  ScopedTempDir folder(true);
  writeFileBytes(kData, "older");
  // The two files get different modes, neither likely to be what a newly created file has, so a
  // replacement that does not take over the old mode is noticed.
  fs::permissions(kData, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  writeFileBytes(kScript, "older script\r\n");
  fs::permissions(kScript, fs::perms::owner_all);
  const TendonTable table = {tendon("A", 1, 4)};
  EXPECT_FALSE(anyOutputFailed(exportTendons(table)));
  expectAllOutputs(table, "");
  if (!kOnWindows) {
    EXPECT_EQ(fs::status(kData).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(fs::status(kScript).permissions(), fs::perms::owner_all);
  }
  // Equality of the whole listing catches a leftover replacement file as well as a missing output.
  EXPECT_EQ(namesIn(folder.path()), outputNames());
}

TEST(ExportDriver, WhatARunCutShortLeftBesideTheOutputsIsRemoved) {
  const TendonTable table = {tendon("A", 1, 4), tendon("B", 2, 2)};
  for (int f = 0; f < kOutputFileCount; ++f) {
    // An output with no replacement name has no leftover to plant.
    if (kOutputReplacementNames[f] == nullptr) continue;
    SCOPED_TRACE(kOutputReplacementNames[f]);
    ScopedTempDir folder(true);
    const fs::path left = fs::u8path(kOutputReplacementNames[f]);
    // A file half written, and a link (never followed) to a file outside.
    writeFileBytes(left, "half written");
    EXPECT_FALSE(anyOutputFailed(exportTendons(table)));
    expectAllOutputs(table, "");
    EXPECT_EQ(namesIn(folder.path()), outputNames());
    if (!kOnWindows) {
      const ScopedTempDir outside;
      writeFileBytes(outside.path() / "victim", "victim's bytes");
      fs::create_symlink(outside.path() / "victim", left);
      EXPECT_FALSE(anyOutputFailed(exportTendons(table)));
      EXPECT_EQ(namesIn(folder.path()), outputNames());
      // Had the export opened the link and written through it, these bytes would have been
      // overwritten.
      EXPECT_EQ(readFileBytes(outside.path() / "victim"), "victim's bytes");
    }

    // A folder there stays, and nothing is written.
    const std::string before = readFileBytes(fs::u8path(kOutputFileNames[f]));
    fs::create_directory(left);
    // A different table is exported here, so any output that was touched would no longer match the
    // earlier one.
    const ExportResult refused = exportTendons({tendon("C", 1, 1)});
    EXPECT_TRUE(refused.nothingWritten);
    EXPECT_TRUE(refused.failed[f]);
    EXPECT_TRUE(fs::is_directory(left));
    expectAllOutputs(table, "");
  }
}

TEST(ExportDriver, AnOutputThatIsAnotherNameOfASourceOrOutputIsNeverWritten) {
  struct LinkCase {
    const char* what;
    fs::path output;
    fs::path linkedTo;
    // Indexes of the outputs expected to be refused. When two outputs are the same file, both are
    // listed, as neither can be written without harming the other.
    std::vector<int> failed;
    OutputProblem problem;
  };
  const LinkCase cases[] = {
      {"the source", kAttributeData, "model.dbs", {kAttributeDataFile}, OutputProblem::kIsSource},
      {"the source as the name table",
       kNames,
       "model.dbs",
       {kNameTableFile},
       OutputProblem::kIsSource},
      {"another source", kScript, "a.dbs", {kScriptFile}, OutputProblem::kIsOtherSource},
      {"another output",
       kAttributeData,
       kData,
       {kAttributeDataFile, kTendonDataFile},
       OutputProblem::kIsOtherOutput},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedTempDir folder(true);
    writeFileBytes("model.dbs", "TDN[1].nS = 2\n");
    writeFileBytes("a.dbs", "TDN[1].nS = 3\n");
    writeFileBytes(kData, "older data");
    // A hard link gives the same file a second name, so comparing paths would not reveal the
    // clash. The files it may point to have to exist by now, which is why they are written first.
    fs::create_hard_link(c.linkedTo, c.output);
    PlatformFile source = openForReading("model.dbs");
    // The main source is passed with the identity taken from its open handle, the other source by
    // path alone; the cases cover a clash with either.
    const ExportResult result =
        exportTendons({tendon("A", 1, 4)}, {identityOf(source), "model.dbs", {"a.dbs"}});
    EXPECT_TRUE(result.nothingWritten);
    for (int f = 0; f < kOutputFileCount; ++f) {
      const bool failed = std::find(c.failed.begin(), c.failed.end(), f) != c.failed.end();
      EXPECT_EQ(result.failed[f], failed) << kOutputFileNames[f];
      if (failed) {
        EXPECT_EQ(result.problem[f], c.problem) << kOutputFileNames[f];
      }
    }
    EXPECT_EQ(readFileBytes("model.dbs"), "TDN[1].nS = 2\n");
    EXPECT_EQ(readFileBytes("a.dbs"), "TDN[1].nS = 3\n");
    EXPECT_EQ(readFileBytes(kData), "older data");
    // The script may exist only where the case itself made it as a link; otherwise a refused
    // export must not have created it.
    EXPECT_FALSE(fs::exists(kScript) && c.output != kScript);
  }
}

// What stands in each output's place before an export.
struct FolderBefore {
  const char* what;
  OutputBefore outputs[kOutputFileCount];
};

// The exists flag separates an empty file from none: in the last case the first output must still
// be there, empty, after a refused export, while the second must not appear.
const FolderBefore kFoldersBefore[] = {
    {"no outputs yet", {}},
    {"older outputs",
     {{true, randomBytes(90000)},
      {true, randomBytes(1000)},
      {true, randomBytes(250000)},
      {true, "older script\r\n"}}},
    {"some outputs", {{true, ""}, {false, ""}, {false, ""}, {true, "older script\r\n"}}},
};

TEST(ExportDriver, AnOutputThatCannotBeOpenedLeavesEveryOutputAsItWas) {
  const TendonTable table = {tendon("A", 1, 4), tendon("B", 2, 2)};
  for (const FolderBefore& start : kFoldersBefore) {
    for (int blocked = 0; blocked < kOutputFileCount; ++blocked) {
      SCOPED_TRACE(std::string(start.what) + ", a folder in place of " + kOutputFileNames[blocked]);
      ScopedTempDir folder(true);
      const fs::path blockedPath = fs::u8path(kOutputFileNames[blocked]);
      for (int f = 0; f < kOutputFileCount; ++f) {
        if (f != blocked && start.outputs[f].exists) {
          writeFileBytes(fs::u8path(kOutputFileNames[f]), start.outputs[f].bytes);
        }
      }
      // A directory cannot be opened as a file for writing, whatever the user's rights, so this
      // blocks the output even when the tests run as root.
      fs::create_directory(blockedPath);
      const ExportResult result = exportTendons(table);
      EXPECT_TRUE(result.nothingWritten);
      for (int f = 0; f < kOutputFileCount; ++f) {
        EXPECT_EQ(result.failed[f], f == blocked) << kOutputFileNames[f];
      }
      EXPECT_TRUE(fs::is_directory(blockedPath));
      EXPECT_TRUE(fs::is_empty(blockedPath));
      for (int f = 0; f < kOutputFileCount; ++f) {
        if (f == blocked) continue;
        const fs::path path = fs::u8path(kOutputFileNames[f]);
        // Existence is checked before content, so an output that the refused export created and
        // left behind is caught too.
        ASSERT_EQ(fs::exists(path), start.outputs[f].exists) << kOutputFileNames[f];
        if (start.outputs[f].exists) {
          EXPECT_EQ(readFileBytes(path), start.outputs[f].bytes) << kOutputFileNames[f];
        }
      }

      // Once the way is clear, the same folder converts in full.
      fs::remove(blockedPath);
      const ExportResult cleared = exportTendons(table);
      EXPECT_FALSE(cleared.nothingWritten);
      EXPECT_FALSE(anyOutputFailed(cleared));
      for (int f = 0; f < kOutputFileCount; ++f) {
        // The blocked output had a folder in its place and no earlier bytes, so it counts as
        // absent; the others start from what the refused export left alone. This matters for the
        // name table, whose result depends on its earlier content.
        const OutputBefore before = f == blocked ? OutputBefore{} : start.outputs[f];
        EXPECT_EQ(readFileBytes(fs::u8path(kOutputFileNames[f])),
                  expectedOutputAfterExport(f, table, before, false)->bytes())
            << kOutputFileNames[f];
      }
    }
  }
}

}  // namespace
