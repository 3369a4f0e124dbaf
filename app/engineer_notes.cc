/*
 * Turns the results of the folder scan, the reading, the checks and the export into Chinese notes
 * for the engineer. The functions only build strings: the dialogue and the folder run pass them to
 * writeNote, which writes nothing for an empty one, so "" is how a note says it does not apply.
 * Names in the narrow code page are turned into UTF-8 by small helpers before they join a
 * sentence, and folders meant for pasting are quoted as arguments too.
 */
#include "app/engineer_notes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "format/output_files.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "reader/source_line_texts.h"

namespace {

// Lost lines shown on the console; the inspector shows every one.
constexpr std::size_t kShownLostLines = 5;
// Source files passed over that a note names; the others are counted.
constexpr std::size_t kShownPassedOver = 5;

// A name from the file system, or a folder typed, within a line of a note.
std::string shown(const std::string& narrow) {
  // The conversion is needed because the notes are UTF-8 while paths are kept in the narrow code
  // page; mixing the two would garble the line.
  return visibleControlBytesInLine(narrowTextToUtf8(narrow));
}

// A folder as an argument to paste into cmd or PowerShell: quoted where it
// holds a blank or a character either takes for its own (桥&路 would run 路
// as a command).
std::string asArgument(const std::string& folderText) {
  const std::string text = shown(folderText);
  // The search runs on the UTF-8 text, where an ASCII byte is always a character of its own. In
  // GBK the second byte of a Chinese character can equal | or ^ and would match falsely. An empty
  // text is quoted as well, or the argument would vanish from the command.
  if (text.find_first_of(" \t&()^%!,;='`{}@#<>|$") == std::string::npos && !text.empty())
    return text;
  // Backslashes before the closing quote are doubled, or the last would
  // make that quote part of the name (D:\三 号桥\).
  const std::size_t trailing = text.size() - (text.find_last_not_of('\\') + 1);
  return "\"" + text + std::string(trailing, '\\') + "\"";
}

// The folder as the inspector's argument: after -- where it would be taken
// for an option.
std::string asInspectedFolder(const std::string& folderText) {
  const std::string argument = asArgument(folderText);
  // Looks at the folder as typed, since quoting may have put a quote before the dash. The folder
  // -old becomes `-- -old`.
  return folderText.rfind('-', 0) == 0 ? "-- " + argument : argument;
}

// A path within a Chinese sentence: its own quotes mark where it ends, so
// that a folder named 不存在 still reads right.
std::string inQuotes(const std::string& narrow) { return "“" + shown(narrow) + "”"; }

std::string folderNamed(const std::string& folderText) { return "文件夹" + inQuotes(folderText); }

std::string nameList(const std::vector<std::string>& names) {
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : "、") + shown(name);
  return list;
}

}  // namespace

std::string lostLinesNote(const SourceLineReport& lines, const std::string& folderText,
                          const FoundSource& found) {
  if (lines.lostCount == 0) return std::string();
  std::string note = "源文件 " + shown(found.entryName) + " 中有 " +
                     std::to_string(lines.lostCount) + " 行没有按原样转换";
  // The count and the list of lost lines are separate, so the list's own size also bounds the
  // loop. With 8 lines lost and listed, the note announces the first 5; with 3 it ends in a plain
  // colon and shows them all.
  const std::size_t shownCount = std::min(kShownLostLines, lines.lost.size());
  note += lines.lostCount > static_cast<std::int64_t>(shownCount)
              ? "，前 " + std::to_string(shownCount) + " 行：\n"
              : "：\n";
  for (std::size_t i = 0; i < shownCount; ++i) {
    const LostLine& lost = lines.lost[i];
    note += "  第 " + std::to_string(lost.line) + " 行";
    // A tendon number of 0 or less is left out, and the line is then named by its number alone.
    if (lost.tendon > 0) note += "（钢束 " + std::to_string(lost.tendon) + "）";
    note += "：" + lostLineText(lost, kNotesLanguage) + "\n";
  }
  note += "运行 tendon-inspect " + asInspectedFolder(folderText) + " 查看全部\n";
  return note;
}

std::string utf8SourceNote(const SourceLineReport& lines) {
  if (!lines.utf8) return std::string();
  return "源文件是 UTF-8 编码：其中的钢束名称已转换为 GBK 写入\n";
}

std::string engineeringChecksNote(std::size_t checks, bool ran, const std::string& folderText) {
  // Tested before the count: checks that ran out of memory report 0, which would otherwise read as
  // nothing found.
  if (!ran) {
    return "内存不足，没有做工程检查（输出文件不受影响），运行 tendon-inspect " +
           asArgument(folderText) + " 检查\n";
  }
  if (checks == 0) return std::string();
  return "有 " + std::to_string(checks) +
         " 处工程提示（桥梁模型可能与源文件的意图不同），运行 tendon-inspect " +
         asArgument(folderText) + " 查看\n";
}

std::string passedOverNote(const FoundSource& found, const std::string& folderText) {
  if (found.passedOverCount == 0) return std::string();
  // The file taken is not among those passed over, hence the + 1: with 2 passed over the folder
  // holds 3.
  std::string note = folderNamed(folderText) + "中有 " + std::to_string(found.passedOverCount + 1) +
                     " 个 .dbs 文件，转换的是文件名排在最后的 " + shown(found.entryName) +
                     "；未转换：";
  if (found.passedOverCount <= kShownPassedOver) return note + nameList(found.passedOver) + "\n";
  // With 7 passed over, five names are followed by the full count, 7. The smaller of the two sizes
  // keeps the range inside the list should it hold fewer names than the count.
  const std::vector<std::string> first(
      found.passedOver.begin(),
      found.passedOver.begin() + std::min(kShownPassedOver, found.passedOver.size()));
  return note + nameList(first) + " 等 " + std::to_string(found.passedOverCount) + " 个\n";
}

std::string notTheTakenSourceNote(const std::string& given, const FoundSource& found) {
  const std::string name = shown(fileNameOf(given));
  return "没有转换：给出的 " + name +
         " 不是该文件夹转换的文件，转换该文件夹时取的是文件名排在最后的 " + shown(found.entryName) +
         "；要转换 " + name + "，请把它单独放进一个文件夹\n";
}

std::string notFoundNote(const FoundSource& found, const std::string& folderText,
                         bool folderTextTooLong) {
  // Comes before the reasons below because convertFolder does not scan for a text that is too
  // long: `found` is then a default value and explains nothing.
  if (folderTextTooLong) {
    // Only its start is kept, and that is too long to show whole.
    std::string start = shown(folderText);
    // convertFolders drops an argument that is too long and passes an empty text, so there is no
    // start to quote.
    if (start.empty()) return "文件夹路径太长，系统不能接受\n";
    // Cuts at 60 bytes, then steps back off UTF-8 continuation bytes so that no character is
    // split. With one letter before three-byte characters, byte 60 is the last of the character
    // starting at 58, and the cut moves to 58.
    std::size_t cut = std::min<std::size_t>(start.size(), 60);
    while (cut < start.size() && (static_cast<unsigned char>(start[cut]) & 0xC0) == 0x80) --cut;
    return "以“" + start.substr(0, cut) + "…”开头的文件夹路径太长，系统不能接受\n";
  }
  const std::string folder = folderNamed(folderText);
  // There is no default case: each reason returns its own sentence, and kNone falls out to the
  // empty note.
  switch (found.whyNone) {
    case SourceNotFound::kNone:
      break;
    case SourceNotFound::kNoSuchFolder:
      return "找不到" + folder + "\n";
    case SourceNotFound::kUnreachable:
      return "无法连接" + folder + "所在的网络路径：请检查网络连接和共享文件夹\n";
    case SourceNotFound::kIsFile:
      return inQuotes(folderText) + "是一个文件，不是文件夹\n";
    case SourceNotFound::kIsSourceFile:
      return inQuotes(folderText) + "是 .dbs 文件本身：请输入它所在的文件夹\n";
    case SourceNotFound::kCannotList:
      // The cause in brackets is left out when the listing recorded no fault, which would
      // otherwise leave empty brackets.
      return "无法列出" + folder + "的内容" +
             (found.listFault.failure == FileFailure::kNone
                  ? std::string()
                  : "（" + fileFaultText(found.listFault) + "）") +
             "\n";
    case SourceNotFound::kOtherCaseOnly:
      return folder + "中只有扩展名大小写不同的文件（" + nameList(found.otherCaseNames) +
             "）：扩展名必须是小写的 .dbs\n";
    case SourceNotFound::kNoSourceFile:
      return folder + "中没有 .dbs 文件\n";
    case SourceNotFound::kUnmappable:
      return folder + "的路径中有系统代码页无法表示的字符" + characterNamed(found.notInCodePage) +
             "：请把该文件夹改名，去掉这个字符\n";
    case SourceNotFound::kTooLong:
      return folder + "的路径太长，系统不能接受\n";
  }
  return std::string();
}

std::string blankInPathNote(const std::string& joined) {
  return "路径中有空格：" + inQuotes(joined) +
         "是一个文件夹，但不加引号时空格把它分成了几个路径。请把整个路径放在英文双引号中输入，例如 "
         "\"" +
         shown(joined) + "\"\n";
}

std::string sourceUnreadableNote(const FoundSource& found, const FileFault& fault) {
  std::string why = fileFaultText(fault);
  // A character missing from the code page replaces the system's cause, because renaming the file
  // is something the engineer can do about it.
  if (!found.notInCodePage.empty()) {
    why = "文件名中有系统代码页无法表示的字符" + characterNamed(found.notInCodePage) +
          "：请重命名该文件，去掉这个字符";
  }
  return "无法读取源文件" + inQuotes(found.shownPath) + (why.empty() ? "" : "：" + why) + "\n";
}

std::string noTendonNote(NoTendonReason reason, const FoundSource& found,
                         const std::string& folderText) {
  return "没有写入任何文件，" + folderNamed(folderText) + "中的输出文件保持原样：" +
         noTendonText(reason, kNotesLanguage, shown(found.entryName)) + "\n";
}

std::string outputFaultText(const FileFault& fault) {
  // Only a file in use gets its own advice; other causes keep the general text, which may be
  // empty, so callers that add punctuation around it must test for that.
  if (fileCauseOf(fault) == FileCause::kInUse) {
    return "文件正被另一个程序使用（可能是 KORVANTE）：请在该程序中关闭这个项目后重新转换";
  }
  return fileFaultText(fault);
}

namespace {

// Why output `f` failed.
std::string failedOutputCause(const ExportResult& result, int f) {
  // For the hard link cases `detail` holds the name of the file that this output turned out to be.
  const std::string& detail = result.detail[f];
  switch (result.problem[f]) {
    case OutputProblem::kIsSource:
      return "与源文件 " + shown(detail) +
             " 是同一个文件（硬链接）：写入它会改写源文件；请删除这个输出文件（源文件不受影响）后重"
             "新转换";
    case OutputProblem::kIsOtherSource:
      return "与 " + shown(detail) +
             " 是同一个文件（硬链接）：写入它会改写该 .dbs 文件；请删除这个输出文件（该 .dbs "
             "文件不受影响）后重新转换";
    case OutputProblem::kIsOtherOutput:
      return "与 " + detail +
             " 是同一个文件（硬链接）：两个输出文件不能是同一个文件；请删除其中一个后重新转换";
    case OutputProblem::kHasOtherName:
      return "在别处还有另一个名字（硬链接，例如带链接复制的项目或备份）：写入它会同时改写那个文件"
             "；"
             "请把它复制成一个独立的文件后重新转换";
    case OutputProblem::kInUse:
      return "正被另一个转换写入（同一文件夹的另一个转换尚未结束）：请等它结束后重新转换";
    case OutputProblem::kBesideBlocked:
      return "无法在它旁边写出新文件 " + std::string(kOutputReplacementNames[f]) + "：" +
             outputFaultText(result.faults[f]);
    case OutputProblem::kReplace: {
      // Put back after another failed: no cause of its own.
      const std::string cause = outputFaultText(result.faults[f]);
      return "已写好，但无法替换原来的文件" + (cause.empty() ? "" : "（" + cause + "）") +
             "：它仍是之前的转换结果";
    }
    case OutputProblem::kOutOfMemory:
      return "写入时内存不足，没有写完：请关闭其他程序后重新转换";
    // These have no sentence of their own: the text of the recorded fault is the whole
    // explanation.
    case OutputProblem::kNone:
    case OutputProblem::kOpen:
    case OutputProblem::kWrite:
      break;
  }
  return outputFaultText(result.faults[f]);
}

}  // namespace

std::string failedOutputsNote(const ExportResult& result, const std::string& folderText) {
  const std::string folder = folderNamed(folderText);
  // Chooses the heading by what the folder now holds, testing nothingWritten first, so it wins if
  // both flags are set. When memory runs out as the outputs are opened, exportOrFail sets only
  // earlierKept, and the second heading is used. The third is for a folder where only the outputs
  // listed below were not replaced.
  std::string note =
      result.nothingWritten ? "没有写入任何文件，" + folder + "中的输出文件都保持原样：\n"
      : result.earlierKept ? "没有替换任何输出文件，" + folder +
                                 "中之前的转换结果保持原样（本次写出的文件已删除）：\n"
                           : folder + "中以下输出文件没有替换，其他输出文件已写入：\n";
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (result.failed[f])
      note += "  " + std::string(kOutputFileNames[f]) + "：" + failedOutputCause(result, f) + "\n";
  }
  return note;
}

std::string startFolderLostNote(const std::string& folderText) {
  // The folder is given as it was typed, not resolved: without the starting folder a relative path
  // no longer leads to the right place.
  return "没有转换 " + asArgument(folderText) +
         "：已无法回到程序启动时所在的文件夹（命令行上的路径从那里算起）\n";
}

std::string cannotEnterNote(const std::string& folderText) {
  return "无法进入" + folderNamed(folderText) + "，没有转换\n";
}

std::string outputLostNote(CommandLine::Kind asked) {
  // Any kind other than the two questions is described as the dialogue.
  const char* what = asked == CommandLine::kHelp      ? "说明"
                     : asked == CommandLine::kVersion ? "版本"
                                                      : "对话";
  return std::string("无法写入标准输出：") + what + "没有完整送出\n";
}
