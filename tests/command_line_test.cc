// The converter started with folders on its command line (a folder dropped
// onto it arrives so): each converted as if typed, without a prompt, and an
// exit status a script can go by. Natively and (TENDON_WINDOWS_EXE) under
// Wine, where the arguments are read as characters.
#include "app/command_line.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/command_line_texts.h"
#include "platform/process.h"
#include "tests/program_run.h"
#include "tests/shell_run.h"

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
  EXPECT_EQ(result.output,
            shown(kStart + found(lossy) + kFinished + kNotFound + found(plain) + kFinished));
}

// The worst outcome decides, whichever folder comes first.
TEST_F(CommandLineRun, TheStatusIsTheWorstOutcomeInEveryOrder) {
  writeFileBytes(makeFolder("lossy") / "model.dbs", sampleProject().source + "TDN[1].Sk = 1\r\n");
  makeProject("plain");
  const struct {
    std::vector<std::string> folders;
    int status;
  } sets[] = {{{"lossy", "missing", "plain"}, kSomeNotConverted},
              {{"lossy", "plain"}, kSomeLinesLost},
              {{"lossy", "missing"}, kSomeNotConverted}};
  for (const auto& set : sets) {
    std::vector<std::string> order = set.folders;
    std::sort(order.begin(), order.end());
    do {
      std::string named;
      for (const std::string& folder : order) named += folder + " ";
      SCOPED_TRACE(named);
      EXPECT_EQ(runWith(order).status, set.status);
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST_F(CommandLineRun, ASourceFileStandsForItsFolder) {
  const fs::path folder = makeProject("dropped");
  const RunResult result = runWith({folderText(folder / "model.dbs")});
  EXPECT_EQ(result.status, kAllConverted);
  EXPECT_EQ(result.output,
            shown(kStart + kFound + foundPath(folderText(folder), "model.dbs") + "\n" + kFinished));
  expectConverted(folder, sampleProject().table);
}

TEST_F(CommandLineRun, ASourceFileThatTheFolderDoesNotConvertIsRefusedWithTheOneItWould) {
  const fs::path folder = makeProject("two", "b.dbs");
  writeFileBytes(folder / "a.dbs", "TDN[1].Name = \"OTHER\";\r\nTDN[1].VGeo[1].X = 1\r\n");
  RunResult result = runWith({folderText(folder / "a.dbs")});
  EXPECT_EQ(result.status, kSomeNotConverted);
  EXPECT_EQ(result.output, shown(kStart + kNotFound));
  EXPECT_NE(result.errors.find(shown("给出的 a.dbs 不是该文件夹转换的文件")), std::string::npos)
      << result.errors;
  EXPECT_NE(result.errors.find(shown("文件名排在最后的 b.dbs")), std::string::npos)
      << result.errors;
  EXPECT_FALSE(fs::exists(folder / "prestress.dat"));
  // The one the folder converts is taken, as its folder would be.
  result = runWith({folderText(folder / "b.dbs")});
  EXPECT_EQ(result.status, kAllConverted) << result.errors;
  expectConverted(folder, sampleProject().table);
}

TEST_F(CommandLineRun, ASourceFileByItsBareNameStandsForTheWorkingFolder) {
  const fs::path folder = makeProject("here");
  RunOptions options;
  options.arguments = {"model.dbs"};
  const RunResult result = runConverter(folder, "", options);
  EXPECT_EQ(result.status, kAllConverted) << result.errors;
  EXPECT_EQ(result.output, shown(kStart + kFound + foundPath(".", "model.dbs") + "\n" + kFinished));
  expectConverted(folder, sampleProject().table);
}

// Windows takes a file's name in any letter case: MODEL.DBS typed there is
// model.dbs, the file the folder converts.
TEST_F(CommandLineRun, OnWindowsASourceFileGivenInOtherLettersIsTheFileItNames) {
  if (!onWindows()) GTEST_SKIP() << "names are compared as Windows does";
  const fs::path folder = makeProject("cased");
  const RunResult result = runWith({folderText(folder / "MODEL.DBS")});
  EXPECT_EQ(result.status, kAllConverted) << result.errors;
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

// ß is no GBK character: the start folder's path cannot be had in the code
// page, the folders below it can.
TEST_F(CommandLineRun, RelativeFoldersUnderAStartFolderTheCodePageCannotSpell) {
  const fs::path start = makeFolder("桥梁/Straße");
  const fs::path first = makeProject("桥梁/Straße/一号桥");
  const fs::path second = makeProject("桥梁/Straße/二号桥");
  // What the second would be, looked for under the first.
  const fs::path decoy = makeProject("桥梁/Straße/一号桥/二号桥");
  RunOptions options;
  options.arguments = {"一号桥", "二号桥"};
  const RunResult result = runConverter(start, "", options);
  EXPECT_EQ(result.status, kAllConverted) << result.errors;
  EXPECT_EQ(result.output,
            shown(kStart + kFound + foundPath("一号桥", "model.dbs") + "\n" + kFinished + kFound +
                  foundPath("二号桥", "model.dbs") + "\n" + kFinished));
  expectConverted(first, sampleProject().table);
  expectConverted(second, sampleProject().table);
  EXPECT_FALSE(hasAnyOutput(decoy));
}

// A start folder gone before the program could keep it: a relative folder
// after the first is not looked for under the folder converted before.
TEST_F(CommandLineRun, ARelativeFolderIsNotConvertedWhenTheStartFolderIsGone) {
  if (onWindows()) GTEST_SKIP() << "a working folder removed under the program is a POSIX matter";
  const fs::path gone = makeFolder("gone");
  const fs::path first = makeProject("first");
  const fs::path decoy = makeProject("first/b");
  const fs::path out = root_.path() / "out";
  const fs::path err = root_.path() / "err";
  const ShellRun run = runShell(
      "cd '" + gone.string() + "' && rmdir '" + gone.string() + "' && " + TENDON_CONVERT_PATH +
      " '" + first.string() + "' b < /dev/null > '" + out.string() + "' 2> '" + err.string() + "'");
  EXPECT_EQ(run.status, kSomeNotConverted);
  EXPECT_EQ(readFileBytes(out),
            kStart + kFound + foundPath(first.string(), "model.dbs") + "\n" + kFinished);
  // The sample project's engineering notices, then why b was not converted.
  EXPECT_EQ(readFileBytes(err),
            "有 3 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
                first.string() +
                " 查看\n"
                "没有转换 b：已无法回到程序启动时所在的文件夹（命令行上的路径从那里算起）\n");
  EXPECT_FALSE(hasAnyOutput(decoy));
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
  EXPECT_NE(result.errors.find("--bogus"), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find("tendon-convert"), std::string::npos);
  // A question beside a folder converts nothing, and says so.
  const fs::path folder = makeProject("asked");
  result = runWith({folderText(folder), "--version"});
  EXPECT_EQ(result.status, kBadArguments);
  EXPECT_EQ(result.output, "");
  EXPECT_NE(result.errors.find("--version"), std::string::npos) << result.errors;
  EXPECT_FALSE(fs::exists(folder / "prestress.dat"));
}

TEST_F(CommandLineRun, AFolderThatBeginsWithADashIsGivenAfterTheEndOfOptions) {
  makeProject("--p");
  const RunResult result = runWith({"--", "--p"});
  EXPECT_EQ(result.status, kAllConverted) << result.errors;
  EXPECT_EQ(result.output,
            shown(kStart + kFound + foundPath("--p", "model.dbs") + "\n" + kFinished));
}

TEST_F(CommandLineRun, AStandardOutputThatCannotBeWrittenIsAFailure) {
  if (onWindows()) GTEST_SKIP() << "POSIX devices and signals";
  const fs::path folder = makeProject("p");
  const std::string errors = (root_.path() / "err").string();
  // A full disk, and a pipe whose reader has gone (SIGPIPE at its default
  // would end the program with 141).
  for (const std::string output : {std::string("/dev/full"), std::string()}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(runWithDefaultSignals(TENDON_CONVERT_PATH, {folder.string()}, output, errors),
              kSomeNotConverted);
    EXPECT_NE(readFileBytes(errors).find("无法写入标准输出：对话没有完整送出\n"), std::string::npos)
        << readFileBytes(errors);
    fs::remove(folder / "prestress.dat");
  }
  // The dialogue too ends with the failure, and so does an answer, each
  // named for what was lost.
  struct Asked {
    std::vector<std::string> arguments;
    const char* note;
  };
  const Asked asked[] = {{{}, "无法写入标准输出：对话没有完整送出\n"},
                         {{"--help"}, "无法写入标准输出：说明没有完整送出\n"},
                         {{"--version"}, "无法写入标准输出：版本没有完整送出\n"}};
  for (const Asked& a : asked) {
    SCOPED_TRACE(a.note);
    EXPECT_EQ(runWithDefaultSignals(TENDON_CONVERT_PATH, a.arguments, "/dev/full", errors),
              kSomeNotConverted);
    EXPECT_NE(readFileBytes(errors).find(a.note), std::string::npos) << readFileBytes(errors);
  }
}

TEST(CommandLine, ArgumentsSayWhatIsAsked) {
  using Folders = std::vector<std::string>;
  EXPECT_EQ(parseCommandLine({}).kind, CommandLine::kDialogue);
  EXPECT_EQ(parseCommandLine({"a", "b"}).folders, (Folders{"a", "b"}));
  EXPECT_EQ(parseCommandLine({"/?"}).kind, CommandLine::kHelp);
  EXPECT_EQ(parseCommandLine({"--version"}).kind, CommandLine::kVersion);
  EXPECT_EQ(parseCommandLine({"--x"}).kind, CommandLine::kUnknownOption);
  // "q" is a folder here: there is no prompt to quit.
  EXPECT_EQ(parseCommandLine({"q"}).kind, CommandLine::kFolders);
  // After "--" every argument is a folder, even one that looks like an option.
  const CommandLine ended = parseCommandLine({"a", "--", "--version", "-h", "--"});
  EXPECT_EQ(ended.kind, CommandLine::kFolders);
  EXPECT_EQ(ended.folders, (Folders{"a", "--version", "-h", "--"}));
  // An option is one wherever it stands; a question beside folders would
  // convert nothing without a word.
  struct NotUnderstood {
    std::vector<std::string> arguments;
    std::string argument;
    bool question;
  };
  const NotUnderstood cases[] = {
      {{"a", "--version"}, "--version", true},
      {{"--help", "a"}, "--help", true},
      {{"a", "b", "-h"}, "-h", true},
      {{"a", "--bogus", "b"}, "--bogus", false},
      {{"--bogus", "--", "a"}, "--bogus", false},
  };
  for (const NotUnderstood& c : cases) {
    const CommandLine line = parseCommandLine(c.arguments);
    EXPECT_EQ(line.kind, CommandLine::kUnknownOption) << c.argument;
    EXPECT_EQ(line.unknownOption, c.argument);
    EXPECT_EQ(line.questionNotAlone, c.question) << c.argument;
    EXPECT_NE(notUnderstoodText(line, kChinese).find(c.argument), std::string::npos);
  }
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
