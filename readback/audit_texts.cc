/*
 * Words the messages about the folder, its source and the source's lines in the report's language.
 * Most functions hand say an English and a Chinese pattern together with the values for the names
 * in braces, and get back the one sentence. Both patterns share one set of values, so a name used
 * in either must be among them. Some sentences are made by joining others, which is why the parts
 * carry no closing full stop. Nothing is checked here: the caller decides which message applies.
 */
#include "readback/audit_texts.h"

#include "platform/gbk_text.h"

std::string listText(const Language& say, const std::vector<std::string>& items) {
  std::string list;
  for (const std::string& item : items) {
    // The test is on the text so far, not on the position, so empty items at the front leave no
    // trace: "" and "a" give "a", while "a" and "" give "a, ".
    if (!list.empty()) list += say.say(", ", "、");
    list += item;
  }
  return list;
}

// The text is joined on, not filled into a pattern, so braces in it stay as they are.
std::string quotedText(const Language& say, const std::string& utf8) {
  return say.say("\"", "“") + utf8 + say.say("\"", "”");
}

// `start` is shown as given, already cut by the caller; `size` is the length of the whole text,
// not of `start`.
std::string cutTextShownText(const Language& say, const std::string& start, std::size_t size) {
  return say.say("{start}… ({size} bytes)", "{start}…（共 {size} 字节）",
                 {{"start", start}, {"size", std::to_string(size)}});
}

namespace {

// Gives a fragment, not a sentence, since it is meant to follow the colon of a message such as
// cannotReadOutputText's.
std::string englishReason(const FileFault& fault, const std::string& systemWords) {
  std::string reason;
  switch (fault.failure) {
    case FileFailure::kMissing:
      reason = "missing";
      break;
    case FileFailure::kDenied:
      reason = "no permission to read it, or another program holds it";
      break;
    case FileFailure::kNotRegularFile:
      reason = "not a regular file (a FIFO, a device or a folder stands there)";
      break;
    case FileFailure::kSizeUnknown:
      reason =
          "not a file on a disk: its file system gives no size for it (a file of the system, as "
          "under /proc)";
      break;
    case FileFailure::kOutOfMemory:
      reason = "memory ran out while it was read";
      break;
    // Catches each failure not listed above, so the reason is never empty.
    default:
      reason = "unreadable";
      break;
  }
  // With the system's words "Permission denied", an unreadable file gives "unreadable (Permission
  // denied)"; without them the brackets are dropped.
  if (!systemWords.empty()) reason += " (" + systemWords + ")";
  return reason;
}

// The system's own words are English: Chinese gets words of our own.
std::string chineseReason(const FileFault& fault, const std::string&) {
  // The unused second parameter keeps the signature equal to englishReason's, which
  // unreadableReasonText needs to choose between the two.
  return fileFaultText(fault);
}

}  // namespace

std::string unreadableReasonText(const Language& say, const FileFault& fault,
                                 const std::string& systemWords) {
  // Chooses a function by language, then calls it, so only the chosen reason is built. Both
  // functions must keep the same signature.
  return say.say(&englishReason, &chineseReason)(fault, systemWords);
}

std::string noSourceText(const Language& say, const FoundSource& found, const std::string& folder) {
  const MessagePlaces places = {{"folder", folder}};
  switch (found.whyNone) {
    case SourceNotFound::kNoSuchFolder:
      return say.say("nothing to inspect: there is no folder {folder}",
                     "没有可检查的内容：找不到文件夹“{folder}”", places);
    case SourceNotFound::kUnreachable:
      return say.say(
          "nothing to inspect: the network path of the folder {folder} cannot be reached",
          "没有可检查的内容：无法连接文件夹“{folder}”所在的网络路径", places);
    case SourceNotFound::kIsFile:
      return say.say("nothing to inspect: {folder} is a file, not a folder",
                     "没有可检查的内容：“{folder}”是一个文件，不是文件夹", places);
    case SourceNotFound::kIsSourceFile:
      return say.say(
          "nothing to inspect: {folder} is the .dbs file itself; give the folder that holds it",
          "没有可检查的内容：“{folder}”是 .dbs 文件本身，请给出它所在的文件夹", places);
    case SourceNotFound::kUnmappable:
      // Only the Chinese pattern names the character, so this case needs its own values instead of
      // `places`. The English one simply leaves {character} out.
      return say.say(
          "nothing to inspect: the folder text {folder} holds characters the system's code page "
          "cannot spell",
          "没有可检查的内容：文件夹“{folder}”的路径中有系统代码页无法表示的字符{character}"
          "：请把该文件夹改名，"
          "去掉这个字符",
          {{"folder", folder}, {"character", characterNamed(found.notInCodePage)}});
    case SourceNotFound::kTooLong:
      return say.say(
          "nothing to inspect: the folder text {folder} is longer than any path the system takes",
          "没有可检查的内容：文件夹“{folder}”的路径太长，系统不能接受", places);
    default:
      // An empty result is no message: a caller has to test for it and fall back on a more general
      // text.
      return std::string();
  }
}

std::string unlistableFolderText(const Language& say, const FoundSource& found,
                                 const std::string& folder) {
  // The folder sentence is complete on its own; the reason is added in brackets only if there is
  // one, so that no empty pair is shown.
  std::string text = say.say("cannot list the folder {folder}", "无法列出文件夹“{folder}”的内容",
                             {{"folder", folder}});
  // The system's own words are English: Chinese gets words of our own.
  const std::string reason = say.say(found.systemReason, fileFaultText(found.listFault));
  if (!reason.empty()) text += say.say(" (", "（") + reason + say.say(")", "）");
  return text;
}

// The shared core of the three messages below, which put their own words before or after it. A
// change to how it starts or ends shows in all of them.
std::string otherCaseOnlyText(const Language& say, const std::vector<std::string>& names) {
  return say.say(
      "the folder holds no .dbs file, only {names}: the converter takes the extension only in "
      "lower "
      "case",
      "文件夹中没有 .dbs 文件，只有 {names}：转换程序只接受小写的扩展名 .dbs",
      {{"names", listText(say, names)}});
}

std::string outputsOnlyOtherCaseText(const Language& say, const std::vector<std::string>& names) {
  // The added part brings its own semicolon, so the core must end without punctuation.
  return otherCaseOnlyText(say, names) +
         say.say("; only the outputs are checked", "；只检查输出文件");
}

std::string noOutputsOtherCaseText(const Language& say, const std::string& folder,
                                   const std::vector<std::string>& names) {
  // The first part ends with its semicolon, and in English a space, because the core follows
  // directly.
  return say.say("nothing to inspect: {folder} holds none of the four output files; ",
                 "没有可检查的内容：“{folder}”中没有四个输出文件中的任何一个；",
                 {{"folder", folder}}) +
         otherCaseOnlyText(say, names);
}

std::string nothingToPreviewOtherCaseText(const Language& say,
                                          const std::vector<std::string>& names) {
  return say.say("nothing to preview: ", "没有可预览的内容：") + otherCaseOnlyText(say, names);
}

std::string outputsOnlyText(const Language& say) {
  return say.say("the folder holds no .dbs file: only the outputs are checked",
                 "文件夹中没有 .dbs 文件：只检查输出文件");
}

std::string nothingToPreviewText(const Language& say, const std::string& folder) {
  return say.say("nothing to preview: {folder} holds no .dbs file",
                 "没有可预览的内容：“{folder}”中没有 .dbs 文件", {{"folder", folder}});
}

std::string noSourceNoOutputsText(const Language& say, const std::string& folder) {
  return say.say("nothing to inspect: {folder} holds no .dbs file and no output files",
                 "没有可检查的内容：“{folder}”中既没有 .dbs 文件，也没有输出文件",
                 {{"folder", folder}});
}

std::string notConvertedYetText(const Language& say, const std::string& folder,
                                const std::string& source) {
  // {folder} stands twice in each pattern, once in the sentence and once in the suggested command,
  // so the filling has to replace both.
  return say.say(
      "the folder has not been converted yet: {folder} holds {source} but none of the four output "
      "files (tendon-inspect --preview {folder} checks the source before converting)",
      "该文件夹尚未转换：“{folder}”中有 {source}，但没有四个输出文件中的任何一个"
      "（tendon-inspect --preview {folder} 可在转换前检查源文件）",
      {{"folder", folder}, {"source", source}});
}

// `reason` is a fragment without a full stop, as unreadableReasonText gives it: "cannot read
// {file} in {folder}: missing".
std::string cannotReadOutputText(const Language& say, const std::string& file,
                                 const std::string& folder, const std::string& reason) {
  return say.say("cannot read {file} in {folder}: {reason}",
                 "无法读取 {file}（位于 {folder}）：{reason}",
                 {{"file", file}, {"folder", folder}, {"reason", reason}});
}

std::string cannotReadSourceText(const Language& say, const std::string& file,
                                 const std::string& folder, const std::string& reason) {
  return say.say("cannot read the source file {file} in {folder}: {reason}",
                 "无法读取源文件 {file}（位于 {folder}）：{reason}",
                 {{"file", file}, {"folder", folder}, {"reason", reason}});
}

// `source` is the file the converter takes, not the one passed over. The message does not name the
// latter, so the caller has to show it beside the text.
std::string passedOverText(const Language& say, const std::string& source) {
  return say.say("another .dbs file, passed over: the converter takes the greatest name, {source}",
                 "已略过：转换程序只取文件名排在最后的 .dbs 文件 {source}", {{"source", source}});
}

// Stands for the files that are not reported one by one; `count` is their number alone, not the
// total.
std::string morePassedOverText(const Language& say, std::uint64_t count) {
  return say.say("{count} more .dbs files, passed over", "另有 {count} 个 .dbs 文件也已略过",
                 {{"count", std::to_string(count)}});
}

std::string outputsOlderText(const Language& say) {
  return say.say("the outputs are older than the source: it was changed after converting",
                 "输出文件比源文件旧：源文件在转换后被修改过");
}

std::string previewNoticeText(const Language& say) {
  return say.say(
      "preview: the source alone, as a conversion would carry it; no output "
      "file was read",
      "预览：只检查源文件（按转换程序的方式读取），未读取输出文件");
}

// `token` is the number as the source spells it, and `value` what is written in its place, already
// made into text by the caller. A token such as 1e999 is too large, as doubles end near 1.8e308.
std::string beyondRangeText(const Language& say, const std::string& key, const std::string& token,
                            const std::string& value) {
  return say.say("{key}: {token} is beyond the range of a double: written as {value}",
                 "{key}：{token} 超出双精度范围：写为 {value}",
                 {{"key", key}, {"token", token}, {"value", value}});
}

// Below the range means too close to zero, not too far negative: 1e-400 is an example, while
// -1e999 would belong to beyondRangeText. The result is zero, so no value is passed.
std::string belowRangeText(const Language& say, const std::string& key, const std::string& token) {
  return say.say("{key}: {token} is below the range of a double: written as zero",
                 "{key}：{token} 太接近 0，双精度数无法表示：写为 0",
                 {{"key", key}, {"token", token}});
}

std::string nameNotGbkText(const Language& say, const std::string& name) {
  return say.say("the name holds bytes that are not GBK: {name}",
                 "名称中有不属于 GBK 编码的字节：{name}", {{"name", name}});
}

// The shortened name comes first, the full one second; both are strings, so swapping them still
// compiles. The 20 bytes are spelled out in both patterns and must be changed here if the slot's
// size changes.
std::string nameCutText(const Language& say, const std::string& kept, const std::string& name) {
  return say.say("the name is cut to fit its 20-byte slot: \"{kept}\" of \"{name}\"",
                 "名称超过名称槽的 20 字节，截为“{kept}”（原为“{name}”）",
                 {{"kept", kept}, {"name", name}});
}

std::string givenTwiceText(const Language& say, const std::string& key, std::int64_t earlier) {
  return say.say("{key} is given twice: line {earlier} is overridden by this line",
                 "{key} 出现两次：第 {earlier} 行被本行覆盖",
                 {{"key", key}, {"earlier", std::to_string(earlier)}});
}

std::string utf8SourceText(const Language& say) {
  return say.say(
      "the source is UTF-8 text: its names are converted to GBK for the name table and "
      "the script, as the converter does",
      "源文件是 UTF-8 文本：名称按转换程序的做法转为 GBK 后写入名称表和脚本");
}

std::string moreNotCarriedText(const Language& say, std::int64_t count) {
  return say.say("not carried over: {count} more lines of other keys the outputs have no field for",
                 "未转换：另有 {count} 行其他键，输出文件中没有它们的位置",
                 {{"count", std::to_string(count)}});
}

// `count` is passed apart from `points` because the list may be cut: a count of 12 with points 3,
// 5, 7 and `more` set gives "12 points have no X line (3, 5, 7, …)".
std::string pointsWithoutXText(const Language& say, std::size_t count,
                               const std::vector<int>& points, bool more) {
  std::vector<std::string> listed;
  for (int p : points) listed.push_back(std::to_string(p));
  // The ellipsis goes in as a last item, so listText puts the language's separator before it too.
  if (more) listed.push_back("…");
  return say.say("{count} points have no X line ({list}): written as zeros",
                 "{count} 个点没有 X 行（{list}）：X 写为 0",
                 {{"count", std::to_string(count)}, {"list", listText(say, listed)}});
}

// For a tendon without a single line in the source; one that has lines but no Name among them gets
// noNameLineText instead.
std::string unnamedTendonText(const Language& say) {
  return say.say("no line names this tendon: it is written as an empty tendon",
                 "源文件中没有该钢束的任何行：写为空钢束");
}

std::string noNameLineText(const Language& say) {
  return say.say("no Name line: the name is empty", "没有 Name 行：名称为空");
}

std::string noGeometryText(const Language& say) {
  return say.say("no geometry: the tendon has no points", "没有几何数据：该钢束没有点");
}

// `numberedName` comes ready-made with the run's number in it. The message only explains why that
// number follows the run holding the Name line.
std::string tendonRunsText(const Language& say, int runs, const std::string& numberedName) {
  return say.say(
      "its lines stand in {runs} runs, so its numbered name carries the number of "
      "the run of its Name line ({name})",
      "该钢束的行分成 {runs} 段，带序号的名称按 Name 行所在的段编号（{name}）",
      {{"runs", std::to_string(runs)}, {"name", numberedName}});
}

// `reason` ends the sentence after a colon, so it should be a fragment without a full stop.
std::string noTendonMismatchText(const Language& say, const std::string& reason) {
  return say.say("the source gives no tendon, so the converter writes nothing for it: {reason}",
                 "源文件中没有钢束，转换程序不会为它写入任何文件：{reason}", {{"reason", reason}});
}
