// What the engineer is told caused a failure, whatever the platform's codes.
#include "platform/file_cause.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/engineer_notes.h"

namespace {

TEST(FileCause, WhatTheProgramFoundComesBeforeTheCode) {
  // A folder where an output belongs is refused with access denied on
  // Windows: what stands there is the cause.
  EXPECT_EQ(fileCauseOf({FileFailure::kNotRegularFile, 5}), FileCause::kNotRegularFile);
  EXPECT_EQ(fileCauseOf({FileFailure::kNotRegularFile, 0}), FileCause::kNotRegularFile);
  // A file of the system refused for its size, and memory that ran out
  // while the source was read: each its own words.
  EXPECT_EQ(fileCauseOf({FileFailure::kSizeUnknown, 0}), FileCause::kSizeUnknown);
  EXPECT_EQ(fileCauseOf({FileFailure::kOutOfMemory, 0}), FileCause::kOutOfMemory);
  EXPECT_EQ(failureKindOf(FileCause::kSizeUnknown), FileFailure::kSizeUnknown);
  EXPECT_EQ(failureKindOf(FileCause::kOutOfMemory), FileFailure::kOutOfMemory);
  EXPECT_NE(fileFaultText({FileFailure::kSizeUnknown, 0}).find("给不出它的大小"),
            std::string::npos);
  EXPECT_NE(fileFaultText({FileFailure::kOutOfMemory, 0}).find("内存不足"), std::string::npos);
  // A failure the program planned or made itself, without a code.
  EXPECT_EQ(fileCauseOf({FileFailure::kMissing, 0}), FileCause::kMissing);
  EXPECT_EQ(fileCauseOf({FileFailure::kDenied, 0}), FileCause::kDenied);
  EXPECT_EQ(fileCauseOf({FileFailure::kOther, 0}), FileCause::kOther);
  EXPECT_EQ(fileCauseOf({}), FileCause::kNone);
  EXPECT_EQ(fileFaultText({}), "");
  EXPECT_EQ(fileFaultText({FileFailure::kOther, 0}), "读写失败");
}

TEST(FileCause, AnOutputInUseNamesTheLikelyProgramAndASharedSourceDoesNot) {
  FileFault inUse;
  for (int code = 1; code < 2000 && inUse.failure == FileFailure::kNone; ++code) {
    if (causeOfSystemError(code) == FileCause::kInUse) inUse = {FileFailure::kDenied, code};
  }
  ASSERT_NE(inUse.failure, FileFailure::kNone);
  EXPECT_EQ(outputFaultText(inUse),
            "文件正被另一个程序使用（可能是 KORVANTE）：请在该程序中关闭这个项目后重新转换");
  EXPECT_EQ(fileFaultText(inUse), "文件正被另一个程序使用：请在那个程序中关闭它后重试");
  // Never taken for a want of permission.
  EXPECT_EQ(fileFaultText(inUse).find("权限"), std::string::npos);
}

TEST(EngineerNotesText, AFolderOnANetworkThatCannotBeReachedIsNotMissing) {
  FoundSource found;
  found.whyNone = SourceNotFound::kUnreachable;
  EXPECT_EQ(
      notFoundNote(found, "\\\\server\\share\\bridge", false),
      "无法连接文件夹“\\\\server\\share\\bridge”所在的网络路径：请检查网络连接和共享文件夹\n");
}

// The platform's file functions give each failure its kind from its cause:
// a file held by another program or read-only is refused, as one denied.
TEST(FileCause, EachCauseIsTheKindOfFailureItIs) {
  const std::pair<FileCause, FileFailure> cases[] = {
      {FileCause::kNone, FileFailure::kNone},
      {FileCause::kMissing, FileFailure::kMissing},
      {FileCause::kNameNotSpellable, FileFailure::kMissing},
      {FileCause::kInUse, FileFailure::kDenied},
      {FileCause::kReadOnly, FileFailure::kDenied},
      {FileCause::kDenied, FileFailure::kDenied},
      {FileCause::kNotRegularFile, FileFailure::kNotRegularFile},
      {FileCause::kDiskFull, FileFailure::kOther},
      {FileCause::kTooLarge, FileFailure::kOther},
      {FileCause::kUnreachable, FileFailure::kOther},
      {FileCause::kOther, FileFailure::kOther},
  };
  for (const auto& c : cases)
    EXPECT_EQ(failureKindOf(c.first), c.second) << static_cast<int>(c.first);
}

TEST(EngineerNotesText, ACharacterTheCodePageLacksIsNamedAndTheFolderToBeRenamed) {
  FoundSource found;
  found.whyNone = SourceNotFound::kUnmappable;
  for (const auto& c :
       {std::pair<std::string, std::string>{"ß", "U+00DF"}, {"😀", "U+1F600"}, {"²", "U+00B2"}}) {
    found.notInCodePage = c.first;
    EXPECT_EQ(notFoundNote(found, "bridge", false),
              "文件夹“bridge”的路径中有系统代码页无法表示的字符“" + c.first + "”（" + c.second +
                  "）：请把该文件夹改名，去掉这个字符\n");
  }
}

TEST(EngineerNotesText, AFolderTextTooLongForAnyPathIsNamedByItsStart) {
  EXPECT_EQ(notFoundNote(FoundSource(), std::string(70, 'a') + "/b", true),
            "以“" + std::string(60, 'a') + "…”开头的文件夹路径太长，系统不能接受\n");
  // The start ends before a character it would cut (桥: GBK where the
  // narrow text is, UTF-8 elsewhere).
  const bool gbk = std::filesystem::path::preferred_separator == '\\';
  EXPECT_EQ(
      notFoundNote(FoundSource(), std::string(59, 'a') + (gbk ? "\xC7\xC5" : "桥") + "/b", true),
      "以“" + std::string(59, 'a') + "…”开头的文件夹路径太长，系统不能接受\n");
  // A command line's is not kept at all.
  EXPECT_EQ(notFoundNote(FoundSource(), "", true), "文件夹路径太长，系统不能接受\n");
}

TEST(EngineerNotesText, EveryFailedOutputIsNamedWithItsCause) {
  ExportResult exported;
  exported.failed = {false, true, true, false};
  exported.faults[1] = {FileFailure::kNotRegularFile, 0};
  exported.faults[2] = {FileFailure::kOther, 0};
  exported.earlierKept = true;
  EXPECT_EQ(
      failedOutputsNote(exported, "bridge"),
      "没有替换任何输出文件，文件夹“bridge”中之前的转换结果保持原样（本次写出的文件已删除）：\n"
      "  prestress.dat：该名称下是文件夹、链接或设备，不是普通文件\n"
      "  TextRec.dat：读写失败\n");
  exported.earlierKept = false;
  exported.nothingWritten = true;
  EXPECT_EQ(failedOutputsNote(exported, "bridge"),
            "没有写入任何文件，文件夹“bridge”中的输出文件都保持原样：\n"
            "  prestress.dat：该名称下是文件夹、链接或设备，不是普通文件\n"
            "  TextRec.dat：读写失败\n");
}

}  // namespace
