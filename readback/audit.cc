#include "readback/audit.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "readback/audit_texts.h"
#include "readback/engineering_notices.h"
#include "readback/project_title.h"
#include "readback/source_audit.h"
#include "readback/source_preview.h"
#include "reader/engineering_checks.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"

namespace {

std::string reasonFor(const UnreadableFile& file, const Language& say) {
  return unreadableReasonText(say, {file.failure, file.systemError}, file.reason);
}

int statusOf(const Findings& findings) {
  if (findings.count(FindingKind::kDamaged) > 0 || findings.count(FindingKind::kMismatch) > 0) {
    return kAuditDisagrees;
  }
  return findings.count(FindingKind::kLost) > 0 ? kAuditLostLines : kAuditAgrees;
}

}  // namespace

namespace {

// The names in `names` (narrow code page), as they are shown.
std::vector<std::string> shownNames(const std::vector<std::string>& names) {
  std::vector<std::string> shown;
  for (const std::string& name : names) shown.push_back(narrowTextToUtf8(name));
  return shown;
}

// Why the folder's outputs cannot be inspected, once opening them failed.
std::string unreadableProjectError(const std::string& folder, const FoundSource& found,
                                   const UnreadableFile& unreadable, const Language& say) {
  const std::string folderShown = narrowTextToUtf8(folder);
  const std::string why = noSourceText(say, found, folderShown);
  if (!why.empty()) return why;
  bool anyOutput = false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    anyOutput = anyOutput || !openInFolderForReading(folder, kOutputFileNames[f]).failed();
  }
  if (anyOutput || unreadable.failure != FileFailure::kMissing) {
    return cannotReadOutputText(say, unreadable.name, folderShown, reasonFor(unreadable, say));
  }
  if (found.whyNone == SourceNotFound::kOtherCaseOnly) {
    return noOutputsOtherCaseText(say, folderShown, shownNames(found.otherCaseNames));
  }
  if (found.shownPath.empty()) {
    return noSourceNoOutputsText(say, folderShown);
  }
  return notConvertedYetText(say, folderShown, narrowTextToUtf8(found.entryName));
}

// What the folder around the source tells: other sources passed over,
// outputs older than the source.
void noteSourceSurroundings(const FoundSource& found, const std::string& sourceName, bool timed,
                            std::int64_t sourceTime, const ProjectFiles& files, const Language& say,
                            Findings& findings) {
  for (const std::string& other : found.passedOver) {
    findings.add(
        {FindingKind::kNotice, narrowTextToUtf8(other), 0, 0, passedOverText(say, sourceName), ""});
  }
  if (found.passedOverCount > found.passedOver.size()) {
    findings.add({FindingKind::kNotice, "", 0, 0,
                  morePassedOverText(say, found.passedOverCount - found.passedOver.size()), ""});
  }
  if (timed && files.modified[kTendonDataFile] < sourceTime) {
    findings.add(
        {FindingKind::kNotice, kOutputFileNames[kTendonDataFile], 0, 0, outputsOlderText(say), ""});
  }
}

// The verdict on a source that cannot be read, with the cause `source`
// keeps.
void sourceUnreadable(const std::string& folder, const PlatformFile& source, const Language& say,
                      AuditResult& result) {
  const UnreadableFile file{result.sourceName, source.failure(), systemErrorText(source),
                            source.systemError()};
  result.status = kAuditUnreadable;
  result.error =
      cannotReadSourceText(say, result.sourceName, narrowTextToUtf8(folder), reasonFor(file, say));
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
  result.findings.add({FindingKind::kNotice, "", 0, 0, previewNoticeText(say), ""});
  return true;
}

}  // namespace

AuditResult auditFolder(const std::string& folder, const Language& say, bool keepPoints,
                        bool preview) {
  AuditResult result;
  const FoundSource found = findSourceFile(folder);
  if (found.whyNone == SourceNotFound::kCannotList) {
    // The converter would not find its source there, so the outputs alone
    // prove nothing.
    result.status = kAuditUnreadable;
    result.error = unlistableFolderText(say, found, narrowTextToUtf8(folder));
    return result;
  }
  if (preview) {
    if (found.shownPath.empty()) {
      result.status = kAuditUnreadable;
      result.error = noSourceText(say, found, narrowTextToUtf8(folder));
      if (found.whyNone == SourceNotFound::kOtherCaseOnly) {
        result.error = nothingToPreviewOtherCaseText(say, shownNames(found.otherCaseNames));
      } else if (result.error.empty()) {
        result.error = nothingToPreviewText(say, narrowTextToUtf8(folder));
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
            ? outputsOnlyOtherCaseText(say, shownNames(found.otherCaseNames))
            : outputsOnlyText(say);
    result.findings.add({FindingKind::kNotice, "", 0, 0, noSource, ""});
    InspectOptions options;
    options.keepPoints = keepPoints;
    result.project = inspectProject(files, options, say, result.findings);
  }
  result.findings.sortByLine();
  result.status = statusOf(result.findings);
  return result;
}
