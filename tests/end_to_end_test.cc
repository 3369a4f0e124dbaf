// The converter's whole dialogue, driven end to end, every byte of the
// console and of the outputs compared with what they must be.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/expected_outputs.h"
#include "tests/program_run.h"

namespace {

class EndToEnd : public ProgramRun {};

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
  const RunResult result = run(folderText(plain) + "\n\"" + folderText(spaced) + "\"\nq\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, shown(kStart + convertedIn(plain) + convertedIn(spaced) + kPrompt));
  expectConverted(plain, sampleProject().table);
  expectConverted(spaced, sampleProject().table);
}

// The dialogue's lines are written out in batches, and the notes on
// standard error must still come after the lines they explain wherever
// both streams meet, as on a console.
TEST_F(EndToEnd, NotesOnStandardErrorFollowTheLinesTheyExplain) {
  const fs::path lossy = makeFolder("lossy");
  writeFileBytes(lossy / "model.dbs", sampleProject().source + "TDN[1].Sk = 1\r\n");
  const std::string missing = folderText(root_.path() / "missing");
  // Each note as the program gives it for that folder alone.
  const std::string notFoundNote = run(missing + "\n").errors;
  const std::string lostNote = run(folderText(lossy) + "\n").errors;
  ASSERT_FALSE(notFoundNote.empty());
  ASSERT_FALSE(lostNote.empty());
  RunOptions together;
  together.errorsWithOutput = true;
  const RunResult result = run(missing + "\n" + folderText(lossy) + "\nq\n", together);
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound) + notFoundNote +
                               shown(convertedIn(lossy)) + lostNote + shown(kPrompt));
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
            shown(kStart + convertedIn(a) + converted(foundPath(bTrailing, "model.dbs")) + kPrompt +
                  kNotFound + kPrompt + kNotFound + convertedIn(a) + kPrompt));
  // A trailing separator is not doubled in the found path.
  EXPECT_EQ(result.output.find("//model.dbs"), std::string::npos);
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
  EXPECT_EQ(run(folderText(folder)).output, shown(kStart + convertedIn(folder, "g.dbs") + kPrompt));
  const fs::path dotOnly = makeFolder("dot");
  writeFileBytes(dotOnly / ".dbs", "TDN[2].nS = 1\n");
  EXPECT_EQ(run(folderText(dotOnly)).output,
            shown(kStart + convertedIn(dotOnly, ".dbs") + kPrompt));
}

TEST_F(EndToEnd, TheScanOrdersNamesByCodeUnitsNotByGbkBytes) {
  // U+FF41 (ａ) sorts after U+94A2 (钢) in UTF-16 and in UTF-8, but before
  // it in GBK bytes (A3 E1 against B8 D6).
  const fs::path folder = makeFolder("order");
  writeFileBytes(folder / fs::u8path("钢.dbs"), "TDN[1].nS = 1\n");
  writeFileBytes(folder / fs::u8path("ａ.dbs"), "TDN[1].nS = 2\n");
  EXPECT_EQ(run(folderText(folder)).output,
            shown(kStart + convertedIn(folder, "ａ.dbs") + kPrompt));
  EXPECT_EQ(readFileBytes(folder / fs::u8path(kScriptName)), ",0,2\r\n");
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
  writeFileBytes(p1 / "first.dbs", "TDN[1].Name = \"1\";\nTDN[1].nS = 4\n");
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

TEST_F(EndToEnd, OutputsThatCannotBeOpenedAreNamedAndNothingIsWritten) {
  const fs::path folder = makeProject("blocked");
  fs::create_directory(folder / "prestress.dat");
  fs::create_directory(folder / fs::u8path(kScriptName));
  writeFileBytes(folder / "prestress2.dat", "earlier");
  EXPECT_EQ(run(folderText(folder) + "\n").output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kWriteFailed + "prestress.dat\n" + kScriptName + "\n" + kPrompt));
  EXPECT_EQ(readFileBytes(folder / "prestress2.dat"), "earlier");
  EXPECT_FALSE(fs::exists(folder / "TextRec.dat"));
}

TEST_F(EndToEnd, WindowsDrivesAndBothSeparators) {
  if (!onWindows())
    GTEST_SKIP() << "drive letters and backslashes are the Windows program's (run under Wine)";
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

TEST_F(EndToEnd, AnUnreadableSourceLeavesTheOutputsAlone) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user for whom a file can be unreadable (not under Wine)";
  }
  const fs::path folder = makeProject("locked");
  writeFileBytes(folder / "prestress.dat", "earlier");
  writeFileBytes(folder / "TextRec.dat", "names");
  fs::permissions(folder / "prestress.dat", fs::perms::all);
  fs::permissions(folder / "model.dbs", fs::perms::none);
  EXPECT_EQ(run(folderText(folder) + "\n", {true, 0}).output,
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
  EXPECT_EQ(run(folderText(folder) + "\nother\n", {true, 0}).output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kCannotEnter + converted("other/model.dbs") + kPrompt));
  fs::permissions(folder, fs::perms::all);
  EXPECT_FALSE(hasAnyOutput(folder));
  expectConverted(other, sampleProject().table);
}

}  // namespace
