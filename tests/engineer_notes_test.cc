// What the converter tells the engineer beside its dialogue: on standard
// error, while standard output stays byte for byte the dialogue scripts
// read. Driven end to end, natively and (TENDON_WINDOWS_EXE) under Wine,
// where the notes come as GBK with CR LF.
#include "app/engineer_notes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"
#include "tests/program_run.h"

namespace {

class EngineerNotes : public ProgramRun {
 protected:
  // The note that counts the engineering notices of the folder's source.
  std::string engineeringNote(int count, const fs::path& folder) {
    return "有 " + std::to_string(count) +
           " 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
           folderText(folder) + " 查看\n";
  }
};

TEST_F(EngineerNotes, LostLinesAreCountedShownAndPointedTo) {
  const fs::path folder = makeFolder("mistakes");
  std::string source =
      "TDN[1].Name = \"A1\";\r\nTDN[1].SK=1500\r\nTDN[1].nW = abc\r\nTDN[1].MU = 0,17\r\n"
      "TDN[1].Group = 2\r\nTDN[1].VGeo[1].X = 1\r\nTDN[1].VGeo[4].Y = 1\r\n";
  for (int i = 0; i < 3; ++i) source += "TDN[1].Sk = 1\r\n";
  writeFileBytes(folder / "model.dbs", source);
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(result.errors,
            shown("源文件 model.dbs 中有 7 行没有按原样转换，前 5 行：\n"
                  "  第 2 行（钢束 1）：键“SK=1500”不对应任何字段（“=”两边要有空格）\n"
                  "  第 3 行（钢束 1）：nW：“abc” 不是数字：读作 0\n"
                  "  第 4 行（钢束 1）：MU：“0,17” 只读入一部分：0\n"
                  "  第 7 行（钢束 1）：VGeo[4].Y：点 4 在该钢束最后一个 X 行（点 1）之后：不写入\n"
                  "  第 8 行（钢束 1）：键“Sk”不对应任何字段（键区分大小写：应为 SK？）\n"
                  "运行 tendon-inspect " +
                  folderText(folder) + " 查看全部\n" + engineeringNote(2, folder)));
}

TEST(EngineerNote, TheFolderToInspectCanBePastedIntoCmdOrPowerShell) {
  struct Case {
    const char* folder;
    const char* argument;
  };
  const Case cases[] = {
      {"D:\\桥梁\\一号桥", "D:\\桥梁\\一号桥"},
      {"D:\\桥&路", "\"D:\\桥&路\""},
      {"D:\\三 号桥", "\"D:\\三 号桥\""},
      {"a(1)", "\"a(1)\""},
      {"a^b", "\"a^b\""},
      {"50%", "\"50%\""},
      {"hi!", "\"hi!\""},
      {"a,b", "\"a,b\""},
      {"a;b", "\"a;b\""},
      {"a=b", "\"a=b\""},
      {"it's", "\"it's\""},
      {"a$b", "\"a$b\""},
      {"@x", "\"@x\""},
      // A backslash before the closing quote would make it a quote of the
      // folder's name.
      {"D:\\三 号桥\\", "\"D:\\三 号桥\\\\\""},
      {"D:\\", "D:\\"},
      // A folder that begins with - is an option to the inspector but after --.
      {"--桥", "-- --桥"},
      {"-h", "-- -h"},
      {"-a b", "-- \"-a b\""},
  };
  SourceLineReport lines;
  lines.lostCount = 1;
  for (const Case& c : cases) {
    // The note itself is made natively here, whichever program is driven.
    const std::string note = lostLinesNote(lines, c.folder, FoundSource());
    const std::string hint = std::string("运行 tendon-inspect ") + c.argument + " 查看全部\n";
    EXPECT_EQ(note.substr(note.size() - std::min(note.size(), hint.size())), hint) << c.folder;
  }
}

// The note whole, case by case: "，前 N 行" only where lines are left out,
// a tendon only for a line that names one, and a hint that pastes back as
// one folder.
TEST_F(EngineerNotes, TheLostLinesNoteShowsWhatItSaysItShows) {
  const std::string sample = sampleProject().source;
  const std::int64_t sampleLines = std::count(sample.begin(), sample.end(), '\n');
  const auto at = [&](std::int64_t k) { return "  第 " + std::to_string(sampleLines + k) + " 行"; };
  const std::string caseNote = "（钢束 1）：键“Sk”不对应任何字段（键区分大小写：应为 SK？）\n";
  const auto sameKey = [&](int lines) {
    std::string text;
    for (int k = 1; k <= lines; ++k) text += "TDN[1].Sk = 1\r\n";
    return text;
  };
  const auto shownLines = [&](int lines) {
    std::string text;
    for (int k = 1; k <= lines; ++k) text += at(k) + caseNote;
    return text;
  };
  struct Case {
    const char* what;
    std::string folder;
    std::string added;
    std::string heading;  // the note's first line
    std::string lines;    // what it lists
  };
  const Case cases[] = {
      {"one lost line", "one", sameKey(1), "源文件 model.dbs 中有 1 行没有按原样转换：",
       shownLines(1)},
      {"as many as are shown", "five", sameKey(5), "源文件 model.dbs 中有 5 行没有按原样转换：",
       shownLines(5)},
      {"one more than are shown", "six", sameKey(6),
       "源文件 model.dbs 中有 6 行没有按原样转换，前 5 行：", shownLines(5)},
      {"lines that name no tendon", "none", "TDN[0].SK = 1\r\ntdn[1].SK = 1\r\n",
       "源文件 model.dbs 中有 2 行没有按原样转换：",
       at(1) + "：没有 0 号钢束（钢束从 1 开始编号）：本行不起作用\n" + at(2) +
           "：已跳过：钢束行的第一个词必须以大写的 TDN 开头\n"},
      {"a folder with a blank", "my project", sameKey(1),
       "源文件 model.dbs 中有 1 行没有按原样转换：", shownLines(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = makeFolder(c.folder);
    writeFileBytes(folder / "model.dbs", sample + c.added);
    const bool blank = c.folder.find(' ') != std::string::npos;
    const std::string typedFolder = blank ? "\"" + folderText(folder) + "\"" : folderText(folder);
    const RunResult result = run(typedFolder + "\n");
    EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
    EXPECT_EQ(
        result.errors,
        shown(c.heading + "\n" + c.lines + "运行 tendon-inspect " + typedFolder + " 查看全部\n" +
              // The sample's own engineering notices, told after the lines.
              "有 3 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
              typedFolder + " 查看\n"));
  }
}

TEST_F(EngineerNotes, ACleanConversionSaysNothingMore) {
  const fs::path folder = makeProject("clean");
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  // The sample's third tendon is odd on purpose: nothing lost, but the
  // bridge written differs (no strands, no ends tensioned, X going back).
  EXPECT_EQ(result.errors, shown(engineeringNote(3, folder)));
}

TEST_F(EngineerNotes, SeveralSourcesSayWhichWasTaken) {
  const fs::path folder = makeProject("several", "b.dbs");
  writeFileBytes(folder / "a.dbs", sampleProject().source);
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder, "b.dbs") + kPrompt));
  EXPECT_EQ(result.errors,
            shown("文件夹“" + folderText(folder) +
                  "”中有 2 个 .dbs 文件，转换的是文件名排在最后的 b.dbs；未转换：a.dbs\n" +
                  engineeringNote(3, folder)));
}

// However many source files a folder holds, the note names the first few
// passed over and counts them, and the program takes no more memory for
// them than for a few: the names themselves are never all held.
TEST_F(EngineerNotes, ManySourcesAreCountedAndTheFirstFewNamed) {
  const fs::path folder = makeProject("many", "z.dbs");
  const std::string longName(200, 'n');
  for (int i = 0; i < 3000; ++i) {
    writeFileBytes(folder / (longName + std::to_string(10000 + i) + ".dbs"), "");
  }
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder, "z.dbs") + kPrompt));
  std::string first;
  for (int i = 0; i < 5; ++i)
    first += (i > 0 ? "、" : "") + longName + std::to_string(10000 + i) + ".dbs";
  EXPECT_EQ(result.errors,
            shown("文件夹“" + folderText(folder) +
                  "”中有 3001 个 .dbs 文件，转换的是文件名排在最后的 z.dbs；未转换：" + first +
                  " 等 3000 个\n" + engineeringNote(3, folder)));
}

TEST_F(EngineerNotes, ControlCharactersOfANameNeverForgeALineNorReachTheTerminal) {
  if (onWindows()) GTEST_SKIP() << "Windows names hold no control characters";
  // A line feed would forge "转换完成！" on its own line; ESC and CSI
  // (U+009B) would start terminal commands.
  const std::string forged =
      "x\n\xE8\xBD\xAC\xE6\x8D\xA2\xE5\xAE\x8C\xE6\x88\x90\xEF\xBC\x81\n.dbs";
  const std::string escaped =
      "x\\x0A\xE8\xBD\xAC\xE6\x8D\xA2\xE5\xAE\x8C\xE6\x88\x90\xEF\xBC\x81\\x0A.dbs";
  const fs::path folder = makeProject(
      "f\x1B[8m\xC2\x9B"
      "31m",
      forged);
  writeFileBytes(folder /
                     "a\x1B"
                     "c\xC2\x85.dbs",
                 sampleProject().source);
  const std::string folderShown = folderText(root_.path()) + "/f\\x1B[8m\\xC2\\x9B31m";
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + converted(folderShown + "/" + escaped) + kPrompt));
  EXPECT_EQ(result.errors,
            "文件夹“" + folderShown + "”中有 2 个 .dbs 文件，转换的是文件名排在最后的 " + escaped +
                "；未转换：a\\x1Bc\\xC2\\x85.dbs\n"
                "有 3 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
                folderShown + " 查看\n");
}

TEST_F(EngineerNotes, NoSourceFoundSaysWhy) {
  const fs::path empty = makeFolder("empty");
  const fs::path upper = makeFolder("upper");
  writeFileBytes(upper / "MODEL.DBS", sampleProject().source);
  writeFileBytes(upper / "b.Dbs", sampleProject().source);
  const fs::path project = makeProject("project");
  struct Case {
    std::string folder;
    std::string note;
  };
  // Each names its folder: five dropped at once are told apart.
  const std::string missing = folderText(root_.path() / "missing");
  const Case cases[] = {
      {missing, "找不到文件夹“" + missing + "”\n"},
      {folderText(empty), "文件夹“" + folderText(empty) + "”中没有 .dbs 文件\n"},
      {folderText(upper),
       "文件夹“" + folderText(upper) +
           "”中只有扩展名大小写不同的文件（MODEL.DBS、b.Dbs）：扩展名必须是小写的 .dbs\n"},
      {folderText(project / "model.dbs"),
       "“" + folderText(project / "model.dbs") + "”是 .dbs 文件本身：请输入它所在的文件夹\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const RunResult result = run(c.folder + "\n");
    EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound + kPrompt));
    EXPECT_EQ(result.errors, shown(c.note));
  }
}

// Bites as root too, natively and under Wine: the run keeps root's name
// but not its right to pass over permissions.
TEST_F(EngineerNotes, AFolderThatCannotBeListedSaysTheSystemsReason) {
  if (!canDropPrivileges()) GTEST_SKIP() << "needs setpriv to run without root's file rights";
  const fs::path locked = makeProject("locked");
  fs::permissions(locked, fs::perms::none);
  RunOptions options;
  options.withoutPermissionOverride = true;
  const RunResult result = run(folderText(locked) + "\n", options);
  fs::permissions(locked, fs::perms::all);
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound + kPrompt));
  // The cause in words of our own, not the system's English.
  const std::string start = shown("无法列出文件夹“"), end = shown("”的内容（没有访问权限）\n");
  ASSERT_GT(result.errors.size(), start.size() + end.size()) << result.errors;
  EXPECT_EQ(result.errors.substr(0, start.size()), start) << result.errors;
  EXPECT_EQ(result.errors.substr(result.errors.size() - end.size()), end) << result.errors;
  if (!onWindows()) {
    EXPECT_EQ(result.errors, "无法列出文件夹“" + folderText(locked) + "”的内容（没有访问权限）\n");
  }
}

TEST_F(EngineerNotes, ASourceWithoutTendonsWritesNothing) {
  struct Case {
    const char* what;
    std::string source;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "源文件 model.dbs 是空的"},
      {"UTF-16",
       std::string("\xFF\xFET\0D\0N\0[\0"
                   "1\0]\0.\0S\0K\0",
                   20),
       "源文件 model.dbs 像是 UTF-16 文本；请另存为 GBK（ANSI）编码的文本"},
      {"zero bytes only", std::string(4096, '\0'), "源文件 model.dbs 看起来不是文本文件"},
      // The program itself renamed to .dbs.
      {"a program",
       readFileBytes(onWindows() ? environmentText("TENDON_WINDOWS_EXE") : TENDON_CONVERT_PATH),
       "源文件 model.dbs 看起来不是文本文件"},
      {"carriage returns alone", "[PROJECT]\rTDN[1].SK = 1\r",
       "源文件 model.dbs 的行只以回车符结束，而转换程序按换行符分行"},
      {"no tendon line", "[PROJECT]\r\nVersion = 3.2\r\n", "源文件 model.dbs 中没有 TDN 行"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Converted once, so that there are outputs to keep.
    const fs::path folder = makeProject("none" + std::to_string(n++));
    run(folderText(folder) + "\n");
    writeFileBytes(folder / "model.dbs", c.source);
    const auto before = snapshot(folder);
    const RunResult result = run(folderText(folder) + "\n");
    EXPECT_EQ(result.output,
              shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                    kNoTendon + kPrompt));
    EXPECT_EQ(result.errors, shown("没有写入任何文件，文件夹“" + folderText(folder) +
                                   "”中的输出文件保持原样：" + c.reason + "\n"));
    EXPECT_EQ(snapshot(folder), before);
  }
}

TEST_F(EngineerNotes, AnOutputRefusedAtOpenSaysWhichAndWhyAndThatTheOthersWereKept) {
  const fs::path folder = makeProject("held");
  fs::create_directory(folder / "prestress.dat");
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kWriteFailed + "prestress.dat\n" + kPrompt));
  EXPECT_EQ(result.errors, shown("没有写入任何文件，文件夹“" + folderText(folder) +
                                 "”中的输出文件都保持原样：\n"
                                 "  prestress.dat：该名称下是文件夹、链接或设备，不是普通文件\n"));
}

TEST_F(EngineerNotes, AWriteCutShortByTheFileSizeLimitSaysSo) {
  if (onWindows()) GTEST_SKIP() << "file size limits are a POSIX matter";
  const fs::path folder = makeProject("limited");
  const RunResult result = run(folderText(folder) + "\n", {false, 170000});
  EXPECT_EQ(result.output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kWriteFailed + "TextRec.dat\n" + kPrompt));
  EXPECT_EQ(result.errors, shown("没有替换任何输出文件，文件夹“" + folderText(folder) +
                                 "”中之前的转换结果保持原样（本次写出的文件已删除）：\n"
                                 "  TextRec.dat：文件超出了系统允许的大小\n"));
}

TEST_F(EngineerNotes, AnUnreadableSourceSaysWhy) {
  if (onWindows() || !canDropPrivileges()) {
    GTEST_SKIP() << "needs a user for whom a file can be unreadable (not under Wine)";
  }
  const fs::path folder = makeProject("closed");
  fs::permissions(folder / "model.dbs", fs::perms::owner_write);
  const RunResult result = run(folderText(folder) + "\n", {true, 0});
  const std::string found = foundPath(folderText(folder), "model.dbs");
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kFound + found + "\n" + kCannotOpen + kPrompt));
  EXPECT_EQ(result.errors, shown("无法读取源文件“" + found + "”：没有访问权限\n"));
}

TEST_F(EngineerNotes, ASourceNamedWithACharacterTheCodePageLacksIsToBeRenamed) {
  if (!onWindows()) GTEST_SKIP() << "every name is UTF-8 here";
  const fs::path folder = makeFolder("foreign");
  writeFileBytes(folder / fs::u8path("Straße.dbs"), sampleProject().source);
  const RunResult result = run(folderText(folder) + "\n");
  const std::string found = foundPath(folderText(folder), "Stra?e.dbs");
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kFound + found + "\n" + kCannotOpen + kPrompt));
  // Redirected, the note is in the code page, which shows the character as
  // '?': its number says which it is.
  EXPECT_EQ(result.errors,
            shown("无法读取源文件“" + found + "”：文件名中有系统代码页无法表示的字符“") + "?" +
                shown("”（U+00DF）：请重命名该文件，去掉这个字符\n"));
}

TEST_F(EngineerNotes, AFolderNamedWithACharacterTheCodePageLacksIsToBeRenamed) {
  if (!onWindows()) GTEST_SKIP() << "every name is UTF-8 here";
  const fs::path folder = makeProject("Straße");
  RunOptions options;
  options.arguments = {folderText(folder)};
  const RunResult result = runConverter(root_.path(), "", options);
  EXPECT_EQ(result.output, shown(kStart + kNotFound));
  // Redirected, the note is in the code page, which shows ß as '?'.
  std::string shownFolder = folderText(folder);
  shownFolder.replace(shownFolder.find("ß"), std::string("ß").size(), "?");
  EXPECT_EQ(result.errors, shown("文件夹“") + shownFolder +
                               shown("”的路径中有系统代码页无法表示的字符“") + "?" +
                               shown("”（U+00DF）：请把该文件夹改名，去掉这个字符\n"));
}

TEST_F(EngineerNotes, APathWithABlankTypedWithoutQuotesIsToBeQuoted) {
  const fs::path folder = makeProject("三 号桥");
  const std::string whole = folderText(folder);
  const std::string first = whole.substr(0, whole.size() - std::string(" 号桥").size());
  const RunResult result = run(whole + "\n");
  // The dialogue is as it always was: two words, neither a folder.
  EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound + kPrompt + kNotFound + kPrompt));
  EXPECT_EQ(result.errors,
            shown("找不到文件夹“" + first + "”\n找不到文件夹“号桥”\n路径中有空格：“" + whole +
                  "”是一个文件夹，但不加引号时空格把它分成了几个路径。请把整个路径放在英文双引号中"
                  "输入，例如 \"" +
                  whole + "\"\n"));
  // Given on a command line, the two arguments are told the same.
  RunOptions options;
  options.arguments = {first, "号桥"};
  const RunResult given = runConverter(root_.path(), "", options);
  EXPECT_EQ(given.output, shown(kStart + kNotFound + kNotFound));
  EXPECT_EQ(given.errors, result.errors);
  // A source file given between them parts them: no one path.
  const fs::path other = makeProject("other");
  options.arguments = {first, folderText(other / "model.dbs"), "号桥"};
  const RunResult parted = runConverter(root_.path(), "", options);
  EXPECT_EQ(parted.errors.find(shown("路径中有空格")), std::string::npos) << parted.errors;
  // Words on lines of their own are no one path, even where their text
  // without the line end names a folder.
  makeFolder("三号桥");
  EXPECT_EQ(run(first + "\n号桥\n").errors,
            shown("找不到文件夹“" + first + "”\n找不到文件夹“号桥”\n"));
}

}  // namespace

namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

TEST_F(EngineerNotes, AUtf8SourceConvertsAsItsGbkTwin) {
  const std::string gbk = sampleProject().source;
  bool allGbk = false;
  const std::string utf8 = gbkToUtf8(gbk, &allGbk);
  ASSERT_TRUE(allGbk);
  // The first name (钢束N1) with a character GBK lacks after it, and its
  // GBK twin, which holds the '?' the conversion makes of it.
  const std::string gbkName = "\"\xB8\xD6\xCA\xF8N1\";";
  const std::string utf8Name = "\"\xE9\x92\xA2\xE6\x9D\x9FN1\";";
  ASSERT_NE(utf8.find(utf8Name), std::string::npos);
  std::string odd = utf8;
  odd.replace(odd.find(utf8Name), utf8Name.size(),
              "\"\xE9\x92\xA2\xE6\x9D\x9FN1\xF0\x9F\x98\x80\";");
  std::string oddTwin = gbk;
  oddTwin.replace(oddTwin.find(gbkName), gbkName.size(), "\"\xB8\xD6\xCA\xF8N1?\";");
  // The sample of the download too, whose first tendon is 腹板束N1.
  const std::string bridge = readFileBytes(TENDON_SAMPLE_SOURCE);
  const std::string bridgeUtf8 = gbkToUtf8(bridge, &allGbk);
  ASSERT_TRUE(allGbk);
  ASSERT_NE(bridgeUtf8.find("\"腹板束N1\";"), std::string::npos);
  const std::pair<const char*, std::string> sources[] = {
      {"gbk", gbk},
      {"utf8", utf8},
      {"bom", "\xEF\xBB\xBF" + utf8},
      {"odd", odd},
      {"odd-twin", oddTwin},
      {"bridge", bridge},
      {"bridge-utf8", bridgeUtf8},
      {"bridge-bom", "\xEF\xBB\xBF" + bridgeUtf8}};
  std::string input;
  for (const auto& source : sources) {
    const fs::path folder = makeFolder(source.first);
    writeFileBytes(folder / "model.dbs", source.second);
    input += folderText(folder) + "\n";
  }
  const RunResult result = run(input);
  for (const auto& pair :
       {std::make_pair("utf8", "gbk"), std::make_pair("bom", "gbk"),
        std::make_pair("odd", "odd-twin"), std::make_pair("bridge-utf8", "bridge"),
        std::make_pair("bridge-bom", "bridge")}) {
    SCOPED_TRACE(std::string(pair.first) + " against " + pair.second);
    for (const char* output : kOutputs) {
      EXPECT_EQ(readFileBytes(root_.path() / pair.first / fs::u8path(output)),
                readFileBytes(root_.path() / pair.second / fs::u8path(output)))
          << output;
    }
  }
  EXPECT_EQ(
      occurrences(result.errors, shown("源文件是 UTF-8 编码：其中的钢束名称已转换为 GBK 写入\n")),
      5u)
      << result.errors;
  // Only the odd one lost its name's character.
  EXPECT_EQ(occurrences(result.errors, shown("有 1 行没有按原样转换")), 1u) << result.errors;
  // The console of a Chinese Windows has no 😀 either: only the rest is
  // compared.
  EXPECT_NE(result.errors.find(shown("名称“钢束N1")), std::string::npos) << result.errors;
  EXPECT_NE(result.errors.find(shown("”中有名称表（GBK）无法容纳的字符：存为“钢束N1?”")),
            std::string::npos)
      << result.errors;
}

}  // namespace
