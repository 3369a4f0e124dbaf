// The converter started with folders on its command line (a folder dropped
// onto it arrives so): each converted as if typed, without a prompt, and an
// exit status a script can go by. Natively and (TENDON_WINDOWS_EXE) under
// Wine, where the arguments are read as characters.
#include "app/command_line.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/program_run.h"

namespace {

class CommandLineRun : public ProgramRun {
 protected:
  RunResult runWith(const std::vector<std::string>& arguments, const std::string& input = "") {
    RunOptions options;
    options.arguments = arguments;
    return runConverter(root_.path(), typed(input), options);
  }
};

TEST_F(CommandLineRun, EachFolderIsConvertedAsIfTypedAndTheStatusSaysHowItWent) {
  const fs::path plain = makeProject("p1");
  const fs::path chinese = makeProject("桥/一号桥");
  const fs::path lossy = makeFolder("lossy");
  writeFileBytes(lossy / "model.dbs", sampleProject().source + "TDN[1].Sk = 1\r\n");
  const std::string missing = folderText(root_.path() / "missing");
  const auto found = [](const fs::path& folder) {
    return kFound + foundPath(folderText(folder), "model.dbs") + "\n";
  };

  RunResult result = runWith({folderText(plain), folderText(chinese)}, "q\n");
  EXPECT_EQ(result.status, kAllConverted);
  // No prompt, and standard input is not read.
  EXPECT_EQ(result.output, shown(kStart + found(plain) + kFinished + found(chinese) + kFinished));
  expectConverted(chinese, sampleProject().table);

  result = runWith({folderText(plain), folderText(lossy)});
  EXPECT_EQ(result.status, kSomeLinesLost);
  EXPECT_NE(result.errors.find(shown("有 1 行没有按原样转换")), std::string::npos) << result.errors;

  // A save cut short leaves zero bytes where the rest was to stand.
  const fs::path cut = makeFolder("cut");
  writeFileBytes(cut / "model.dbs", sampleProject().source + std::string(1000, '\0'));
  result = runWith({folderText(cut)});
  EXPECT_EQ(result.status, kSomeLinesLost);
  EXPECT_NE(result.errors.find(shown("有 1000 个零字节")), std::string::npos) << result.errors;

  // A folder that does not convert outweighs lines lost elsewhere.
  result = runWith({folderText(lossy), missing, folderText(plain)});
  EXPECT_EQ(result.status, kSomeNotConverted);
  EXPECT_EQ(result.output, shown(kStart + found(lossy) + kFinished + kNotFound + found(plain) + kFinished));
}

TEST_F(CommandLineRun, ASourceFileStandsForItsFolder) {
  const fs::path folder = makeProject("dropped");
  const RunResult result = runWith({folderText(folder / "model.dbs")});
  EXPECT_EQ(result.status, kAllConverted);
  EXPECT_EQ(result.output,
            shown(kStart + kFound + foundPath(folderText(folder), "model.dbs") + "\n" + kFinished));
  expectConverted(folder, sampleProject().table);
}

TEST_F(CommandLineRun, RelativeFoldersAreTakenFromWhereTheProgramStarted) {
  makeProject("a");
  makeProject("b");
  // Typed at the prompt, "b" would be looked for inside "a".
  const RunResult result = runWith({"a", "b"});
  EXPECT_EQ(result.status, kAllConverted) << result.output;
  EXPECT_EQ(result.output, shown(kStart + kFound + foundPath("a", "model.dbs") + "\n" + kFinished +
                                 kFound + foundPath("b", "model.dbs") + "\n" + kFinished));
}

TEST_F(CommandLineRun, QuestionsAboutTheProgramAreAnswered) {
  RunResult result = runWith({"--version"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find(TENDON_VERSION_TEXT), std::string::npos) << result.output;
  result = runWith({"--help"});
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.output.find("tendon-convert"), std::string::npos);
  result = runWith({"--bogus", "p"});
  EXPECT_EQ(result.status, kBadArguments);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("tendon-convert"), std::string::npos);
}

TEST(CommandLine, ArgumentsSayWhatIsAsked) {
  EXPECT_EQ(parseCommandLine({}).kind, CommandLine::kDialogue);
  EXPECT_EQ(parseCommandLine({"a", "b"}).folders, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(parseCommandLine({"a", "--help"}).kind, CommandLine::kHelp);
  EXPECT_EQ(parseCommandLine({"/?"}).kind, CommandLine::kHelp);
  EXPECT_EQ(parseCommandLine({"--version"}).kind, CommandLine::kVersion);
  EXPECT_EQ(parseCommandLine({"--x"}).kind, CommandLine::kUnknownOption);
  // "q" is a folder here: there is no prompt to quit.
  EXPECT_EQ(parseCommandLine({"q"}).kind, CommandLine::kFolders);
}

TEST(CommandLine, OnlyAWindowMadeForTheProgramWaitsBeforeClosing) {
  // 1: a double-click or a drop; 2 or more: a command prompt or a script
  // shares the window; 0: no console window at all (a pipe, POSIX).
  EXPECT_TRUE(waitBeforeClosing(1));
  EXPECT_FALSE(waitBeforeClosing(0));
  EXPECT_FALSE(waitBeforeClosing(2));
  EXPECT_FALSE(waitBeforeClosing(3));
}

}  // namespace
