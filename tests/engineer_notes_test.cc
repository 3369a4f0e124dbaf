// What the converter tells the engineer beside its dialogue: on standard
// error, while standard output stays byte for byte the dialogue scripts
// read. Driven end to end, natively and (TENDON_WINDOWS_EXE) under Wine,
// where the notes come as GBK with CR LF.
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "app/engineer_notes.h"
#include "tests/program_run.h"

namespace {

class EngineerNotes : public ProgramRun {
 protected:
  // Every file of the folder with its bytes.
  static std::map<std::string, std::string> snapshot(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      files[entry.path().filename().u8string()] = readFileBytes(entry.path());
    }
    return files;
  }
};

TEST_F(EngineerNotes, LostLinesAreCountedShownAndPointedTo) {
  const fs::path folder = makeFolder("mistakes");
  std::string source =
      "TDN[1].Name = xA1yy\r\nTDN[1].SK=1500\r\nTDN[1].nW = abc\r\nTDN[1].MU = 0,17\r\n"
      "TDN[1].Group = 2\r\nTDN[1].VGeo[1].X = 1\r\nTDN[1].VGeo[4].Y = 1\r\n";
  for (int i = 0; i < 3; ++i) source += "TDN[1].Sk = 1\r\n";
  writeFileBytes(folder / "model.dbs", source);
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(result.errors,
            shown("有 7 行没有按原样转换，前 5 行：\n"
                  "  第 2 行（钢束 1）：键“SK=1500”不对应任何字段（“=”两边要有空格）\n"
                  "  第 3 行（钢束 1）：nW：“abc” 不是数字：读作 0\n"
                  "  第 4 行（钢束 1）：MU：“0,17” 只读入一部分：0\n"
                  "  第 7 行（钢束 1）：VGeo[4].Y：点 4 在该钢束最后一个 X 行（点 1）之后：不写入\n"
                  "  第 8 行（钢束 1）：键“Sk”不对应任何字段（键区分大小写：应为 SK？）\n"
                  "运行 tendon-inspect " +
                  folderText(folder) + " 查看全部\n"));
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
  };
  SourceLineReport lines;
  lines.lostCount = 1;
  for (const Case& c : cases) {
    // The note itself is made natively here, whichever program is driven.
    const std::string note = lostLinesNote(lines, c.folder);
    const std::string hint = std::string("运行 tendon-inspect ") + c.argument + " 查看全部\n";
    EXPECT_EQ(note.substr(note.size() - std::min(note.size(), hint.size())), hint) << c.folder;
  }
}

TEST_F(EngineerNotes, ACleanConversionSaysNothingMore) {
  const fs::path folder = makeProject("clean");
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder) + kPrompt));
  EXPECT_EQ(result.errors, "");
}

TEST_F(EngineerNotes, SeveralSourcesSayWhichWasTaken) {
  const fs::path folder = makeProject("several", "b.dbs");
  writeFileBytes(folder / "a.dbs", sampleProject().source);
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + convertedIn(folder, "b.dbs") + kPrompt));
  EXPECT_EQ(result.errors,
            shown("文件夹中有 2 个 .dbs 文件，转换的是名称最大的 b.dbs；未转换：a.dbs\n"));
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
  for (int i = 0; i < 5; ++i) first += (i > 0 ? "、" : "") + longName + std::to_string(10000 + i) + ".dbs";
  EXPECT_EQ(result.errors,
            shown("文件夹中有 3001 个 .dbs 文件，转换的是名称最大的 z.dbs；未转换：" + first + " 等 3000 个\n"));
}

TEST_F(EngineerNotes, ControlCharactersOfANameNeverForgeALineNorReachTheTerminal) {
  if (onWindows()) GTEST_SKIP() << "Windows names hold no control characters";
  // A line feed would forge "转换完成！" on its own line; ESC and CSI
  // (U+009B) would start terminal commands.
  const std::string forged = "x\n\xE8\xBD\xAC\xE6\x8D\xA2\xE5\xAE\x8C\xE6\x88\x90\xEF\xBC\x81\n.dbs";
  const std::string escaped = "x\\x0A\xE8\xBD\xAC\xE6\x8D\xA2\xE5\xAE\x8C\xE6\x88\x90\xEF\xBC\x81\\x0A.dbs";
  const fs::path folder = makeProject("f\x1B[8m\xC2\x9B" "31m", forged);
  writeFileBytes(folder / "a\x1B" "c\xC2\x85.dbs", sampleProject().source);
  const std::string folderShown = folderText(root_.path()) + "/f\\x1B[8m\\xC2\\x9B31m";
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output, shown(kStart + converted(folderShown + "/" + escaped) + kPrompt));
  EXPECT_EQ(result.errors, "文件夹中有 2 个 .dbs 文件，转换的是名称最大的 " + escaped +
                               "；未转换：a\\x1Bc\\xC2\\x85.dbs\n");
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
  const Case cases[] = {
      {folderText(root_.path() / "missing"), "该文件夹不存在\n"},
      {folderText(empty), "该文件夹中没有 .dbs 文件\n"},
      {folderText(upper),
       "文件夹中只有扩展名大小写不同的文件（MODEL.DBS、b.Dbs）：扩展名必须是小写的 .dbs\n"},
      {folderText(project / "model.dbs"), "输入的是 .dbs 文件本身：请输入它所在的文件夹\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const RunResult result = run(c.folder + "\n");
    EXPECT_EQ(result.output, shown(kStart + kPrompt + kNotFound + kPrompt));
    EXPECT_EQ(result.errors, shown(c.note));
  }
}

TEST_F(EngineerNotes, ASourceWithoutTendonsWritesNothing) {
  struct Case {
    const char* what;
    std::string source;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "文件是空的"},
      {"UTF-16",
       std::string("\xFF\xFET\0D\0N\0[\0"
                   "1\0]\0.\0S\0K\0",
                   20),
       "它像是 UTF-16 文本；请另存为 GBK（ANSI）文本"},
      {"zero bytes only", std::string(4096, '\0'), "它看起来不是文本文件"},
      // The program itself renamed to .dbs.
      {"a program", readFileBytes(onWindows() ? environmentText("TENDON_WINDOWS_EXE") : TENDON_CONVERT_PATH),
       "它看起来不是文本文件"},
      {"carriage returns alone", "[PROJECT]\rTDN[1].SK = 1\r",
       "它的行只以回车结束，而转换程序按换行分行"},
      {"no tendon line", "[PROJECT]\r\nVersion = 3.2\r\n", "其中没有 TDN 行"},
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
    EXPECT_EQ(result.errors,
              shown(std::string("没有写入任何文件，输出文件保持原样：") + c.reason + "\n"));
    EXPECT_EQ(snapshot(folder), before);
  }
}

TEST_F(EngineerNotes, AnOutputRefusedAtOpenSaysTheOthersWereKept) {
  const fs::path folder = makeProject("held");
  fs::create_directory(folder / "prestress.dat");
  const RunResult result = run(folderText(folder) + "\n");
  EXPECT_EQ(result.output,
            shown(kStart + kPrompt + kFound + foundPath(folderText(folder), "model.dbs") + "\n" +
                  kWriteFailed + "prestress.dat\n" + kPrompt));
  EXPECT_EQ(result.errors, shown("没有写入任何文件，其他输出文件保持原样。该项目可能正在另一个程序"
                                 "中打开：请关闭它后重新转换\n"));
}

}  // namespace
