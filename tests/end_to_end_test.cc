// Runs the built converter as a user does: a scripted standard input, a
// scratch project tree, and every byte of the console and of the outputs
// compared with what the formats and the dialogue prescribe.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/expected_outputs.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

const std::string kBanner =
    "===================TALMOR3.x版本dbs文件钢束转KORVANTE钢束程序==============================";
const std::string kPrompt = "请输入KORVANTE项目文件夹（按q退出):  ";
const std::string kNotFound = "未找到.dbs文件\n";
const std::string kFound = "找到以下文件:\n";
const std::string kFinished = "转换完成！\n";
const std::string kCannotOpen = "无法打开.dbs文件\n";
const std::string kCannotEnter = "无法进入该文件夹\n";
const std::string kWriteFailed = "以下文件写入失败:\n";
const std::string kScriptName = "砼智能化钢束脚本.txt";
const std::string kStart = "\n" + kBanner + "\n\n";

struct RunResult {
  int status = -1;
  std::string output;
};

std::string quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Runs the converter in `workingDirectory` with `input` as standard input.
// As root, `unprivileged` runs it as nobody, so that permissions bite.
RunResult runConverter(const fs::path& workingDirectory, const std::string& input,
                       bool unprivileged = false) {
  const fs::path scratch = workingDirectory / ".." / ("run-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  writeFileBytes(scratch / "in", input);
  std::string command = "cd " + quoted(workingDirectory) + " && timeout 60 ";
  if (unprivileged && ::geteuid() == 0) {
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  command += TENDON_CONVERT_PATH " < " + quoted(scratch / "in") + " > " +
             quoted(scratch / "out") + " 2> " + quoted(scratch / "err");
  const int raw = std::system(command.c_str());
  RunResult result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = readFileBytes(scratch / "out");
  fs::remove_all(scratch);
  return result;
}

// A source project file of three tendons, with the table it must give.
struct SampleProject {
  std::string source;
  TendonTable table;
};

SampleProject sampleProject() {
  SampleProject project;
  project.source =
      "[PROJECT]\r\nVersion = 3.2\r\n"
      "TDN[1].Name = \"\xB8\xD6\xCA\xF8N1\";\r\n"
      "TDN[1].nW = 9\r\nTDN[1].nS = 2\r\nTDN[1].SK = 1339.2\r\nTDN[1].DL = 6\r\n"
      "TDN[1].MU = 0.17\r\nTDN[1].K = 0.0015\r\nTDN[1].bLT = 1\r\nTDN[1].bRT = 1\r\n"
      "TDN[1].SR = 3\r\n"
      "TDN[1].VGeo[1].X = 0\r\nTDN[1].VGeo[1].Y = 0\r\nTDN[1].VGeo[1].Z = 1.25\r\n"
      "TDN[1].VGeo[2].X = 12.5\r\nTDN[1].VGeo[2].Y = -0.85\r\nTDN[1].VGeo[2].Z = 1.25\r\n"
      "TDN[2].Name = \"N2\";\r\nTDN[2].nW = 12\r\nTDN[2].nS = -1\r\nTDN[2].bLT = 1\r\n"
      "TDN[3].Name = \"\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8"
      "\xB8\xD6\xCA\xF8\xB8\xD6\";\r\n"
      "TDN[3].VGeo[1].X = 1e1\r\nTDN[3].VGeo[3].X = 3.5\r\nTDN[3].VGeo[3].Y = 2\r\n"
      "OTHER = 1\r\n";
  TendonRecord t1;
  t1.Name = "\xB8\xD6\xCA\xF8N1";
  t1.numberedName = "1-" + t1.Name;
  t1.nW = 9;
  t1.nS = 2;
  t1.SK = 1339.2;
  t1.DL = 6;
  t1.MU = 0.17;
  t1.K = 0.0015;
  t1.bLT = t1.bRT = true;
  t1.SR = 3;
  t1.pointCount = 2;
  t1.points = {{0, 0, 1.25}, {12.5, -0.85, 1.25}};
  TendonRecord t2;
  t2.Name = "N2";
  t2.numberedName = "2-N2";
  t2.nW = 12;
  t2.nS = -1;
  t2.bLT = true;
  TendonRecord t3;
  t3.Name = "\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6\xCA\xF8\xB8\xD6";
  t3.numberedName = "3-" + t3.Name;
  t3.pointCount = 3;
  t3.points = {{10, 0, 0}, {0, 0, 0}, {3.5, 2, 0}};
  project.table = {t1, t2, t3};
  return project;
}

void expectConverted(const fs::path& folder, const TendonTable& table,
                     const std::string& namesBefore = "") {
  EXPECT_EQ(readFileBytes(folder / "prestress2.dat"), expectedTendonDataFile(table, false));
  EXPECT_EQ(readFileBytes(folder / "prestress.dat"), expectedTendonDataFile(table, true));
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), expectedNameTable(table, namesBefore));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), expectedScriptFile(table));
}

bool hasAnyOutput(const fs::path& folder) {
  for (const char* name : {"prestress2.dat", "prestress.dat", "TextRec.dat"}) {
    if (fs::exists(folder / name)) return true;
  }
  return fs::exists(folder / fs::u8path(kScriptName));
}

class EndToEnd : public ::testing::Test {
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
  std::string text(const fs::path& path) const { return path.string(); }

  ScopedTempDir root_;
};

TEST_F(EndToEnd, StartShowsTheBannerAndQuitsOnQOrEndOfInput) {
  for (const char* input : {"q\n", "   \n\t q", "", "\n\n  \n"}) {
    SCOPED_TRACE(input);
    const RunResult run = runConverter(root_.path(), input);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, kStart + kPrompt);
  }
}

TEST_F(EndToEnd, ConvertsAProjectFolderAndReportsIt) {
  const fs::path folder = makeProject("bridge 1/p");
  const fs::path plain = makeProject("bridge1");
  const RunResult run = runConverter(root_.path(), text(plain) + "\n\"" + text(folder) + "\"\nq\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(plain) + "/model.dbs\n" + kFinished +
                            kPrompt + kFound + text(folder) + "/model.dbs\n" + kFinished + kPrompt);
  expectConverted(plain, sampleProject().table);
  expectConverted(folder, sampleProject().table);
}

TEST_F(EndToEnd, FolderTextsFollowTheWordRules) {
  const fs::path a = makeProject("a");
  const fs::path b = makeProject("b");
  // Two words on one line, a trailing slash, Q and qq as folders, a folder
  // and q on one line, then the last word without a line end.
  const RunResult run = runConverter(
      root_.path(), text(a) + " " + text(b) + "/\nQ\nqq\n" + text(a) + " q");
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(a) + "/model.dbs\n" + kFinished +
                            kPrompt + kFound + text(b) + "/model.dbs\n" + kFinished + kPrompt +
                            kNotFound + kPrompt + kNotFound + kPrompt + kFound + text(a) +
                            "/model.dbs\n" + kFinished + kPrompt);
  const RunResult lastWord = runConverter(root_.path(), "  " + text(a));
  EXPECT_EQ(lastWord.output,
            kStart + kPrompt + kFound + text(a) + "/model.dbs\n" + kFinished + kPrompt);
  EXPECT_EQ(lastWord.status, 0);
}

TEST_F(EndToEnd, TheScanTakesTheGreatestRegularDbsFile) {
  const fs::path folder = makeFolder("scan");
  writeFileBytes(folder / "MODEL.DBS", "TDN[1].nS = 1\n");
  writeFileBytes(folder / "a.dbs", "TDN[1].nS = 1\n");
  writeFileBytes(folder / "c.dbs", "TDN[1].nS = 3\n");
  writeFileBytes(folder / "b.dbs", "TDN[1].nS = 2\n");
  writeFileBytes(folder / "c.dbs.bak", "TDN[1].nS = 4\n");
  fs::create_directory(folder / "d.dbs");
  fs::create_directory_symlink(folder / "d.dbs", folder / "e.dbs");
  fs::create_symlink(folder / "nowhere", folder / "f.dbs");
  const RunResult run = runConverter(root_.path(), text(folder) + "\n");
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(folder) + "/c.dbs\n" + kFinished + kPrompt);
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), ",0,3\r\n");

  // A link to a regular file counts; a file named only ".dbs" counts.
  fs::create_symlink(folder / "a.dbs", folder / "g.dbs");
  EXPECT_EQ(runConverter(root_.path(), text(folder)).output,
            kStart + kPrompt + kFound + text(folder) + "/g.dbs\n" + kFinished + kPrompt);
  const fs::path dotOnly = makeFolder("dot");
  writeFileBytes(dotOnly / ".dbs", "TDN[2].nS = 1\n");
  EXPECT_EQ(runConverter(root_.path(), text(dotOnly)).output,
            kStart + kPrompt + kFound + text(dotOnly) + "/.dbs\n" + kFinished + kPrompt);
}

TEST_F(EndToEnd, FoldersWithoutASourceFileChangeNothing) {
  const fs::path upperOnly = makeFolder("upper");
  writeFileBytes(upperOnly / "MODEL.DBS", "TDN[1].nS = 1\n");
  const fs::path project = makeProject("p");
  writeFileBytes(root_.path() / "file.dbs", "x");
  const std::string withZero = text(project) + std::string(1, '\0') + "x";
  // After each failure the working directory is still the start folder, so
  // the relative text p still names the project.
  const RunResult run = runConverter(
      root_.path(), text(upperOnly) + "\n" + text(root_.path() / "nothing") + "\n" +
                        text(root_.path() / "file.dbs") + "\n\"\"\n" + withZero + "\np\n");
  EXPECT_EQ(run.output, kStart + kPrompt + kNotFound + kPrompt + kNotFound + kPrompt + kNotFound +
                            kPrompt + kNotFound + kPrompt + kNotFound + kPrompt + kFound +
                            "p/model.dbs\n" + kFinished + kPrompt);
  EXPECT_FALSE(hasAnyOutput(upperOnly));
  EXPECT_FALSE(hasAnyOutput(root_.path()));
  expectConverted(project, sampleProject().table);
}

TEST_F(EndToEnd, RelativeFoldersFollowTheLastConvertedFolder) {
  const fs::path p1 = makeProject("p1");
  const fs::path p2 = makeProject("p1/p2");
  fs::remove(p1 / "model.dbs");
  writeFileBytes(p1 / "first.dbs", "TDN[1].Name = x1yy\nTDN[1].nS = 4\n");
  const RunResult run = runConverter(root_.path(), "p1\np2\n");
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + "p1/first.dbs\n" + kFinished + kPrompt +
                            kFound + "p2/model.dbs\n" + kFinished + kPrompt);
  EXPECT_EQ(readFileBytes(p1 / fs::u8path(kScriptName)), "1-1,0,4\r\n");
  expectConverted(p2, sampleProject().table);
}

TEST_F(EndToEnd, ALongPathIsNoObstacle) {
  std::string relative;
  for (int i = 0; i < 12; ++i) relative += std::string(30, static_cast<char>('a' + i)) + "/";
  const fs::path folder = makeProject(relative + "\xE9\x92\xA2\xE6\x9D\x9F");
  ASSERT_GT(text(folder).size(), 300u);
  const RunResult run = runConverter(root_.path(), text(folder) + "\n");
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(folder) + "/model.dbs\n" + kFinished + kPrompt);
  expectConverted(folder, sampleProject().table);
}

TEST_F(EndToEnd, AnOutputThatCannotBeWrittenIsNamedAndTheRestWritten) {
  const fs::path folder = makeProject("blocked");
  fs::create_directory(folder / "prestress.dat");
  fs::create_directory(folder / fs::u8path(kScriptName));
  const RunResult run = runConverter(root_.path(), text(folder) + "\n");
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(folder) + "/model.dbs\n" + kWriteFailed +
                            "prestress.dat\n" + kScriptName + "\n" + kPrompt);
  const TendonTable table = sampleProject().table;
  EXPECT_EQ(readFileBytes(folder / "prestress2.dat"), expectedTendonDataFile(table, false));
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), expectedNameTable(table, ""));
}

TEST_F(EndToEnd, AnUnreadableSourceLeavesTheOutputsAlone) {
  const fs::path folder = makeProject("locked");
  writeFileBytes(folder / "prestress.dat", "earlier");
  writeFileBytes(folder / "TextRec.dat", "names");
  fs::permissions(folder / "prestress.dat", fs::perms::all);
  fs::permissions(folder / "model.dbs", fs::perms::none);
  if (::geteuid() == 0 && std::system("command -v setpriv > /dev/null") != 0) {
    GTEST_SKIP() << "running as root without setpriv, so no file is unreadable";
  }
  const RunResult run = runConverter(root_.path(), text(folder) + "\n", true);
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(folder) + "/model.dbs\n" + kCannotOpen + kPrompt);
  EXPECT_EQ(readFileBytes(folder / "prestress.dat"), "earlier");
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), "names");
  EXPECT_FALSE(fs::exists(folder / "prestress2.dat"));
}

TEST_F(EndToEnd, AFolderThatCannotBeEnteredIsReported) {
  const fs::path folder = makeProject("closed");
  const fs::path other = makeProject("other");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (::geteuid() == 0 && std::system("command -v setpriv > /dev/null") != 0) {
    GTEST_SKIP() << "running as root without setpriv, so every folder can be entered";
  }
  const RunResult run = runConverter(root_.path(), text(folder) + "\nother\n", true);
  EXPECT_EQ(run.output, kStart + kPrompt + kFound + text(folder) + "/model.dbs\n" + kCannotEnter +
                            kPrompt + kFound + "other/model.dbs\n" + kFinished + kPrompt);
  fs::permissions(folder, fs::perms::all);
  EXPECT_FALSE(hasAnyOutput(folder));
  expectConverted(other, sampleProject().table);
}

}  // namespace
