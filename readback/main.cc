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
#include "readback/report_writer.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

std::string usageLine(const Language& say) {
  return say.say(
      "usage: tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] [--html FILE] "
      "[--csv FILE]\n",
      "用法：tendon-inspect 文件夹 [--preview] [--json] [--lang zh|en] [--svg 文件] [--html 文件] "
      "[--csv 文件]\n");
}

// What --help answers, on standard output: a question answered is no error.
std::string helpText(const Language& say) {
  return usageLine(say) +
         say.say(
             "  Audits a converted project folder: reads its .dbs file as the converter does, "
             "reads the\n"
             "  four outputs back and tells what agrees, what does not, and which source lines "
             "were lost.\n"
             "  --preview    the source alone, before converting\n"
             "  --json       the report as JSON (UTF-8)\n"
             "  --lang zh|en the report's language\n"
             "  --html FILE  a page with the findings, the table and the drawings\n"
             "  --csv FILE   every point of every tendon, for a spreadsheet\n"
             "  --svg FILE   the drawings\n"
             "  --help (-h), --version\n"
             "  --           every argument after it is a folder (for a folder that begins with "
             "-)\n"
             "  Folders dropped onto the program: each is inspected and gets its page "
             "钢束检查报告.html.\n"
             "Exit status: 0 the outputs agree; 1 damaged or mismatch; 2 a file cannot be read or "
             "written,\n"
             "  nothing to inspect, or a wrong command line; 3 the outputs are faithful, but some "
             "source\n"
             "  line is lost.\n",
             "  检查已转换的项目文件夹：按转换程序的方式读取其中的 .dbs 文件，读回四个输出文件，\n"
             "  说明哪些一致、哪些不一致，以及哪些源数据行丢失。\n"
             "  --preview    转换前只检查源文件\n"
             "  --json       以 JSON（UTF-8）给出报告\n"
             "  --lang zh|en 报告的语言\n"
             "  --html 文件  含检查结果、钢束表和钢束图的网页\n"
             "  --csv 文件   所有钢束的所有点，供电子表格使用\n"
             "  --svg 文件   钢束图\n"
             "  --help（-h），--version\n"
             "  --           其后的参数都是文件夹（用于以 - 开头的文件夹）\n"
             "  把文件夹拖到程序图标上：逐个检查，每个文件夹得到网页 钢束检查报告.html。\n"
             "退出状态：0 输出文件一致；1 有损坏或不符；2 "
             "有文件无法读取或写入、没有可检查的内容，\n"
             "  或命令行有误；3 输出文件与转换结果一致，但有源数据行丢失。\n");
}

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
    print(std::cerr,
          language.say("cannot write the report to standard output\n", "无法把报告写到标准输出\n"));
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
      print(std::cout, helpText(language));
      return std::cout ? 0 : kAuditUnreadable;
    case InspectArguments::kVersion:
      print(std::cout, language.say("tendon-inspect version ", "tendon-inspect 版本 ") +
                           TENDON_VERSION + "\n");
      return std::cout ? 0 : kAuditUnreadable;
    case InspectArguments::kMistake:
      // Started without arguments (a double-click): what the program does.
      print(std::cerr, options.mistake.empty()
                           ? helpText(language)
                           : options.mistake + "\n" + usageLine(language) +
                                 language.say("tendon-inspect --help tells more\n",
                                              "tendon-inspect --help 显示说明\n"));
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
            language.say("out of memory: {folder} was not inspected\n",
                         "内存不足：未能检查 {folder}\n",
                         {{"folder", visibleControlBytesInLine(narrowTextToUtf8(folder))}}));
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
