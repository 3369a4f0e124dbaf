// tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] [--html FILE] [--csv FILE]
// Audits a converted project folder: reads its source file as the converter
// does, reads the four outputs back, and reports what agrees, what does not
// and which source lines did not reach the outputs; can draw the tendons.
// It only reads the project folder, except that folders dropped onto the
// program (its console window made for it alone) each get their report page.
// Exit status: 0 the outputs agree (notices allowed), 1 damaged or
// mismatch, 2 a file cannot be read or there is nothing to inspect, 3 the
// outputs are faithful but some source line is lost.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_io.h"
#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "platform/process.h"
#include "platform/user_language.h"
#include "readback/audit.h"
#include "readback/audit_json.h"
#include "readback/command_line.h"
#include "readback/html_report.h"
#include "readback/program_texts.h"
#include "readback/report_writer.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

// The report page a folder dropped onto the program gets, named so that it
// is plainly a report.
constexpr char kDroppedReportName[] = "钢束检查报告.html";

// Texts go to the console in its encoding: UTF-8 here, the ANSI code page
// on Windows.
void print(std::ostream& out, const std::string& utf8) {
  writeConsoleText(out, utf8, ConsoleText::kUtf8);
  out.flush();
}

// When the report was made: the local time now, or with SOURCE_DATE_EPOCH
// (seconds since 1970, as reproducible builds give it) that time in UTC, so
// that a picture of a report can be made again byte for byte.
std::string now() {
  const char* fixed = std::getenv("SOURCE_DATE_EPOCH");
  char* end = nullptr;
  const long long seconds = fixed != nullptr ? std::strtoll(fixed, &end, 10) : 0;
  const bool given = fixed != nullptr && *fixed != '\0' && *end == '\0' && seconds >= 0;
  const std::time_t t = given ? static_cast<std::time_t>(seconds) : std::time(nullptr);
  const std::tm* parts = given ? std::gmtime(&t) : std::localtime(&t);
  char text[32];
  if (parts == nullptr || std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", parts) == 0)
    return std::string();
  return text;
}

int inspect(const InspectArguments& options, const std::string& folder) {
  const Language& language = options.language;
  // The drawings, the CSV and each tendon's figures (in the JSON too) need
  // the stored points.
  const bool keepPoints = options.json || !options.svgFile.empty() || !options.htmlFile.empty() ||
                          !options.csvFile.empty();
  const AuditResult audit = auditFolder(folder, language, keepPoints, options.preview);
  if (!audit.error.empty()) print(std::cerr, visibleControlBytesInLine(audit.error) + "\n");
  std::vector<Report> asked;
  if (!options.svgFile.empty()) {
    asked.emplace_back(options.svgFile, [&](std::ostream& out) {
      writeTendonSvg(audit.project, narrowTextToUtf8(folder), language, out);
    });
  }
  if (!options.htmlFile.empty()) {
    asked.emplace_back(options.htmlFile, [&](std::ostream& out) {
      writeHtmlReport(audit, folder, now(), language, out);
    });
    asked.back().asOutput = options.dropped;
  }
  if (!options.csvFile.empty()) {
    asked.emplace_back(options.csvFile,
                       [&](std::ostream& out) { writeTendonCsv(audit.project, language, out); });
  }
  ReportFiles reports(std::move(asked));
  const bool readable = audit.status != kAuditUnreadable;
  // Opened before anything is written: a report that is the standard
  // output (--csv /dev/stdout) has it alone, and the console report goes
  // to standard error.
  if (readable) reports.open(folder, language, std::cerr);
  std::ostream& console = readable && reports.takeStandardOutput() ? std::cerr : std::cout;
  if (options.json) {
    // JSON is UTF-8 on every platform; a console shows its characters.
    std::ostringstream json;
    writeAuditJson(audit, folder, json);
    writeConsoleText(console, json.str(), ConsoleText::kUtf8Document);
    console.flush();
  } else if (readable) {
    std::ostringstream report;
    printAuditReport(audit, language, report);
    print(console, visibleControlBytes(report.str()));
  }
  // A report that did not reach its reader (a full disk, a closed output)
  // is no verdict.
  if (!console) {
    print(std::cerr, cannotWriteReportText(language));
    return kAuditUnreadable;
  }
  if (!readable) return audit.status;
  const bool written = reports.write(language, options.json, console, std::cerr);
  return written ? audit.status : kAuditUnreadable;
}

// The status of several folders inspected: the gravest of theirs.
int gravest(int a, int b) {
  for (const int status : {kAuditDisagrees, kAuditUnreadable, kAuditLostLines}) {
    if (a == status || b == status) return status;
  }
  return kAuditAgrees;
}

int run(int argc, char** argv) {
  const bool ownWindow = waitBeforeClosing(consoleProcessCount());
  InspectArguments options = parseInspectArguments(
      commandLineArguments(argc, argv), (userPrefersChinese() ? kChinese : kEnglish), ownWindow);
  const Language& language = options.language;
  switch (options.kind) {
    case InspectArguments::kHelp:
      print(std::cout, inspectHelpText(language));
      return std::cout ? 0 : kAuditUnreadable;
    case InspectArguments::kVersion:
      print(std::cout, inspectVersionText(language, TENDON_VERSION));
      return std::cout ? 0 : kAuditUnreadable;
    case InspectArguments::kMistake:
      // Started without arguments (a double-click): what the program does.
      print(std::cerr, options.mistake.empty() ? inspectHelpText(language)
                                               : commandLineMistakeText(language, options.mistake));
      holdOwnWindowOpen(std::cerr, closeWindowText(language));
      return kAuditUnreadable;
    case InspectArguments::kInspect:
      break;
  }
  // Folders dropped onto the program: each gets its report page, and the
  // window stays open for the engineer to read.
  int status = kAuditAgrees;
  for (const std::string& folder : options.folders) {
    if (options.dropped) {
      options.htmlFile = pathInFolder(folder, kDroppedReportName);
      if (options.folders.size() > 1) {
        print(std::cout, "\n== " + visibleControlBytesInLine(narrowTextToUtf8(folder)) + "\n");
      }
    }
    try {
      status = gravest(status, inspect(options, folder));
    } catch (const std::bad_alloc&) {
      // No verdict for this folder; the next one has the memory again.
      print(std::cerr,
            outOfMemoryText(language, visibleControlBytesInLine(narrowTextToUtf8(folder))));
      status = gravest(status, kAuditUnreadable);
    }
  }
  if (options.dropped) holdOwnWindowOpen(std::cerr, closeWindowText(language));
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcessForFileErrors();
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    // Only a thread that cannot start gets here: there is no verdict.
    std::cerr << failure.what() << '\n';
    return kAuditUnreadable;
  }
}
