// Runs the built converter as a user does: a scripted standard input, a
// scratch project tree, and every byte of the console and of the outputs
// compared with what the formats and the dialogue prescribe.
//
// With TENDON_WINDOWS_EXE (and TENDON_WINE) set, the same cases drive the
// Windows program under Wine: folder texts in Windows form and GBK, console
// texts expected in GBK with CR LF.
#include <iconv.h>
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

std::string quoted(const std::string& text) { return "'" + text + "'"; }
std::string quoted(const fs::path& path) { return quoted(path.string()); }

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

bool onWindows() { return !environmentText("TENDON_WINDOWS_EXE").empty(); }

std::string utf8ToGbk(const std::string& text) {
  iconv_t convert = iconv_open("GBK", "UTF-8");
  if (convert == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("no GBK in iconv");
  std::string out(text.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* put = &out[0];
  std::size_t outLeft = out.size();
  const std::size_t done = iconv(convert, &in, &inLeft, &put, &outLeft);
  iconv_close(convert);
  if (done == static_cast<std::size_t>(-1)) throw std::runtime_error("not GBK: " + text);
  out.resize(out.size() - outLeft);
  return out;
}

// What the user types: UTF-8 here, GBK on the Windows console.
std::string typed(const std::string& utf8) { return onWindows() ? utf8ToGbk(utf8) : utf8; }

// What the console must show, given as UTF-8 with LF.
std::string shown(const std::string& utf8) {
  if (!onWindows()) return utf8;
  std::string crlf;
  for (char c : utf8ToGbk(utf8)) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  return crlf;
}

// The folder text that names `path`: the path itself, or under Wine its
// name on drive Z: with backslashes.
std::string folderText(const fs::path& path) {
  if (!onWindows()) return path.string();
  std::string text = "Z:" + path.string();
  for (char& c : text) {
    if (c == '/') c = '\\';
  }
  return text;
}

// The found path the program shows for `name` in the folder typed as `text`.
std::string foundPath(const std::string& text, const std::string& name) {
  std::string path = text;
  if (onWindows()) {
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
  }
  const bool bare = path.empty() || path.back() == '/' || (onWindows() && path.back() == ':');
  return path + (bare ? "" : "/") + name;
}

// Runs the converter in `workingDirectory` with `input` as standard input.
// As root, `unprivileged` runs it as nobody, so that permissions bite.
RunResult runConverter(const fs::path& workingDirectory, const std::string& input,
                       bool unprivileged = false) {
  const fs::path scratch = workingDirectory / ".." / ("run-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  writeFileBytes(scratch / "in", input);
  std::string command = "cd " + quoted(workingDirectory) + " && timeout 120 ";
  if (unprivileged && ::geteuid() == 0) {
    command += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
  }
  if (onWindows()) {
    command += quoted(environmentText("TENDON_WINE")) + " " +
               quoted(environmentText("TENDON_WINDOWS_EXE"));
  } else {
    command += TENDON_CONVERT_PATH;
  }
  command += " < " + quoted(scratch / "in") + " > " + quoted(scratch / "out") + " 2> " +
             quoted(scratch / "err");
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
  // Types `input` (UTF-8) at the program started in the scratch root.
  RunResult run(const std::string& input, bool unprivileged = false) {
    return runConverter(root_.path(), typed(input), unprivileged);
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

TEST_F(EndToEnd, StartShowsTheBannerAndQuitsOnQOrEndOfInput) {
  for (const char* input : {"q\n", "   \n\t q", "", "\n\n  \n"}) {
    SCOPED_TRACE(input);
    const RunResult result = run(input);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.output, shown(kStart + kPrompt));
  }
}

TEST_F(EndToEnd, ConvertsAProjectFolderAndReportsIt) {
  const fs::path spaced = makeProject("bridge 1/p");
  const fs::path plain = makeProject("bridge1");
  const RunResult result =
      run(folderText(plain) + "\n\"" + folderText(spaced) + "\"\nq\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, shown(kStart + convertedIn(plain) + convertedIn(spaced) + kPrompt));
  expectConverted(plain, sampleProject().table);
  expectConverted(spaced, sampleProject().table);
}

TEST_F(EndToEnd, FolderTextsFollowTheWordRules) {
  const fs::path a = makeProject("a");
  const fs::path b = makeProject("b");
  // Two words on one line, a trailing separator, Q and qq as folders, a
  // folder and q on one line.
  const std::string bTrailing = folderText(b) + (onWindows() ? "\\" : "/");
  const RunResult result =
      run(folderText(a) + " " + bTrailing + "\nQ\nqq\n" + folderText(a) + " q");
  EXPECT_EQ(result.output,
            shown(kStart + convertedIn(a) + converted(foundPath(bTrailing, "model.dbs")) +
                  kPrompt + kNotFound + kPrompt + kNotFound + convertedIn(a) + kPrompt));
  EXPECT_EQ(foundPath(bTrailing, "model.dbs"), foundPath(folderText(b), "model.dbs"));
  // The last word is taken even when no line end follows it.
  const RunResult lastWord = run("  " + folderText(a));
  EXPECT_EQ(lastWord.output, shown(kStart + convertedIn(a) + kPrompt));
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
  EXPECT_EQ(run(folderText(folder) + "\n").output,
            shown(kStart + convertedIn(folder, "c.dbs") + kPrompt));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), ",0,3\r\n");

  // A link to a regular file counts; a file named only ".dbs" counts.
  fs::create_symlink(folder / "a.dbs", folder / "g.dbs");
  EXPECT_EQ(run(folderText(folder)).output,
            shown(kStart + convertedIn(folder, "g.dbs") + kPrompt));
  const fs::path dotOnly = makeFolder("dot");
  writeFileBytes(dotOnly / ".dbs", "TDN[2].nS = 1\n");
  EXPECT_EQ(run(folderText(dotOnly)).output,
            shown(kStart + convertedIn(dotOnly, ".dbs") + kPrompt));
}

TEST_F(EndToEnd, ADanglingLinkIsNoSourceFile) {
  const fs::path folder = makeFolder("dangling");
  fs::create_symlink(folder / "nowhere", folder / "f.dbs");
  EXPECT_EQ(run(folderText(folder)).output, shown(kStart + kPrompt + kNotFound + kPrompt));
}

TEST_F(EndToEnd, FoldersWithoutASourceFileChangeNothing) {
  const fs::path upperOnly = makeFolder("upper");
  writeFileBytes(upperOnly / "MODEL.DBS", "TDN[1].nS = 1\n");
  const fs::path project = makeProject("p");
  writeFileBytes(root_.path() / "file.dbs", "x");
  const std::string withZero = folderText(project) + std::string(1, '\0') + "x";
  // After each failure the working directory is still the start folder, so
  // the relative text p still names the project.
  const RunResult result =
      run(folderText(upperOnly) + "\n" + folderText(root_.path() / "nothing") + "\n" +
          folderText(root_.path() / "file.dbs") + "\n\"\"\n" + withZero + "\np\n");
  std::string expected = kStart;
  for (int i = 0; i < 5; ++i) expected += kPrompt + kNotFound;
  EXPECT_EQ(result.output, shown(expected + converted("p/model.dbs") + kPrompt));
  EXPECT_FALSE(hasAnyOutput(upperOnly));
  EXPECT_FALSE(hasAnyOutput(root_.path()));
  expectConverted(project, sampleProject().table);
}

TEST_F(EndToEnd, RelativeFoldersFollowTheLastConvertedFolder) {
  const fs::path p1 = makeProject("p1");
  const fs::path p2 = makeProject("p1/p2");
  fs::remove(p1 / "model.dbs");
  writeFileBytes(p1 / "first.dbs", "TDN[1].Name = x1yy\nTDN[1].nS = 4\n");
  EXPECT_EQ(run("p1\np2\n").output,
            shown(kStart + converted("p1/first.dbs") + converted("p2/model.dbs") + kPrompt));
  EXPECT_EQ(readFileBytes(p1 / fs::u8path(kScriptName)), "1-1,0,4\r\n");
  expectConverted(p2, sampleProject().table);
}

TEST_F(EndToEnd, ChineseFolderNamesArriveWhole) {
  // 乗 is 81 5C in GBK: its second byte is a backslash, which must stay.
  const fs::path folder = makeProject("钢束/乗/项目");
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  expectConverted(folder, sampleProject().table);
}

TEST_F(EndToEnd, ALongPathIsNoObstacle) {
  std::string relative;
  for (int i = 0; i < 12; ++i) relative += std::string(30, static_cast<char>('a' + i)) + "/";
  const fs::path folder = makeProject(relative + "钢束");
  ASSERT_GT(folderText(folder).size(), 300u);
  EXPECT_EQ(run(folderText(folder) + "\n").output, shown(kStart + convertedIn(folder) + kPrompt));
  expectConverted(folder, sampleProject().table);
}

TEST_F(EndToEnd, AnOutputThatCannotBeWrittenIsNamedAndTheRestWritten) {
  const fs::path folder = makeProject("blocked");
  fs::create_directory(folder / "prestress.dat");
  fs::create_directory(folder / fs::u8path(kScriptName));
  EXPECT_EQ(run(folderText(folder) + "\n").output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kWriteFailed + "prestress.dat\n" + kScriptName + "\n" + kPrompt));
  const TendonTable table = sampleProject().table;
  EXPECT_EQ(readFileBytes(folder / "prestress2.dat"), expectedTendonDataFile(table, false));
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), expectedNameTable(table, ""));
}

TEST_F(EndToEnd, WindowsDrivesAndBothSeparators) {
  if (!onWindows()) GTEST_SKIP() << "Windows folder texts";
  const fs::path folder = makeProject("drive");
  // The drive letter M: of the Wine prefix is made to name the folder.
  const fs::path drive = fs::path(environmentText("WINEPREFIX")) / "dosdevices" / "m:";
  fs::remove(drive);
  fs::create_directory_symlink(folder, drive);
  std::string forward = folderText(folder);
  for (char& c : forward) {
    if (c == '\\') c = '/';
  }
  const RunResult result = run("M:\n" + forward + "\n");
  fs::remove(drive);
  EXPECT_EQ(result.output, shown(kStart + converted("M:model.dbs") +
                                 converted(foundPath(folderText(folder), "model.dbs")) + kPrompt));
  expectConverted(folder, sampleProject().table);
}

bool canDropPrivileges() {
  return ::geteuid() != 0 || std::system("command -v setpriv > /dev/null") == 0;
}

TEST_F(EndToEnd, AnUnreadableSourceLeavesTheOutputsAlone) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user for whom a file can be unreadable (not under Wine)";
  }
  const fs::path folder = makeProject("locked");
  writeFileBytes(folder / "prestress.dat", "earlier");
  writeFileBytes(folder / "TextRec.dat", "names");
  fs::permissions(folder / "prestress.dat", fs::perms::all);
  fs::permissions(folder / "model.dbs", fs::perms::none);
  EXPECT_EQ(run(folderText(folder) + "\n", true).output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kCannotOpen + kPrompt));
  EXPECT_EQ(readFileBytes(folder / "prestress.dat"), "earlier");
  EXPECT_EQ(readFileBytes(folder / "TextRec.dat"), "names");
  EXPECT_FALSE(fs::exists(folder / "prestress2.dat"));
}

TEST_F(EndToEnd, AFolderThatCannotBeEnteredIsReported) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user for whom a folder can be closed (not under Wine)";
  }
  const fs::path folder = makeProject("closed");
  const fs::path other = makeProject("other");
  fs::permissions(folder, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(run(folderText(folder) + "\nother\n", true).output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kCannotEnter + converted("other/model.dbs") + kPrompt));
  fs::permissions(folder, fs::perms::all);
  EXPECT_FALSE(hasAnyOutput(folder));
  expectConverted(other, sampleProject().table);
}

}  // namespace
