#ifndef TENDON_TESTS_PROGRAM_RUN_H_
#define TENDON_TESTS_PROGRAM_RUN_H_

// Runs the built converter as a user does: a scripted standard input and a
// scratch project tree, with what the console must show built from the
// dialogue's own texts.
//
// With TENDON_WINDOWS_EXE (and TENDON_WINE) set, the same cases drive the
// Windows program under Wine: folder texts in Windows form and GBK, console
// texts expected in GBK with CR LF.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/tendon_table.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

inline const std::string kBanner =
    "===================TALMOR3.x版本dbs文件钢束转KORVANTE钢束程序==============================";
inline const std::string kPrompt = "请输入KORVANTE项目文件夹（按q退出):  ";
inline const std::string kNotFound = "未找到.dbs文件\n";
inline const std::string kFound = "找到以下文件:\n";
inline const std::string kFinished = "转换完成！\n";
inline const std::string kCannotOpen = "无法打开.dbs文件\n";
inline const std::string kCannotEnter = "无法进入该文件夹\n";
inline const std::string kWriteFailed = "以下文件写入失败:\n";
inline const std::string kNoTendon = "未在.dbs文件中找到钢束\n";
inline const std::string kScriptName = "砼智能化钢束脚本.txt";
inline const std::string kStart = "\n" + kBanner + "\n\n";

struct RunResult {
  int status = -1;
  std::string output;
  // Standard error: the notes for the engineer.
  std::string errors;
  // Peak resident memory of the program, in KiB.
  long peakKilobytes = 0;
};

struct RunOptions {
  // As root, run as nobody, so that permissions bite.
  bool unprivileged = false;
  // When not 0, files the program writes cannot grow beyond this many bytes
  // (and the signal for it is ignored), as on a full disk.
  std::uint64_t fileSizeLimit = 0;
  // When not 0, the program's address space cannot grow beyond this many
  // bytes, so that memory runs out (not under the sanitizers, whose
  // shadow memory alone is beyond any such limit).
  std::uint64_t memoryLimit = 0;
  // With a file size limit: leave SIGXFSZ as the system has it, so that
  // only the program itself can keep the signal from ending it.
  bool fileSizeSignalAtDefault = false;
  // When set, standard input comes from this file instead: input too large
  // to hold in the test, whose memory a forked child would count as its own.
  fs::path inputFile;
  // The program's arguments (UTF-8; GBK for the Windows program).
  std::vector<std::string> arguments;
  // Standard error into the same file as standard output, as a console
  // shows both: the run's output then holds them in the order written.
  bool errorsWithOutput = false;
  // The test build of the converter (platform/test_hold.h), held at the
  // point `holdAt` (runHeld), ended there at once, as a kill would end it,
  // at the point `endAt`, or failing at `failAt` as exhausted memory (or,
  // at a thread's point, a thread that cannot start) would.
  std::string holdAt;
  fs::path holdFile;
  std::string endAt;
  std::string failAt;
  // As root, run still as root (whose Wine prefix it is) but without the
  // rights that pass over a file's permissions, so that they bite.
  bool withoutPermissionOverride = false;
};

std::string environmentText(const char* name);
bool onWindows();
std::string utf8ToGbk(const std::string& text);
// What the user types: UTF-8 here, GBK on the Windows console.
std::string typed(const std::string& utf8);
// What the console must show, given as UTF-8 with LF.
std::string shown(const std::string& utf8);
// The folder text that names `path`: the path itself, or under Wine its
// name on drive Z: with backslashes.
std::string folderText(const fs::path& path);
// The found path the program shows for `name` in the folder typed as `text`.
std::string foundPath(const std::string& text, const std::string& name);
// Runs the converter in `workingDirectory` with `input` as standard input.
RunResult runConverter(const fs::path& workingDirectory, const std::string& input,
                       const RunOptions& options);
// The same, with the converter held at `options.holdAt` while `whileHeld`
// runs; it goes on once that returns.
RunResult runHeld(const fs::path& workingDirectory, const std::string& input, RunOptions options,
                  const std::function<void()>& whileHeld);

// A source project file of three tendons, with the table it must give.
struct SampleProject {
  std::string source;
  TendonTable table;
};

SampleProject sampleProject();
// Every output file of `folder` holds what `table` must give.
void expectConverted(const fs::path& folder, const TendonTable& table,
                     const std::string& namesBefore = "");
bool hasAnyOutput(const fs::path& folder);

// The four outputs in the order the program reports them.
inline const char* const kOutputs[] = {"prestress2.dat", "prestress.dat", "TextRec.dat",
                                       "砼智能化钢束脚本.txt"};
// The bytes output `index` must hold after converting `table` into a folder
// where it did not exist.
std::string expectedOutput(int index, const TendonTable& table);
bool canDropPrivileges();

// Whether the tests run the sanitized build, whose memory bounds differ.
inline bool sanitized() {
#ifdef TENDON_SANITIZED
  return true;
#else
  return false;
#endif
}

class ProgramRun : public ::testing::Test {
 protected:
  // Folders made here are open to everyone, so that an unprivileged run
  // meets only the permissions a test sets on purpose.
  fs::path makeFolder(const std::string& relative) {
    const fs::path folder = root_.path() / fs::u8path(relative);
    fs::create_directories(folder);
    fs::permissions(root_.path(), fs::perms::all);
    for (fs::path p = folder; p != root_.path(); p = p.parent_path()) {
      fs::permissions(p, fs::perms::all);
    }
    return folder;
  }
  fs::path makeProject(const std::string& relative, const std::string& fileName = "model.dbs") {
    const fs::path folder = makeFolder(relative);
    writeFileBytes(folder / fs::u8path(fileName), sampleProject().source);
    return folder;
  }
  // Types `input` (UTF-8) at the program started in the scratch root.
  RunResult run(const std::string& input, const RunOptions& options = {}) {
    return runConverter(root_.path(), typed(input), options);
  }
  // ... held at `point` while `whileHeld` runs.
  RunResult runHeldAt(const std::string& point, const std::string& input,
                      const std::function<void()>& whileHeld) {
    RunOptions options;
    options.holdAt = point;
    return runHeld(root_.path(), typed(input), options, whileHeld);
  }
  // Every file of `folder` (not below it) by name, with its bytes.
  static std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().u8string()] = readFileBytes(entry.path());
    }
    return files;
  }
  // The console lines of one folder that converts, given its found path.
  static std::string converted(const std::string& found) {
    return kPrompt + kFound + found + "\n" + kFinished;
  }
  static std::string convertedIn(const fs::path& folder, const std::string& name = "model.dbs") {
    return converted(foundPath(folderText(folder), name));
  }

  ScopedTempDir root_;
};

#endif  // TENDON_TESTS_PROGRAM_RUN_H_
