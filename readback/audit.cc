#include "readback/audit.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "reader/source_reader.h"
#include "readback/source_audit.h"

namespace {

std::string reasonFor(const UnreadableFile& file, const Language& say) {
  std::string reason;
  switch (file.failure) {
    case FileFailure::kMissing:
      reason = say.say("missing", "不存在");
      break;
    case FileFailure::kDenied:
      reason = say.say("no permission to read it", "没有读取权限");
      break;
    default:
      reason = say.say("unreadable", "无法读取");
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

AuditResult auditFolder(const std::string& folder, const Language& say, bool keepPoints) {
  AuditResult result;
  const std::string folderShown = narrowTextToUtf8(folder);
  const FoundSource found = findSourceFile(folder);
  const bool hasSource = !found.shownPath.empty();
  ProjectFiles files;
  UnreadableFile unreadable;
  if (!openProjectFiles(folder, files, unreadable)) {
    result.status = kAuditUnreadable;
    bool anyOutput = false;
    for (int f = 0; f < kOutputFileCount; ++f) {
      anyOutput = anyOutput || !openInFolderForReading(folder, kOutputFileNames[f]).failed;
    }
    if (!anyOutput && unreadable.failure == FileFailure::kMissing) {
      result.error = hasSource ? say.say("the folder has not been converted yet: ", "该文件夹尚未转换：") +
                                     folderShown + say.say(" holds ", " 中有 ") +
                                     narrowTextToUtf8(found.entryName) +
                                     say.say(" but none of the four output files", "，但没有四个输出文件中的任何一个")
                               : say.say("nothing to inspect: ", "没有可检查的内容：") + folderShown +
                                     say.say(" holds no .dbs file and no output files",
                                             " 中既没有 .dbs 文件，也没有输出文件");
    } else {
      result.error = say.say("cannot read ", "无法读取 ") + unreadable.name + say.say(" in ", "（位于 ") +
                     folderShown + say.say(": ", "）：") + reasonFor(unreadable, say);
    }
    return result;
  }

  TendonTable table;
  if (hasSource) {
    result.sourceName = narrowTextToUtf8(found.entryName);
    PlatformFile source = openInFolderForReading(folder, result.sourceName);
    std::int64_t sourceTime = 0;
    const bool timed = modificationTimeOf(source, sourceTime);
    // Read exactly as the converter reads it and, at the same time on a
    // second thread, line by line for what each line did; the outputs are
    // compared with the table on the first thread as soon as it stands.
    const std::string path = found.shownPath;
    bool tableRead = false;
    SourceLineReport lineReport;
    Findings outputFindings;
    std::thread reader([&] {
      // Half the cores at most: the line pass and the comparison run
      // beside it, and measured with all twelve the line pass took up to
      // twice as long.
      const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
      tableRead = readSourceTable(path, table, lineReport, kSourceReadBlock,
                                  std::min(kMostSourceThreads, cores / 2));
      if (!tableRead) return;
      InspectOptions options;
      // A source without tendons is no conversion of anything: the outputs
      // are checked against each other only.
      options.source = table.empty() ? nullptr : &table;
      options.keepPoints = keepPoints;
      result.project = inspectProject(files, options, say, outputFindings);
    });
    SourceAudit lines(result.sourceName, say, result.findings);
    const bool linesRead = !source.failed && lines.readLines(source);
    reader.join();
    if (linesRead && tableRead) lines.finish(table, lineReport);
    if (!linesRead || !tableRead) {
      UnreadableFile file{result.sourceName, source.failure, systemErrorText(source)};
      result.status = kAuditUnreadable;
      result.error = say.say("cannot read the source file ", "无法读取源文件 ") + result.sourceName +
                     say.say(" in ", "（位于 ") + folderShown + say.say(": ", "）：") + reasonFor(file, say);
      return result;
    }
    result.findings.addAll(outputFindings);
    for (const std::string& other : found.passedOver) {
      result.findings.add({FindingKind::kNotice, narrowTextToUtf8(other), 0, 0,
                           say.say("another .dbs file, passed over: the converter takes the greatest name, ",
                                   "另一个 .dbs 文件，被略过：转换程序取名称最大者 ") +
                               result.sourceName,
                           ""});
    }
    if (timed && files.modified[kTendonDataFile] < sourceTime) {
      result.findings.add({FindingKind::kNotice, kOutputFileNames[kTendonDataFile], 0, 0,
                           say.say("the outputs are older than the source: it was changed after converting",
                                   "输出文件比源文件旧：源文件在转换后被修改过"),
                           ""});
    }
  } else {
    result.findings.add({FindingKind::kNotice, "", 0, 0,
                         say.say("the folder holds no .dbs file: only the outputs are checked",
                                 "文件夹中没有 .dbs 文件：只检查输出文件"),
                         ""});
  }

  if (!hasSource) {
    InspectOptions options;
    options.keepPoints = keepPoints;
    result.project = inspectProject(files, options, say, result.findings);
  }
  result.findings.sortByLine();
  result.status = statusOf(result.findings);
  return result;
}
