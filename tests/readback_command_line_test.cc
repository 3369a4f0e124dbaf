// What tendon-inspect's command line asks for: a table of argument lists,
// under Wine too, where a window of the program's own is what a drop gives.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readback/command_line.h"

namespace {

using Arguments = std::vector<std::string>;

TEST(InspectArguments, FoldersDroppedOntoItsOwnWindowAreEachInspected) {
  struct Case {
    Arguments arguments;
    bool ownWindow;
    InspectArguments::Kind kind;
    bool dropped;
    std::size_t folders;
  };
  const Case cases[] = {
      {{"a"}, true, InspectArguments::kInspect, true, 1},
      {{"a", "b", "c"}, true, InspectArguments::kInspect, true, 3},
      {{"a"}, false, InspectArguments::kInspect, false, 1},
      // From a prompt, or with an option, one folder at a time.
      {{"a", "b"}, false, InspectArguments::kMistake, false, 2},
      {{"a", "b", "--json"}, true, InspectArguments::kMistake, false, 2},
      {{"a", "--json"}, true, InspectArguments::kInspect, false, 1},
      // Double-clicked: no argument at all, told what the program does.
      {{}, true, InspectArguments::kMistake, false, 0},
  };
  for (const Case& c : cases) {
    const InspectArguments parsed = parseInspectArguments(c.arguments, kEnglish, c.ownWindow);
    SCOPED_TRACE(c.arguments.size());
    EXPECT_EQ(parsed.kind, c.kind) << parsed.mistake;
    EXPECT_EQ(parsed.dropped, c.dropped);
    EXPECT_EQ(parsed.folders.size(), c.folders);
  }
  EXPECT_EQ(parseInspectArguments({}, kChinese, true).mistake, "");
}

TEST(InspectArguments, AMistakeNamesItsArgumentInTheReportsLanguage) {
  struct Case {
    Arguments arguments;
    bool chinese;
    const char* mistake;
  };
  const Case cases[] = {
      {{"a", "--colour"}, false, "unknown option: --colour"},
      {{"a", "--colour"}, true, "未知的选项：--colour"},
      {{"--lang", "zh", "a", "--colour"}, false, "未知的选项：--colour"},
      {{"a", "--colour", "--lang", "en"}, true, "unknown option: --colour"},
      {{"a", "--html", "--json"},
       false,
       "--html needs a file name after it (a name that begins with - is written ./-name)"},
      {{"a", "--svg"}, true, "--svg 后面要有文件名（以 - 开头的文件名写作 ./-名称）"},
      {{"a", "--csv", "x", "--html", "x"}, false, "two reports are named x"},
      {{"a", "--csv", "x", "--csv", "y"}, false, "--csv is given twice"},
      {{"--help", "a"}, false, "--help is asked alone: nothing was inspected"},
      {{"a", "-h"}, true, "-h 要单独给出：没有检查任何内容"},
      {{"--json"}, false, "no folder given"},
      // Folders after "--" that read as a language choose none.
      {{"--", "--lang", "zh"}, false, "one folder at a time: zh is a second"},
  };
  for (const Case& c : cases) {
    const InspectArguments parsed =
        parseInspectArguments(c.arguments, c.chinese ? kChinese : kEnglish, false);
    EXPECT_EQ(parsed.kind, InspectArguments::kMistake) << c.mistake;
    EXPECT_EQ(parsed.mistake, c.mistake);
  }
  // Questions alone, with the language beside them.
  EXPECT_EQ(parseInspectArguments({"--lang", "en", "--help"}, kChinese, false).kind,
            InspectArguments::kHelp);
  EXPECT_EQ(parseInspectArguments({"/?"}, kChinese, true).kind, InspectArguments::kHelp);
  EXPECT_EQ(parseInspectArguments({"--version"}, kChinese, true).kind, InspectArguments::kVersion);
  // After "--", an argument that looks like an option is a folder.
  const InspectArguments ended = parseInspectArguments({"--json", "--", "--help"}, kEnglish, false);
  EXPECT_EQ(ended.kind, InspectArguments::kInspect);
  EXPECT_EQ(ended.folders, Arguments{"--help"});
  EXPECT_TRUE(ended.json);
}

}  // namespace
