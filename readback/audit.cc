#include "readback/audit.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "readback/engineering_notices.h"
#include "readback/project_title.h"
#include "readback/source_audit.h"
#include "readback/source_preview.h"
#include "reader/engineering_checks.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"

namespace {

std::string reasonFor(const UnreadableFile& file, const Language& say) {
  // The system's own words are English: Chinese gets words of our own.
  if (say.id == LanguageId::kChinese) return fileFaultText({file.failure, file.systemError});
  std::string reason;
  switch (file.failure) {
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
    default:
      reason = "unreadable";
      break;
  }
  if (!file.reason.empty()) reason += " (" + file.reason + ")";
  return reason;
}

int statusOf(const Findings& findings) {
  if (findings.count(FindingKind::kDamaged) > 0 || findings.count(FindingKind::kMismatch) > 0) {
    return kAuditDisagrees;
  }
  return findings.count(FindingKind::kLost) > 0 ? kAuditLostLines : kAuditAgrees;
}

}  // namespace

namespace {

// The names in `names` (narrow code page), shown one after another.
std::string nameList(const std::vector<std::string>& names, const Language& say) {
  std::string list;
  for (const std::string& name : names) {
    if (!list.empty()) list += say.say(", ", "、");
    list += narrowTextToUtf8(name);
  }
  return list;
}

// Why the folder text gave no source, where that says more than "no .dbs
// file"; "" where it does not.
std::string whyNoSource(const std::string& folderShown, const FoundSource& found,
                        const Language& say) {
  const MessagePlaces places = {{"folder", folderShown}};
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
      return say.say(
          "nothing to inspect: the folder text {folder} holds characters the system's code page "
          "cannot spell",
          "没有可检查的内容：文件夹“{folder}”的路径中有系统代码页无法表示的字符{character}"
          "：请把该文件夹改名，"
          "去掉这个字符",
          {{"folder", folderShown}, {"character", characterNamed(found.notInCodePage)}});
    case SourceNotFound::kTooLong:
      return say.say(
          "nothing to inspect: the folder text {folder} is longer than any path the system takes",
          "没有可检查的内容：文件夹“{folder}”的路径太长，系统不能接受", places);
    default:
      return std::string();
  }
}

// The folder exists but cannot be listed: the converter would not find
// its source there, so the outputs alone prove nothing.
std::string unlistableFolderError(const std::string& folderShown, const FoundSource& found,
                                  const Language& say) {
  std::string text = say.say("cannot list the folder {folder}", "无法列出文件夹“{folder}”的内容",
                             {{"folder", folderShown}});
  const std::string reason =
      say.id == LanguageId::kChinese ? fileFaultText(found.listFault) : found.systemReason;
  if (!reason.empty()) text += say.say(" (", "（") + reason + say.say(")", "）");
  return text;
}

// The folder holds only sources whose extension is written in other
// letters, which the converter does not take.
std::string otherCaseText(const FoundSource& found, const Language& say) {
  return say.say(
      "the folder holds no .dbs file, only {names}: the converter takes the extension only in "
      "lower "
      "case",
      "文件夹中没有 .dbs 文件，只有 {names}：转换程序只接受小写的扩展名 .dbs",
      {{"names", nameList(found.otherCaseNames, say)}});
}

// Why the folder's outputs cannot be inspected, once opening them failed.
std::string unreadableProjectError(const std::string& folder, const FoundSource& found,
                                   const UnreadableFile& unreadable, const Language& say) {
  const std::string folderShown = narrowTextToUtf8(folder);
  const std::string why = whyNoSource(folderShown, found, say);
  if (!why.empty()) return why;
  bool anyOutput = false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    anyOutput = anyOutput || !openInFolderForReading(folder, kOutputFileNames[f]).failed();
  }
  if (anyOutput || unreadable.failure != FileFailure::kMissing) {
    return say.say("cannot read {file} in {folder}: {reason}",
                   "无法读取 {file}（位于 {folder}）：{reason}",
                   {{"file", unreadable.name},
                    {"folder", folderShown},
                    {"reason", reasonFor(unreadable, say)}});
  }
  if (found.whyNone == SourceNotFound::kOtherCaseOnly) {
    return say.say("nothing to inspect: {folder} holds none of the four output files; ",
                   "没有可检查的内容：“{folder}”中没有四个输出文件中的任何一个；",
                   {{"folder", folderShown}}) +
           otherCaseText(found, say);
  }
  if (found.shownPath.empty()) {
    return say.say("nothing to inspect: {folder} holds no .dbs file and no output files",
                   "没有可检查的内容：“{folder}”中既没有 .dbs 文件，也没有输出文件",
                   {{"folder", folderShown}});
  }
  return say.say(
      "the folder has not been converted yet: {folder} holds {source} but none of the four output "
      "files (tendon-inspect --preview {folder} checks the source before converting)",
      "该文件夹尚未转换：“{folder}”中有 {source}，但没有四个输出文件中的任何一个"
      "（tendon-inspect --preview {folder} 可在转换前检查源文件）",
      {{"folder", folderShown}, {"source", narrowTextToUtf8(found.entryName)}});
}

// What the folder around the source tells: other sources passed over,
// outputs older than the source.
void noteSourceSurroundings(const FoundSource& found, const std::string& sourceName, bool timed,
                            std::int64_t sourceTime, const ProjectFiles& files, const Language& say,
                            Findings& findings) {
  for (const std::string& other : found.passedOver) {
    findings.add(
        {FindingKind::kNotice, narrowTextToUtf8(other), 0, 0,
         say.say("another .dbs file, passed over: the converter takes the greatest name, {source}",
                 "已略过：转换程序只取文件名排在最后的 .dbs 文件 {source}",
                 {{"source", sourceName}}),
         ""});
  }
  if (found.passedOverCount > found.passedOver.size()) {
    const std::string more = std::to_string(found.passedOverCount - found.passedOver.size());
    findings.add({FindingKind::kNotice, "", 0, 0,
                  say.say("{count} more .dbs files, passed over",
                          "另有 {count} 个 .dbs 文件也已略过", {{"count", more}}),
                  ""});
  }
  if (timed && files.modified[kTendonDataFile] < sourceTime) {
    findings.add({FindingKind::kNotice, kOutputFileNames[kTendonDataFile], 0, 0,
                  say.say("the outputs are older than the source: it was changed after converting",
                          "输出文件比源文件旧：源文件在转换后被修改过"),
                  ""});
  }
}

// The verdict on a source that cannot be read, with the cause `source`
// keeps.
void sourceUnreadable(const std::string& folder, const PlatformFile& source, const Language& say,
                      AuditResult& result) {
  const UnreadableFile file{result.sourceName, source.failure(), systemErrorText(source),
                            source.systemError()};
  result.status = kAuditUnreadable;
  result.error = say.say("cannot read the source file {file} in {folder}: {reason}",
                         "无法读取源文件 {file}（位于 {folder}）：{reason}",
                         {{"file", result.sourceName},
                          {"folder", narrowTextToUtf8(folder)},
                          {"reason", reasonFor(file, say)}});
}

// Reads the source exactly as the converter reads it and, at the same time
// on a second thread, line by line for what each line did; the outputs are
// compared with the table on the first thread as soon as it stands.
// Returns false, with the error in `result`, when the source cannot be read.
bool auditSource(const std::string& folder, const FoundSource& found, ProjectFiles& files,
                 const Language& say, bool keepPoints, AuditResult& result) {
  result.sourceName = narrowTextToUtf8(found.entryName);
  // By the path the reader takes too, not by the shown name: a name that is
  // not UTF-8 is shown with U+FFFD, which names no file.
  PlatformFile source = openForReading(found.shownPath);
  std::int64_t sourceTime = 0;
  const bool timed = modificationTimeOf(source, sourceTime);
  const std::string path = found.shownPath;
  TendonTable table;
  bool tableRead = false;
  SourceLineReport lineReport;
  std::vector<EngineeringCheck> checks;
  Findings outputFindings;
  // A failure on the reading thread (memory, a thread that cannot start)
  // comes back to this one, where it ends the program as any other would.
  std::exception_ptr readerFailure;
  std::thread reader([&] {
    try {
      // Half the cores at most: the line pass and the comparison run
      // beside it, and measured with all twelve the line pass took up to
      // twice as long.
      const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
      tableRead = readSourceTable(path, table, lineReport, kSourceReadBlock,
                                  std::min(kMostSourceThreads, cores / 2));
      if (!tableRead) return;
      // Before the inspection, which may take the points.
      checks = engineeringChecks(table, lineReport, nameSlotLength);
      InspectOptions options;
      // A source without tendons is no conversion of anything: the outputs
      // are checked against each other only.
      options.source = table.empty() ? nullptr : &table;
      options.keepPoints = keepPoints;
      result.project = inspectProject(files, options, say, outputFindings);
    } catch (...) {
      readerFailure = std::current_exception();
    }
  });
  SourceAudit lines(result.sourceName, say, result.findings);
  bool linesRead = false;
  try {
    linesRead = !source.failed() && lines.readLines(source);
  } catch (...) {
    reader.join();
    throw;
  }
  reader.join();
  if (readerFailure) std::rethrow_exception(readerFailure);
  if (!linesRead || !tableRead) {
    sourceUnreadable(folder, source, say, result);
    return false;
  }
  lines.finish(table, lineReport);
  addEngineeringNotices(checks, table, result.sourceName, say, result.findings);
  result.projectTitle = projectTitleOf(source);
  result.findings.addAll(outputFindings);
  noteSourceSurroundings(found, result.sourceName, timed, sourceTime, files, say, result.findings);
  return true;
}

// The source alone, as a conversion would carry it: its lines, and the
// tendons it would write. False, with the error in `result`, when it
// cannot be read.
bool previewSource(const std::string& folder, const FoundSource& found, const Language& say,
                   bool keepPoints, AuditResult& result) {
  result.sourceName = narrowTextToUtf8(found.entryName);
  result.preview = true;
  PlatformFile source = openForReading(found.shownPath);
  TendonTable table;
  SourceLineReport lineReport;
  SourceAudit lines(result.sourceName, say, result.findings);
  const bool linesRead = !source.failed() && lines.readLines(source);
  if (!linesRead || !readSourceTable(found.shownPath, table, lineReport)) {
    sourceUnreadable(folder, source, say, result);
    return false;
  }
  lines.finish(table, lineReport);
  addEngineeringNotices(engineeringChecks(table, lineReport, nameSlotLength), table,
                        result.sourceName, say, result.findings);
  result.projectTitle = projectTitleOf(source);
  result.project = previewProject(table, keepPoints);
  noteSourceSurroundings(found, result.sourceName, false, 0, ProjectFiles(), say, result.findings);
  result.findings.add(
      {FindingKind::kNotice, "", 0, 0,
       say.say("preview: the source alone, as a conversion would carry it; no output "
               "file was read",
               "预览：只检查源文件（按转换程序的方式读取），未读取输出文件"),
       ""});
  return true;
}

}  // namespace

AuditResult auditFolder(const std::string& folder, const Language& say, bool keepPoints,
                        bool preview) {
  AuditResult result;
  const FoundSource found = findSourceFile(folder);
  if (found.whyNone == SourceNotFound::kCannotList) {
    result.status = kAuditUnreadable;
    result.error = unlistableFolderError(narrowTextToUtf8(folder), found, say);
    return result;
  }
  if (preview) {
    if (found.shownPath.empty()) {
      result.status = kAuditUnreadable;
      result.error = whyNoSource(narrowTextToUtf8(folder), found, say);
      if (found.whyNone == SourceNotFound::kOtherCaseOnly) {
        result.error =
            say.say("nothing to preview: ", "没有可预览的内容：") + otherCaseText(found, say);
      } else if (result.error.empty()) {
        result.error = say.say("nothing to preview: {folder} holds no .dbs file",
                               "没有可预览的内容：“{folder}”中没有 .dbs 文件",
                               {{"folder", narrowTextToUtf8(folder)}});
      }
      return result;
    }
    if (!previewSource(folder, found, say, keepPoints, result)) return result;
    result.findings.sortByLine();
    result.status = statusOf(result.findings);
    return result;
  }
  ProjectFiles files;
  UnreadableFile unreadable;
  if (!openProjectFiles(folder, files, unreadable)) {
    result.status = kAuditUnreadable;
    result.error = unreadableProjectError(folder, found, unreadable, say);
    return result;
  }
  if (!found.shownPath.empty()) {
    if (!auditSource(folder, found, files, say, keepPoints, result)) return result;
  } else {
    const std::string noSource =
        found.whyNone == SourceNotFound::kOtherCaseOnly
            ? otherCaseText(found, say) +
                  say.say("; only the outputs are checked", "；只检查输出文件")
            : say.say("the folder holds no .dbs file: only the outputs are checked",
                      "文件夹中没有 .dbs 文件：只检查输出文件");
    result.findings.add({FindingKind::kNotice, "", 0, 0, noSource, ""});
    InspectOptions options;
    options.keepPoints = keepPoints;
    result.project = inspectProject(files, options, say, result.findings);
  }
  result.findings.sortByLine();
  result.status = statusOf(result.findings);
  return result;
}
