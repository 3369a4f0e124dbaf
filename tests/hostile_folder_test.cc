// Folders the program did not make: links, FIFOs and folders where its
// outputs belong, folders deeper than one path can name, limits on file
// size, and console input without end. Each case checks the message, the
// files it must not touch and, where it matters, the memory it took.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/expected_outputs.h"
#include "tests/program_run.h"

#include <sys/stat.h>

namespace {

class HostileFolders : public ProgramRun {
 protected:
  std::string converting(const fs::path& folder) const {
    return kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n";
  }
};

// What stands in place of one output, and what must be true of the world
// outside the four files afterwards.
struct Intruder {
  const char* what;
  int output;
  // Makes the intruder in `folder`; `outside` is a folder beside it.
  void (*make)(const fs::path& folder, const fs::path& outside, const fs::path& output);
  bool linkOrFifo;
};

const Intruder kIntruders[] = {
    {"a link to a file outside", 1,
     [](const fs::path&, const fs::path& outside, const fs::path& output) {
       writeFileBytes(outside / "victim", "victim's bytes");
       fs::create_symlink(outside / "victim", output);
     },
     true},
    {"a dangling link to a new file outside", 2,
     [](const fs::path&, const fs::path& outside, const fs::path& output) {
       fs::create_symlink(outside / "new", output);
     },
     true},
    {"a link to the source itself", 1,
     [](const fs::path& folder, const fs::path&, const fs::path& output) {
       fs::create_symlink(folder / "model.dbs", output);
     },
     true},
    {"a link to a folder outside", 3,
     [](const fs::path&, const fs::path& outside, const fs::path& output) {
       fs::create_directory_symlink(outside, output);
     },
     true},
    {"a FIFO", 0,
     [](const fs::path&, const fs::path&, const fs::path& output) {
       ASSERT_EQ(::mkfifo(output.c_str(), 0666), 0);
     },
     true},
    {"a folder", 2,
     [](const fs::path&, const fs::path&, const fs::path& output) { fs::create_directory(output); },
     false},
};

// Every file below `folder` with its bytes (links as their targets' names).
std::vector<std::pair<std::string, std::string>> contentsOf(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string bytes = entry.is_symlink()        ? "-> " + fs::read_symlink(entry).string()
                              : entry.is_regular_file() ? readFileBytes(entry.path())
                                                        : std::string("(other)");
    files.emplace_back(entry.path().string(), bytes);
  }
  return files;
}

TEST_F(HostileFolders, AnOutputThatIsNoRegularFileOfTheFolderIsRefusedAndLeftAlone) {
  int n = 0;
  for (const Intruder& intruder : kIntruders) {
    SCOPED_TRACE(intruder.what);
    if (intruder.linkOrFifo && onWindows()) {
      // Wine shows the host's links as the files they point to, and has no
      // FIFOs: these cases exist only for the native program.
      continue;
    }
    const fs::path folder = makeProject("p" + std::to_string(n));
    const fs::path outside = makeFolder("outside" + std::to_string(n++));
    // The others: two from an earlier conversion, two not there yet.
    const std::string older[4] = {"older prestress2.dat", "", "", "older script\r\n"};
    for (int other = 0; other < 4; ++other) {
      if (other != intruder.output && !older[other].empty()) {
        writeFileBytes(folder / fs::u8path(kOutputs[other]), older[other]);
      }
    }
    const fs::path output = folder / fs::u8path(kOutputs[intruder.output]);
    intruder.make(folder, outside, output);
    const std::string sourceBefore = readFileBytes(folder / "model.dbs");
    const auto outsideBefore = contentsOf(outside);

    const RunResult result = run(folderText(folder) + "\n");
    EXPECT_EQ(result.output, shown(converting(folder) + kWriteFailed + kOutputs[intruder.output] +
                                   "\n" + kPrompt));
    EXPECT_EQ(readFileBytes(folder / "model.dbs"), sourceBefore);
    EXPECT_EQ(contentsOf(outside), outsideBefore);
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(output)));
    // Nothing is written when one output cannot be opened.
    for (int other = 0; other < 4; ++other) {
      if (other == intruder.output) continue;
      const fs::path path = folder / fs::u8path(kOutputs[other]);
      if (older[other].empty()) {
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << kOutputs[other];
      } else {
        EXPECT_EQ(readFileBytes(path), older[other]) << kOutputs[other];
      }
    }
  }
}

TEST_F(HostileFolders, AnOutputThatIsAHardLinkToTheSourceIsRefusedWithItsReason) {
  // Backup and deduplication tools make such links.
  struct LinkCase {
    const char* output;
    const char* linkedTo;
    std::vector<int> failed;
    std::string reason;
  };
  const LinkCase cases[] = {
      {"prestress2.dat",
       "model.dbs",
       {0},
       "prestress2.dat：与源文件 model.dbs "
       "是同一个文件（硬链接）：写入它会改写源文件；请删除这个输出文件（源文件不受影响）后重新转"
       "换"},
      {"TextRec.dat", "model.dbs", {2}, "TextRec.dat：与源文件 model.dbs 是同一个文件"},
      {"prestress.dat", "a.dbs", {1}, "prestress.dat：与 a.dbs 是同一个文件"},
      {"prestress.dat",
       "prestress2.dat",
       {0, 1},
       "prestress2.dat：与 prestress.dat "
       "是同一个文件（硬链接）：两个输出文件不能是同一个文件；请删除其中一个后重新转换"},
      // Another project's name table, as a copy made with links leaves it.
      {"TextRec.dat", "../another/TextRec.dat", {2}, "TextRec.dat：在别处还有另一个名字（硬链接"},
  };
  int n = 0;
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(std::string(c.output) + " linked to " + c.linkedTo);
    const fs::path folder = makeProject("linked" + std::to_string(n++));
    writeFileBytes(folder / "a.dbs", "TDN[1].nS = 3\r\n");
    if (std::string(c.output) != "prestress2.dat")
      writeFileBytes(folder / "prestress2.dat", "earlier");
    const fs::path target = folder / c.linkedTo;
    if (!fs::exists(target)) {
      fs::create_directories(target.parent_path());
      writeFileBytes(target, "another project's names");
    }
    fs::create_hard_link(target, folder / c.output);
    const auto before = snapshot(folder);
    const RunResult result = run(folderText(folder) + "\n");
    std::string failed;
    for (int index : c.failed) failed += std::string(kOutputs[index]) + "\n";
    EXPECT_EQ(result.output, shown(converting(folder) + kWriteFailed + failed + kPrompt));
    EXPECT_NE(result.errors.find(shown(c.reason)), std::string::npos) << result.errors;
    EXPECT_EQ(snapshot(folder), before);
  }
}

TEST_F(HostileFolders, AFolderWhereANewFileGoesBesideItsOutputIsNamedAndLeftAlone) {
  const fs::path folder = makeProject("beside");
  writeFileBytes(folder / "prestress.dat", "earlier");
  fs::create_directory(folder / "prestress.dat.tendon-convert.tmp");
  writeFileBytes(folder / "prestress.dat.tendon-convert.tmp" / "kept", "kept");
  const auto before = snapshot(folder);
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(converting(folder) + kWriteFailed + "prestress.dat\n" + kPrompt));
  EXPECT_NE(result.errors.find(
                shown("prestress.dat：无法在它旁边写出新文件 prestress.dat.tendon-convert.tmp："
                      "该名称下是文件夹")),
            std::string::npos)
      << result.errors;
  EXPECT_EQ(snapshot(folder), before);
}

// Makes the working directory `relative` below `base` one step at a time
// (the whole path is longer than any one call may name), making the
// folders on the way when asked to.
void enterStepByStep(const fs::path& base, const std::string& relative, bool make) {
  fs::current_path(base);
  std::string step;
  for (char c : relative + "/") {
    if (c != '/') {
      step += c;
      continue;
    }
    if (make) fs::create_directory(step);
    fs::current_path(step);
    step.clear();
  }
}

void makeDeepProject(const fs::path& base, const std::string& relative) {
  const fs::path previous = fs::current_path();
  enterStepByStep(base, relative, true);
  writeFileBytes("model.dbs", sampleProject().source);
  fs::current_path(previous);
}

// The bytes of `name` in the folder `relative` below `base`.
std::string deepFileBytes(const fs::path& base, const std::string& relative,
                          const std::string& name) {
  const fs::path previous = fs::current_path();
  enterStepByStep(base, relative, false);
  const std::string bytes = readFileBytes(fs::u8path(name));
  fs::current_path(previous);
  return bytes;
}

TEST_F(HostileFolders, ADeepRelativeFolderReadsItsSourceByItsOwnName) {
  if (onWindows()) {
    GTEST_SKIP() << "Wine turns every Windows path into an absolute host path, which Linux "
                    "limits to 4,096 bytes; the Windows program names files by full \\\\?\\ paths";
  }
  // An absolute folder, then a relative one below it: together far beyond
  // the longest path one call can take, each alone within it.
  std::string absolute;
  for (int i = 0; absolute.size() < 1800; ++i) absolute += std::string(60, 'a' + i % 26) + "/";
  std::string relative;
  for (int i = 0; relative.size() < 2400; ++i) relative += std::string(60, 'a' + i % 26) + "/";
  relative.pop_back();
  const fs::path first = makeProject(absolute);
  makeDeepProject(first, relative);
  ASSERT_GT(folderText(first).size() + relative.size(), 4200u);
  const std::string relativeText = relative;
  const RunResult result = run(folderText(first) + "\n" + relativeText + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(first) +
                                 converted(foundPath(relativeText, "model.dbs")) + kPrompt));
  const TendonTable table = sampleProject().table;
  EXPECT_EQ(deepFileBytes(first, relative, "prestress.dat"), expectedTendonDataFile(table, true));
  EXPECT_EQ(deepFileBytes(first, relative, kScriptName), expectedScriptFile(table));
}

TEST_F(HostileFolders, AFileSizeLimitIsReportedNotASignal) {
  if (onWindows()) GTEST_SKIP() << "file size limits are a POSIX matter";
  const fs::path folder = makeProject("limited");
  RunOptions options;
  options.fileSizeLimit = 100000;
  options.fileSizeSignalAtDefault = true;
  const RunResult result = run(folderText(folder) + "\n", options);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, shown(converting(folder) + kWriteFailed + "prestress2.dat\n" +
                                 "prestress.dat\n" + "TextRec.dat\n" + kPrompt));
  // Nothing is put in place, and nothing made for the run is left.
  EXPECT_EQ(snapshot(folder),
            (std::map<std::string, std::string>{{"model.dbs", sampleProject().source}}));
}

// Files of the system's own file systems stand as regular files of size 0:
// one feeds a reader some 256 GiB, another waits for data without end.
TEST_F(HostileFolders, ASourceWhoseSizeIsUnknownIsRefusedWithItsReason) {
  if (onWindows()) GTEST_SKIP() << "/proc is a POSIX matter";
  std::vector<fs::path> folders;
  for (const char* target :
       {"/proc/self/pagemap", "/proc/kmsg", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    // Only those this user may read: the others are refused for that.
    if (::access(target, R_OK) != 0) continue;
    folders.push_back(makeFolder("system" + std::to_string(folders.size())));
    fs::create_symlink(target, folders.back() / "model.dbs");
  }
  ASSERT_FALSE(folders.empty());
  std::string input, expected = kStart + kPrompt;
  for (const fs::path& folder : folders) {
    input += folderText(folder) + "\n";
    expected += kFound + foundPath(folderText(folder), "model.dbs") + "\n" + kCannotOpen + kPrompt;
  }
  const RunResult result = run(input);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, shown(expected));
  std::size_t told = 0;
  for (std::size_t at = 0;
       (at = result.errors.find("其文件系统给不出它的大小", at)) != std::string::npos; ++at) {
    ++told;
  }
  EXPECT_EQ(told, folders.size()) << result.errors;
  for (const fs::path& folder : folders) EXPECT_FALSE(hasAnyOutput(folder));
}

// Memory that runs out while a source is read ends that folder with a
// message, not the program: the next folder converts.
TEST_F(HostileFolders, MemoryThatRunsOutEndsTheFolderNotTheDialogue) {
  if (onWindows() || sanitized())
    GTEST_SKIP() << "an address space limit needs the native, unsanitized build";
  const fs::path huge = makeFolder("huge");
  {
    std::ofstream out(huge / "model.dbs", std::ios::binary);
    out << "TDN[1].Name = x";
    const std::string n(1u << 20, 'N');
    for (int i = 0; i < 96; ++i) out << n;
    out << "yy\nTDN[1].VGeo[1].X = 1\n";
  }
  const fs::path folder = makeProject("p");
  RunOptions options;
  options.memoryLimit = std::uint64_t{128} << 20;
  const RunResult result = run(folderText(huge) + "\n" + folderText(folder) + "\n", options);
  EXPECT_EQ(result.status, 0) << result.errors;
  EXPECT_EQ(result.output,
            shown(converting(huge) + kCannotOpen + kPrompt + kFound +
                  foundPath(folderText(folder), "model.dbs") + "\n" + kFinished + kPrompt));
  EXPECT_NE(result.errors.find("内存不足"), std::string::npos) << result.errors;
  EXPECT_EQ(result.errors.find("bad_alloc"), std::string::npos) << result.errors;
  EXPECT_FALSE(hasAnyOutput(huge));
  expectConverted(folder, sampleProject().table);
}

// A token of any length on a line that sets nothing takes no memory: a
// first token that is no TDN, a value after a first token shorter than TDN,
// the value of a key the reader does not know.
TEST_F(HostileFolders, EndlessTokensThatSetNothingTakeNoMemory) {
  const fs::path folder = makeFolder("tokens");
  {
    std::ofstream out(folder / "model.dbs", std::ios::binary);
    out << sampleProject().source << "Project";
    const std::string p(1u << 20, 'P');
    for (int i = 0; i < 24; ++i) out << p;
    out << " = 1\r\nTD = ";
    for (int i = 0; i < 24; ++i) out << p;
    out << "\r\nTDN[1].Duct = ";
    for (int i = 0; i < 24; ++i) out << p;
    out << "\r\n";
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
  expectConverted(folder, sampleProject().table);
  if (!sanitized() && !onWindows()) EXPECT_LT(result.peakKilobytes, 16 * 1024);
}

// So does a first token that begins with TDN but holds no tendon prefix,
// told as before: a passed-over line, lost when "TDN[" stands in it.
TEST_F(HostileFolders, AnEndlessFirstTokenWithoutATendonPrefixTakesNoMemory) {
  const fs::path folder = makeFolder("prefix");
  {
    std::ofstream out(folder / "model.dbs", std::ios::binary);
    out << sampleProject().source << "TDN";
    const std::string p(1u << 20, 'P');
    for (int i = 0; i < (sanitized() ? 24 : 300); ++i) out << p;
    out << "TDN[1234].SK = 1\r\n";
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
  EXPECT_NE(result.errors.find(shown("有 1 行没有按原样转换")), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find(shown("没有钢束前缀")), std::string::npos) << result.errors;
  expectConverted(folder, sampleProject().table);
  if (!sanitized() && !onWindows()) EXPECT_LT(result.peakKilobytes, 16 * 1024);
}

TEST_F(HostileFolders, AnEndlessNumberTakesNoMemory) {
  const fs::path folder = makeFolder("number");
  {
    std::ofstream out(folder / "model.dbs", std::ios::binary);
    // The tendon's own values again, the one after many zeros of its
    // fraction, the other after many of its integer part.
    out << sampleProject().source << "TDN[1].SK = 1339.2";
    const std::string zeros(1u << 20, '0');
    for (int i = 0; i < (sanitized() ? 24 : 300); ++i) out << zeros;
    out << "\r\nTDN[1].nW = ";
    for (int i = 0; i < (sanitized() ? 24 : 300); ++i) out << zeros;
    // And one whose number ends early, followed by no end of text.
    out << "9;\r\nTDN[1].DL = 6";
    const std::string rest(1u << 20, ';');
    for (int i = 0; i < (sanitized() ? 8 : 64); ++i) out << rest;
    out << "\r\n";
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
  EXPECT_NE(result.errors.find(shown("有 1 行没有按原样转换")), std::string::npos) << result.errors;
  expectConverted(folder, sampleProject().table);
  if (!sanitized() && !onWindows()) EXPECT_LT(result.peakKilobytes, 16 * 1024);
}

// A text value no output holds (M) is read to the bytes its record keeps:
// however long, it costs no memory, and the run says and writes what it
// does for a short one.
TEST_F(HostileFolders, AnEndlessTextValueTakesNoMemoryAndIsToldAsAShortOne) {
  const fs::path folder = makeFolder("text");
  const auto convertWith = [&](const std::string& value, int megabytes) {
    fs::remove_all(folder);
    makeFolder("text");
    {
      std::ofstream out(folder / "model.dbs", std::ios::binary);
      out << sampleProject().source << "TDN[2].M = " << value;
      const std::string x(1u << 20, 'x');
      for (int i = 0; i < megabytes; ++i) out << x;
      out << "\r\nTDN[3].M = 15-7\r\n";
    }
    const RunResult result = run(folderText(folder) + "\n");
    EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
    expectConverted(folder, sampleProject().table);
    return result;
  };
  const RunResult once = convertWith("15-7", 0);
  const RunResult endless = convertWith("", sanitized() ? 24 : 300);
  EXPECT_EQ(endless.errors, once.errors);
  if (!sanitized() && !onWindows()) EXPECT_LT(endless.peakKilobytes, 16 * 1024);
}

// A key of hundreds of MB after a tendon prefix is held to its first bytes:
// it converts in little memory, and is told as a key of a few MB is, but
// for its length.
TEST_F(HostileFolders, AnEndlessKeyTakesNoMemoryAndIsToldAsAShortOne) {
  const fs::path folder = makeFolder("key");
  const auto convertWith = [&](const std::string& key, int megabytes) {
    fs::remove_all(folder);
    makeFolder("key");
    {
      std::ofstream out(folder / "model.dbs", std::ios::binary);
      out << sampleProject().source << "TDN[1]." << key;
      const std::string x(1u << 20, 'x');
      for (int i = 0; i < megabytes; ++i) out << x;
      out << " = 1\r\nTDN[3].M = 15-7\r\n";
    }
    const RunResult result = run(folderText(folder) + "\n");
    EXPECT_EQ(result.output, shown(converting(folder) + kFinished + kPrompt));
    if (!sanitized() && !onWindows()) EXPECT_LT(result.peakKilobytes, 16 * 1024);
    return result;
  };
  const int megabytes = sanitized() ? 24 : 300;
  const std::string mb = std::to_string(megabytes);
  // A key no output holds: nothing lost, nothing to tell.
  EXPECT_EQ(convertWith("Q", megabytes).errors, convertWith("Q", 1).errors);
  expectConverted(folder, sampleProject().table);
  // A point's key whose last byte sets z of its point, told with its length.
  const std::string key = "VGeo[1].X" + std::string(51, 'x');
  const RunResult once = convertWith("VGeo[1].X", 1);
  EXPECT_NE(once.errors.find(shown(key + "…（共 1048585 字节）：点 1 的 z 被设为 1")),
            std::string::npos)
      << once.errors;
  TendonTable table = sampleProject().table;
  table[0].points[0].z = 1;
  expectConverted(folder, table);
  const RunResult endless = convertWith("VGeo[1].X", megabytes);
  std::string errors = once.errors;
  const std::string bytes = std::to_string((std::size_t{1} << 20) * megabytes + 9);
  errors.replace(errors.find("1048585"), 7, bytes);
  EXPECT_EQ(endless.errors, errors);
  expectConverted(folder, table);
}

TEST_F(HostileFolders, EndlessConsoleInputTakesNoMemory) {
  const fs::path folder = makeProject("p");
  // One word of 64 MiB, one quoted text of 16 MiB, then a folder that works.
  const fs::path input = root_.path() / "input";
  {
    std::ofstream out(input, std::ios::binary);
    const std::string x(1u << 20, 'x');
    const std::string y(1u << 20, 'y');
    for (int i = 0; i < 64; ++i) out << x;
    out << "\n\"";
    for (int i = 0; i < 16; ++i) out << y;
    out << "\"\n" << typed(folderText(folder)) << "\n";
  }
  RunOptions options;
  options.inputFile = input;
  const RunResult result = run("", options);
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound + kPrompt + kNotFound +
                                 convertedIn(folder) + kPrompt));
  if (!sanitized() && !onWindows()) EXPECT_LT(result.peakKilobytes, 16 * 1024);
}

}  // namespace
