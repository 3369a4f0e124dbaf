// Failing disks, locked files and huge input, end to end: each case checks
// the message the user gets and that nothing else was lost.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "format/output_files.h"
#include "tests/expected_outputs.h"
#include "tests/program_run.h"

#include <sys/mount.h>

namespace {

// The heading comes once, then one name per line in the order given. Pass the indexes in rising
// order, as the program reports them.
std::string failureReport(const std::vector<int>& failed) {
  std::string report = kWriteFailed;
  for (int index : failed) report += std::string(kOutputs[index]) + "\n";
  return report;
}

class Faults : public ProgramRun {
 protected:
  // The output up to and including the path found, with no closing prompt, so that a test can
  // append the failure report it expects.
  std::string converting(const fs::path& folder) const {
    return kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n";
  }
};

TEST_F(Faults, AnOutputHeldReadOnlyIsReportedAndNothingIsWritten) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user for whom a file can be read-only (not under Wine)";
  }
  // The others: two from an earlier conversion, two not there yet.
  const std::string older[4] = {"older prestress2.dat", "", "", "older script\r\n"};
  for (int locked = 0; locked < 4; ++locked) {
    SCOPED_TRACE(kOutputs[locked]);
    const fs::path folder = makeProject("locked" + std::to_string(locked));
    for (int other = 0; other < 4; ++other) {
      if (other != locked && !older[other].empty()) {
        // Writable for the unprivileged run, so that only the locked file
        // is refused.
        writeFileBytes(folder / fs::u8path(kOutputs[other]), older[other]);
        fs::permissions(folder / fs::u8path(kOutputs[other]), fs::perms::all);
      }
    }
    const fs::path lockedFile = folder / fs::u8path(kOutputs[locked]);
    writeFileBytes(lockedFile, "held by another program");
    fs::permissions(lockedFile,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const RunResult result = run(folderText(folder) + "\n", {true, 0});
    EXPECT_EQ(result.output, shown(converting(folder) + failureReport({locked}) + kPrompt));
    // No guess that another program holds it: the cause, for the file named.
    EXPECT_EQ(result.errors, "没有写入任何文件，文件夹“" + folderText(folder) +
                                 "”中的输出文件都保持原样：\n  " + kOutputs[locked] +
                                 "：没有访问权限\n");
    EXPECT_EQ(readFileBytes(lockedFile), "held by another program");
    for (int other = 0; other < 4; ++other) {
      if (other == locked) continue;
      const fs::path path = folder / fs::u8path(kOutputs[other]);
      if (older[other].empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << kOutputs[other];
      } else {
        EXPECT_EQ(readFileBytes(path), older[other]) << kOutputs[other];
      }
    }
  }
}

TEST_F(Faults, AnOutputThatCannotBeReplacedPutsBackThoseReplacedBeforeIt) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user who may write a file but not replace it (not under Wine)";
  }
  // A shared folder where only a file's owner may replace it: the script is
  // another user's, the data file the engineer's own, prestress2.dat new.
  const fs::path folder = makeProject("shared");
  writeFileBytes(folder / "prestress.dat", "the engineer's own");
  writeFileBytes(folder / "TextRec.dat", std::string(4096, 'n'));
  writeFileBytes(folder / fs::u8path(kOutputs[3]), "another user's script\r\n");
  for (const char* name : {"prestress.dat", "TextRec.dat", kOutputs[3]}) {
    fs::permissions(folder / fs::u8path(name), fs::perms::all);
  }
  ASSERT_EQ(::chown((folder / "prestress.dat").c_str(), 65534, 65534), 0);
  fs::permissions(folder, fs::perms::all | fs::perms::sticky_bit);
  const auto before = snapshot(folder);
  const RunResult result = run(folderText(folder) + "\n", {true, 0});
  EXPECT_EQ(result.output, shown(converting(folder) + failureReport({3}) + kPrompt));
  EXPECT_EQ(result.errors,
            "没有替换任何输出文件，文件夹“" + folderText(folder) +
                "”中之前的转换结果保持原样（本次写出的文件已删除）：\n  " + kOutputs[3] +
                "：已写好，但无法替换原来的文件（没有访问权限）：它仍是之前的转换结果\n");
  EXPECT_EQ(snapshot(folder), before);
}

TEST_F(Faults, FilesThatCannotGrowAreReportedAndTheEarlierConversionKept) {
  if (onWindows()) GTEST_SKIP() << "file size limits are a POSIX matter";
  // The sample's data files are about 161 KB and its name table 180 KB; a
  // fourth tendon makes the data files 241 KB and the name table 20 bytes
  // longer. Every output is still written as far as it can be, so that each
  // one that fails is named, and then none is put in place.
  struct LimitCase {
    bool converted;
    std::uint64_t limit;
    std::vector<int> failed;
  };
  const LimitCase cases[] = {{false, 170000, {2}},
                             {false, 4096, {0, 1, 2}},
                             {true, 200000, {0, 1}},
                             {true, 180070, {0, 1, 2}}};
  int n = 0;
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.limit);
    const fs::path folder = makeProject("limited" + std::to_string(n++));
    if (c.converted) {
      run(folderText(folder) + "\n");
      writeFileBytes(folder / "model.dbs", sampleProject().source + "TDN[4].nS = 5\r\n");
    }
    const auto before = snapshot(folder);
    const RunResult result = run(folderText(folder) + "\n", {false, c.limit});
    EXPECT_EQ(result.output, shown(converting(folder) + failureReport(c.failed) + kPrompt));
    EXPECT_NE(result.errors.find(shown("之前的转换结果保持原样")), std::string::npos)
        << result.errors;
    EXPECT_EQ(snapshot(folder), before);
  }
}

// A project large enough for its blocks to be written on several threads
// (where the machine has several cores): a write that fails in any run of
// tendons, the first or a later one, fails the conversion.
TEST_F(Faults, ABlockThatCannotBeWrittenOnAnyThreadFailsTheConversion) {
  if (onWindows()) GTEST_SKIP() << "file size limits are a POSIX matter";
  std::string source;
  for (int n = 1; n <= 256; ++n) {
    const std::string p = "TDN[" + std::to_string(n) + "].";
    source += p + "Name = \"" + std::to_string(n) + "\";\r\n" + p + "VGeo[1].X = 1\r\n";
  }
  // Block n starts at 80000(n - 1): limits within the first tendon's run,
  // another's, and the last tendon's block alone.
  const std::uint64_t limits[] = {30 * 80000, 200 * 80000, 255 * 80000 + 900};
  int n = 0;
  for (const std::uint64_t limit : limits) {
    SCOPED_TRACE(limit);
    const fs::path folder = makeProject("runs" + std::to_string(n++));
    writeFileBytes(folder / "model.dbs", source);
    const RunResult result = run(folderText(folder) + "\n", {false, limit});
    const std::string start = shown(converting(folder) + kWriteFailed);
    ASSERT_EQ(result.output.substr(0, start.size()), start);
    EXPECT_NE(result.output.find("prestress.dat\n"), std::string::npos) << result.output;
    EXPECT_EQ(result.output.find(shown(kFinished)), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "prestress.dat"));
  }
}

// Memory that runs out once the source is read (the outputs' writing, the
// checks) or a checks thread that cannot start ends neither the dialogue nor
// anything the folder held: writing fails every output and keeps the earlier
// conversion; the checks, which are notes only, say they were not made; the
// checks run after the export without a thread of their own.
TEST_F(Faults, MemoryOrAThreadLackingAfterTheReadingCostsTheFolderNothing) {
  std::string large;
  for (int n = 1; n <= 103; ++n) {
    const std::string p = "TDN[" + std::to_string(n) + "].";
    large += p + "Name = \"" + std::to_string(n) + "\";\r\n";
    for (int i = 1; i <= 980; ++i) large += p + "VGeo[" + std::to_string(i) + "].X = 1\r\n";
  }
  struct FailCase {
    const char* point;
    bool large;
    bool converted;
    const char* told;  // on standard error: the checks made, or not
  };
  const FailCase cases[] = {{"open", false, false, "写入时内存不足"},
                            {"write", false, false, "写入时内存不足"},
                            {"write", true, false, "写入时内存不足"},
                            {"checks", false, true, "内存不足，没有做工程检查"},
                            {"checks", true, true, "内存不足，没有做工程检查"},
                            {"checks thread", true, true, "处工程提示"}};
  int n = 0;
  for (const FailCase& c : cases) {
    SCOPED_TRACE(std::string(c.point) + (c.large ? ", large" : ""));
    const fs::path folder = makeProject("lacking" + std::to_string(n++));
    run(folderText(folder) + "\n");
    const std::string source = c.large ? large : sampleProject().source + "TDN[4].nS = 5\r\n";
    writeFileBytes(folder / "model.dbs", source);
    const auto before = snapshot(folder);
    RunOptions options;
    options.failAt = c.point;
    const RunResult result = run(folderText(folder) + "\n", options);
    EXPECT_EQ(result.status, 0) << result.errors;
    if (c.converted) {
      EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
      EXPECT_NE(snapshot(folder), before);
      EXPECT_EQ(run(folderText(folder) + "\n").output,
                shown(converting(folder) + kFinished + kPrompt));
    } else {
      EXPECT_EQ(result.output, shown(converting(folder) + failureReport({0, 1, 2, 3}) + kPrompt));
      EXPECT_NE(result.errors.find(shown("之前的转换结果保持原样")), std::string::npos)
          << result.errors;
      EXPECT_EQ(snapshot(folder), before);
    }
    EXPECT_NE(result.errors.find(shown(c.told)), std::string::npos) << result.errors;
  }
}

// A small file system of its own, unmounted when the test ends.
class ScopedTmpfs {
 public:
  ScopedTmpfs(const fs::path& where, const std::string& size) : where_(where) {
    fs::create_directories(where);
    // Mounting fails without the needed rights. That is kept in mounted_ and not thrown, so the
    // test can skip itself.
    mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, ("size=" + size).c_str()) == 0;
    if (mounted_) fs::permissions(where, fs::perms::all);
  }
  // Unmounts only what was mounted. As a local of the test body it is destroyed before the fixture
  // and its root_, so the folder is an ordinary one again by then.
  ~ScopedTmpfs() {
    if (mounted_) ::umount(where_.c_str());
  }
  bool mounted() const { return mounted_; }

 private:
  fs::path where_;
  bool mounted_ = false;
};

TEST_F(Faults, AFullDiskIsNeverReportedAsAFinishedConversionAndKeepsTheEarlierOne) {
  if (onWindows()) GTEST_SKIP() << "needs a tmpfs of its own";
  const fs::path folder = root_.path() / "disk";
  const ScopedTmpfs disk(folder, "40k");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
  // One point at index 980 makes prestress.dat 80 KB, more than the disk.
  const std::string source = "TDN[1].Name = \"N1\";\nTDN[1].nS = 2\nTDN[1].VGeo[980].X = 1\n";
  writeFileBytes(folder / "model.dbs", source);
  // What an earlier conversion left, small enough for the disk.
  for (int index = 0; index < 4; ++index) {
    writeFileBytes(folder / fs::u8path(kOutputs[index]), "earlier " + std::to_string(index));
  }
  const auto before = snapshot(folder);
  const RunResult result = run(folderText(folder) + "\n");
  const std::string start = shown(converting(folder) + kWriteFailed + "prestress.dat\n");
  ASSERT_EQ(result.output.substr(0, start.size()), start);
  EXPECT_EQ(result.output.find(shown(kFinished)), std::string::npos);
  EXPECT_NE(result.errors.find("  prestress.dat：磁盘已满：请腾出空间后重新转换\n"),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(snapshot(folder), before);
}

TEST_F(Faults, ASecondConversionOfTheFolderWhileOneWritesIsRefused) {
  const fs::path folder = makeProject("twice");
  const std::string second = "TDN[1].Name = other\r\nTDN[1].nS = 8\r\n";
  RunResult refused;
  // The first stands with its outputs written beside those in place, not
  // yet put there; the second, of another source, must not mix with it.
  const RunResult first = runHeldAt("replace", folderText(folder) + "\n", [&] {
    writeFileBytes(folder / "model.dbs", second);
    refused = run(folderText(folder) + "\n");
  });
  EXPECT_EQ(first.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(refused.output, shown(converting(folder) + failureReport({2}) + kPrompt));
  EXPECT_NE(refused.errors.find(shown("TextRec.dat：正被另一个转换写入")), std::string::npos)
      << refused.errors;
  expectConverted(folder, sampleProject().table);
}

TEST_F(Faults, AConversionThatFailsInAFreshFolderRemovesItsNameTableBeforeItLetsGo) {
  if (onWindows()) GTEST_SKIP() << "file size limits are a POSIX matter";
  // The first made the name table and fails; a second that takes the lock
  // it gives up must never write a name table that is then removed.
  const fs::path folder = makeProject("fresh");
  RunResult second;
  RunOptions limited;
  limited.fileSizeLimit = 4096;
  limited.holdAt = "undo";
  const RunResult first = runHeld(root_.path(), typed(folderText(folder) + "\n"), limited,
                                  [&] { second = run(folderText(folder) + "\n"); });
  EXPECT_EQ(first.output, shown(converting(folder) + failureReport({0, 1, 2}) + kPrompt));
  EXPECT_EQ(second.output, shown(kStart + convertedIn(folder) + kPrompt));
  expectConverted(folder, sampleProject().table);
}

TEST_F(Faults, AnOutputThatCannotBePutInPlaceLeavesNothingBeside) {
  const fs::path folder = makeProject("unplaced");
  // Between writing and putting in place, a folder with a file in it takes
  // prestress.dat's place: the new file cannot be put there.
  const RunResult result = runHeldAt("replace", folderText(folder) + "\n", [&] {
    fs::remove(folder / "prestress.dat");
    fs::create_directories(folder / "prestress.dat" / "kept");
  });
  EXPECT_EQ(result.output.find(shown(kFinished)), std::string::npos) << result.output;
  EXPECT_NE(result.errors.find("prestress.dat"), std::string::npos) << result.errors;
  EXPECT_TRUE(fs::is_directory(folder / "prestress.dat" / "kept"));
  for (const char* name : kOutputReplacementNames) {
    if (name != nullptr && std::string(name).rfind("prestress.dat", 0) == 0) {
      EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
  }
}

TEST_F(Faults, AFolderRemovedWhileItsSourceIsReadIsNamedAsGoneNotAsInUse) {
  if (onWindows()) GTEST_SKIP() << "Windows keeps a folder that a program works in";
  const fs::path folder = makeFolder("removed");
  // Large enough to be read in pieces.
  std::string source = "TDN[1].Name = x\r\nTDN[1].nS = 2\r\n";
  while (source.size() < (9u << 20)) source += "Node[1].X = 12.5\r\n";
  writeFileBytes(folder / "model.dbs", source);
  const RunResult result =
      runHeldAt("pieces", folderText(folder) + "\n", [&] { fs::remove_all(folder); });
  EXPECT_EQ(result.output.find(shown(kFinished)), std::string::npos) << result.output;
  EXPECT_NE(result.errors.find("TextRec.dat"), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("正被另一个转换写入"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(Faults, ASourceSavedWhileItIsReadIsReadAsItWasWhenOpened) {
  const fs::path folder = makeFolder("saved");
  // Large enough to be read in pieces on several threads.
  const auto source = [](const std::string& name, int strands, int last) {
    std::string filler;
    for (int i = 0; i < 4096; ++i) filler += "Node[" + std::to_string(i) + "].X = 12.5\r\n";
    std::string text =
        "TDN[1].Name = x" + name + "yy\r\nTDN[1].nS = " + std::to_string(strands) + "\r\n";
    while (text.size() < (9u << 20)) text += filler;
    return text + "TDN[" + std::to_string(last) + "].nS = 2\r\n";
  };
  writeFileBytes(folder / "model.dbs", source("first", 1, 2));
  // Saved as editors save: a new file put in the old one's place.
  const RunResult result = runHeldAt("pieces", folderText(folder) + "\n", [&] {
    writeFileBytes(folder / "saving", source("second", 7, 3));
    fs::rename(folder / "saving", folder / "model.dbs");
  });
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), "1-first,0,1\r\n,0,2\r\n");
}

TEST_F(Faults, AConversionCutShortLeavesEachOutputWhole) {
  const fs::path folder = makeProject("cut");
  run(folderText(folder) + "\n");
  const auto converted = snapshot(folder);
  std::string changed = sampleProject().source;
  changed.replace(changed.find("TDN[1].nS = 2"), 13, "TDN[1].nS = 4");
  writeFileBytes(folder / "model.dbs", changed);
  RunOptions options;
  options.endAt = "replace";
  run(folderText(folder) + "\n", options);
  // The earlier outputs, whole, and the new ones beside them, which the
  // next conversion removes as it goes.
  auto left = snapshot(folder);
  for (const char* name : kOutputReplacementNames) {
    if (name != nullptr) EXPECT_EQ(left.erase(name), 1u) << name;
  }
  left["model.dbs"] = sampleProject().source;
  EXPECT_EQ(left, converted);
  EXPECT_EQ(run(folderText(folder) + "\n").output, shown(kStart + convertedIn(folder) + kPrompt));
  TendonTable table = sampleProject().table;
  table[0].nS = 4;
  expectConverted(folder, table);
  EXPECT_EQ(snapshot(folder).size(), 5u);
}

constexpr long kKilobytesPerMegabyte = 1024;

// The huge-input tests write sources of hundreds of MB into the scratch
// folder; where there is not that much room they say so and skip.
bool hasRoomFor(const fs::path& folder, std::uintmax_t bytes) {
  std::error_code error;
  const fs::space_info space = fs::space(folder, error);
  // If the free space cannot be read, there counts as being no room, and the test skips instead of
  // filling the disk.
  return !error && space.available > bytes;
}

TEST_F(Faults, AHugeSourceIsReadInBoundedMemory) {
  if (onWindows()) GTEST_SKIP() << "memory is measured for the native program";
  const fs::path folder = makeFolder("huge");
  if (!hasRoomFor(folder, 400ull << 20)) {
    GTEST_SKIP() << "needs 400 MB free in " << folder.parent_path() << " (set TMPDIR elsewhere)";
  }
  {
    std::ofstream out(folder / "model.dbs", std::ios::binary);
    out << "TDN[1].Name = \"N1\";\r\nTDN[1].nS = 4\r\n";
    for (int i = 1; i <= 500; ++i) out << "TDN[1].VGeo[" << i << "].X = " << i * 0.5 << "\r\n";
    std::string filler;
    for (int i = 0; i < 8192; ++i) {
      filler += i % 2 ? "Node[" + std::to_string(i) + "].X = 12.5\r\n" : "TDN[2].nS = 7\r\n";
    }
    const std::uint64_t target = 320ull << 20;
    for (std::uint64_t written = 0; written < target; written += filler.size()) out << filler;
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kOutputs[3])), "1-N1,0,4\r\n,0,7\r\n");
  EXPECT_EQ(fs::file_size(folder / "prestress.dat"), 80000u + 1104u);
  if (!sanitized()) {
    EXPECT_LT(result.peakKilobytes, 32 * kKilobytesPerMegabyte);
  }
  fs::remove(folder / "model.dbs");
}

TEST_F(Faults, ALineOfManyMegabytesCostsOnlyItsTokens) {
  if (onWindows()) GTEST_SKIP() << "memory is measured for the native program";
  const fs::path folder = makeFolder("longline");
  if (!hasRoomFor(folder, 100ull << 20)) {
    GTEST_SKIP() << "needs 100 MB free in " << folder.parent_path() << " (set TMPDIR elsewhere)";
  }
  const std::size_t lineSize = 64u << 20;
  {
    std::ofstream out(folder / "model.dbs", std::ios::binary);
    // Key and equals sign are 32 MB of spaces apart, and the value follows after 32 MB of tabs.
    // The value must still be read as 5, with the word after it ignored.
    out << "TDN[1].SK" << std::string(lineSize / 2, ' ') << "=" << std::string(lineSize / 2, '\t')
        << "5 tail\r\nTDN[2].nS = 3\r\n";
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kOutputs[3])), ",0,0\r\n,0,3\r\n");
  // Offset 920 of the first block holds SK.
  EXPECT_EQ(doubleAt(readFileBytes(folder / "prestress.dat"), 920), 5.0);
  if (!sanitized()) {
    // The limit is half the length of the line, so a reader that held the whole line in memory
    // would fail.
    EXPECT_LT(result.peakKilobytes, 32 * kKilobytesPerMegabyte);
  }
}

}  // namespace
