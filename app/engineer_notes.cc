#include "app/engineer_notes.h"

#include <algorithm>

#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "reader/source_line_texts.h"

namespace {

// Lost lines shown on the console; the inspector shows every one.
constexpr std::size_t kShownLostLines = 5;
// Source files passed over that a note names; the others are counted.
constexpr std::size_t kShownPassedOver = 5;

// A name from the file system, or a folder typed, within a line of a note.
std::string shown(const std::string& narrow) { return visibleControlBytesInLine(narrowTextToUtf8(narrow)); }

// A folder as a command argument that can be pasted back into cmd or
// PowerShell: in double quotes where it holds a blank or a character either
// takes for its own (桥&路 would run 路 as a command).
std::string asArgument(const std::string& folderText) {
  const std::string text = shown(folderText);
  if (text.find_first_of(" \t&()^%!,;='`{}@#<>|$") == std::string::npos && !text.empty()) return text;
  return "\"" + text + "\"";
}

std::string nameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : "、") + shown(name);
  return list;
}

}  // namespace

std::string lostLinesNote(const SourceLineReport& lines, const std::string& folderText) {
  if (lines.lostCount == 0) return std::string();
  std::string note = "有 " + std::to_string(lines.lostCount) + " 行没有按原样转换";
  const std::size_t shownCount = std::min(kShownLostLines, lines.lost.size());
  note += lines.lostCount > static_cast<std::int64_t>(shownCount)
              ? "，前 " + std::to_string(shownCount) + " 行：\n"
              : "：\n";
  for (std::size_t i = 0; i < shownCount; ++i) {
    const LostLine& lost = lines.lost[i];
    note += "  第 " + std::to_string(lost.line) + " 行";
    if (lost.tendon > 0) note += "（钢束 " + std::to_string(lost.tendon) + "）";
    note += "：" + lostLineText(lost, true) + "\n";
  }
  note += "运行 tendon-inspect " + asArgument(folderText) + " 查看全部\n";
  return note;
}

std::string passedOverNote(const FoundSource& found) {
  if (found.passedOverCount == 0) return std::string();
  std::string note = "文件夹中有 " + std::to_string(found.passedOverCount + 1) +
                     " 个 .dbs 文件，转换的是名称最大的 " + shown(found.entryName) + "；未转换：";
  if (found.passedOverCount <= kShownPassedOver) return note + nameList(found.passedOver) + "\n";
  const std::vector<std::string> first(found.passedOver.begin(),
                                       found.passedOver.begin() +
                                           std::min(kShownPassedOver, found.passedOver.size()));
  return note + nameList(first) + " 等 " + std::to_string(found.passedOverCount) + " 个\n";
}

std::string notTheTakenSourceNote(const std::string& given, const FoundSource& found) {
  const std::string name = shown(fileNameOf(given));
  return "没有转换：给出的 " + name + " 不是该文件夹转换的文件，转换该文件夹时取的是文件名排在最后的 " +
         shown(found.entryName) + "；要转换 " + name + "，请把它单独放进一个文件夹\n";
}

std::string notFoundNote(const FoundSource& found, bool folderTextTooLong) {
  if (folderTextTooLong) return "文件夹路径太长，系统不能接受\n";
  switch (found.whyNone) {
    case SourceNotFound::kNone:
      break;
    case SourceNotFound::kNoSuchFolder:
      return "该文件夹不存在\n";
    case SourceNotFound::kIsFile:
      return "输入的是一个文件，不是文件夹\n";
    case SourceNotFound::kIsSourceFile:
      return "输入的是 .dbs 文件本身：请输入它所在的文件夹\n";
    case SourceNotFound::kCannotList:
      return "无法列出该文件夹的内容" +
             (found.systemReason.empty() ? std::string() : "（" + found.systemReason + "）") + "\n";
    case SourceNotFound::kOtherCaseOnly:
      return "文件夹中只有扩展名大小写不同的文件（" + nameList(found.otherCaseNames) +
             "）：扩展名必须是小写的 .dbs\n";
    case SourceNotFound::kNoSourceFile:
      return "该文件夹中没有 .dbs 文件\n";
    case SourceNotFound::kUnmappable:
      return "文件夹路径中有系统代码页无法表示的字符\n";
    case SourceNotFound::kTooLong:
      return "文件夹路径太长，系统不能接受\n";
  }
  return std::string();
}

std::string noTendonNote(NoTendonReason reason) {
  return "没有写入任何文件，输出文件保持原样：" + noTendonText(reason, true) + "\n";
}

std::string unreadableSourceNote(FileFailure failure, bool outOfMemory) {
  const std::string kept = "；没有写入任何文件，输出文件保持原样\n";
  if (outOfMemory) return "读取该 .dbs 文件时内存不足" + kept;
  switch (failure) {
    case FileFailure::kNotRegularFile:
      return "该 .dbs 文件不是普通文件（是管道、设备或文件夹）" + kept;
    case FileFailure::kSizeUnknown:
      return "该 .dbs 文件不是磁盘上的文件：其文件系统给不出它的大小（系统文件，如 /proc 下的文件）" +
             kept;
    default:
      return std::string();
  }
}

std::string outputsKeptNote() {
  return "没有写入任何文件，其他输出文件保持原样。该项目可能正在另一个程序中打开：请关闭它后重新转"
         "换\n";
}

std::string startFolderLostNote(const std::string& folderText) {
  return "没有转换 " + asArgument(folderText) +
         "：已无法回到程序启动时所在的文件夹（命令行上的路径从那里算起）\n";
}
