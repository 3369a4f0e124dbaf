#include "app/engineer_notes.h"

#include <algorithm>

#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "reader/source_line_texts.h"

namespace {

// Lost lines shown on the console; the inspector shows every one.
constexpr std::size_t kShownLostLines = 5;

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

std::string utf8SourceNote(const SourceLineReport& lines) {
  if (!lines.utf8) return std::string();
  return "源文件是 UTF-8 编码：其中的钢束名称已转换为 GBK 写入\n";
}

std::string engineeringChecksNote(std::size_t checks, const std::string& folderText) {
  if (checks == 0) return std::string();
  return "有 " + std::to_string(checks) + " 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
         asArgument(folderText) + " 查看\n";
}

std::string passedOverNote(const FoundSource& found) {
  if (found.passedOver.empty()) return std::string();
  return "文件夹中有 " + std::to_string(found.passedOver.size() + 1) +
         " 个 .dbs 文件，转换的是名称最大的 " + shown(found.entryName) + "；未转换：" +
         nameList(found.passedOver) + "\n";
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

namespace {

// Why one output failed, as a line; "" where the common words say it.
std::string failedOutputLine(const ExportResult& result, int f) {
  const std::string output = kOutputFileNames[f];
  const std::string& detail = result.detail[f];
  const std::string because = detail.empty() ? std::string() : "（" + detail + "）";
  switch (result.problem[f]) {
    case OutputProblem::kIsSource:
      return output + " 与源文件 " + shown(detail) + " 是同一个文件（硬链接）：写入它会改写源文件\n";
    case OutputProblem::kIsOtherSource:
      return output + " 与 " + shown(detail) + " 是同一个文件（硬链接）：写入它会改写该 .dbs 文件\n";
    case OutputProblem::kIsOtherOutput:
      return output + " 与 " + detail + " 是同一个文件（硬链接）：两个输出文件不能是同一个文件\n";
    case OutputProblem::kInUse:
      return output + " 正被另一个转换写入（同一文件夹的另一个转换尚未结束）：请等它结束后重新转换\n";
    case OutputProblem::kWrite:
      return output + " 写入失败" + because + "\n";
    case OutputProblem::kReplace:
      return output + " 已写好，但无法替换原来的文件：它仍是之前的转换结果\n";
    case OutputProblem::kNone:
    case OutputProblem::kOpen:
      break;
  }
  return std::string();
}

}  // namespace

std::string failedOutputsNote(const ExportResult& result) {
  std::string note;
  bool held = false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (!result.failed[f]) continue;
    note += failedOutputLine(result, f);
    held = held || result.problem[f] == OutputProblem::kOpen;
  }
  if (result.nothingWritten) {
    note += held ? "没有写入任何文件，其他输出文件保持原样。该项目可能正在另一个程序中打开：请关闭它后"
                   "重新转换\n"
                 : "没有写入任何文件，其他输出文件保持原样\n";
  } else if (result.earlierKept) {
    note += "没有替换任何输出文件：之前的转换结果保持原样（本次写出的文件已删除）\n";
  }
  return note;
}

std::string startFolderLostNote(const std::string& folderText) {
  return "没有转换 " + asArgument(folderText) +
         "：已无法回到程序启动时所在的文件夹（命令行上的路径从那里算起）\n";
}
