// tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] [--html FILE] [--csv FILE]
// Audits a converted project folder: reads its source file as the converter
// does, reads the four outputs back, and reports what agrees, what does not
// and which source lines did not reach the outputs; can draw the tendons.
// It only reads the project folder, except that a folder dropped onto the
// program (its console window made for it alone) gets its report page.
// Exit status: 0 the outputs agree (notices allowed), 1 damaged or
// mismatch, 2 a file cannot be read or there is nothing to inspect, 3 the
// outputs are faithful but some source line is lost.
#include <ctime>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console_io.h"
#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "platform/process.h"
#include "platform/user_language.h"
#include "readback/audit.h"
#include "readback/html_report.h"
#include "readback/report_writer.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

constexpr char kUsage[] =
    "usage: tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] [--html FILE] [--csv FILE]\n";

int usage() {
  std::cerr << kUsage;
  return kAuditUnreadable;
}

// What --help answers, on standard output: a question answered is no error.
std::string helpText(const Language& say) {
  return kUsage +
         say.say("  Audits a converted project folder: reads its .dbs file as the converter does, reads the\n"
                 "  four outputs back and tells what agrees, what does not, and which source lines were lost.\n"
                 "  --preview    the source alone, before converting\n"
                 "  --json       the report as JSON (UTF-8)\n"
                 "  --lang zh|en the report's language\n"
                 "  --html FILE  a page with the findings, the table and the drawings\n"
                 "  --csv FILE   every point of every tendon, for a spreadsheet\n"
                 "  --svg FILE   the drawings\n"
                 "  --help (-h), --version\n"
                 "Exit status: 0 the outputs agree; 1 damaged or mismatch; 2 a file cannot be read or written,\n"
                 "  nothing to inspect, or a wrong command line; 3 the outputs are faithful, but some source\n"
                 "  line is lost.\n",
                 "  检查已转换的项目文件夹：按转换程序的方式读取其中的 .dbs 文件，读回四个输出文件，\n"
                 "  说明哪些一致、哪些不一致，以及哪些源数据行丢失。\n"
                 "  --preview    转换前只检查源文件\n"
                 "  --json       以 JSON（UTF-8）给出报告\n"
                 "  --lang zh|en 报告的语言\n"
                 "  --html FILE  含检查结果、钢束表和钢束图的网页\n"
                 "  --csv FILE   所有钢束的所有点，供电子表格使用\n"
                 "  --svg FILE   钢束图\n"
                 "  --help（-h），--version\n"
                 "退出状态：0 输出文件一致；1 有损坏或不符；2 有文件无法读取或写入、没有可检查的内容，\n"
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

// The local time now, as the report says when it was made.
std::string now() {
  const std::time_t t = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", std::localtime(&t));
  return text;
}

struct Options {
  std::string folder;
  std::string svgFile;
  std::string htmlFile;
  std::string csvFile;
  bool json = false;
  bool preview = false;
};

bool parseOptions(const std::vector<std::string>& arguments, Options& options, Language& language) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    if (arg == "--svg" && hasValue) {
      options.svgFile = arguments[++i];
    } else if (arg == "--html" && hasValue) {
      options.htmlFile = arguments[++i];
    } else if (arg == "--csv" && hasValue) {
      options.csvFile = arguments[++i];
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--preview") {
      options.preview = true;
    } else if (arg == "--lang" && hasValue && (arguments[i + 1] == "zh" || arguments[i + 1] == "en")) {
      language.chinese = arguments[++i] == "zh";
    } else if (options.folder.empty() && arg.rfind("--", 0) != 0) {
      options.folder = arg;
    } else {
      return false;
    }
  }
  // A report given an empty name, or two given one name, would be lost.
  for (const std::string* report : {&options.svgFile, &options.htmlFile, &options.csvFile}) {
    for (const std::string* other : {&options.svgFile, &options.htmlFile, &options.csvFile}) {
      if (report != other && !report->empty() && *report == *other) return false;
    }
  }
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    if ((arg == "--svg" || arg == "--html" || arg == "--csv") && arguments[i + 1].empty()) return false;
  }
  return !options.folder.empty();
}

int inspect(const Options& options, const Language& language) {
  const bool drawings = !options.svgFile.empty() || !options.htmlFile.empty() || !options.csvFile.empty();
  const std::string& folder = options.folder;
  const AuditResult audit = auditFolder(folder, language, drawings, options.preview);
  if (!audit.error.empty()) print(std::cerr, visibleControlBytesInLine(audit.error) + "\n");
  if (options.json) {
    // JSON is UTF-8 on every platform.
    writeAuditJson(audit, folder, std::cout);
    std::cout.flush();
  } else if (audit.status != kAuditUnreadable) {
    std::ostringstream report;
    printAuditReport(audit, language, report);
    print(std::cout, visibleControlBytes(report.str()));
  }
  // A report that did not reach its reader (a full disk, a closed output)
  // is no verdict.
  if (!std::cout) {
    print(std::cerr, language.say("cannot write the report to standard output\n",
                                  "无法把报告写到标准输出\n"));
    return kAuditUnreadable;
  }
  if (audit.status == kAuditUnreadable) return audit.status;
  std::vector<Report> reports;
  if (!options.svgFile.empty()) {
    reports.emplace_back(options.svgFile, [&](std::ostream& out) {
      writeTendonSvg(audit.project, narrowTextToUtf8(folder), language, out);
    });
  }
  if (!options.htmlFile.empty()) {
    reports.emplace_back(options.htmlFile,
                         [&](std::ostream& out) { writeHtmlReport(audit, folder, now(), language, out); });
  }
  if (!options.csvFile.empty()) {
    reports.emplace_back(options.csvFile,
                         [&](std::ostream& out) { writeTendonCsv(audit.project, language, out); });
  }
  const bool written = writeReports(reports, folder, language, options.json, std::cout, std::cerr);
  return written ? audit.status : kAuditUnreadable;
}

int run(int argc, char** argv) {
  Options options;
  Language language;
  language.chinese = userPrefersChinese();
  const std::vector<std::string> arguments = commandLineArguments(argc, argv);
  for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "--lang") language.chinese = arguments[i + 1] == "zh";
  }
  for (const std::string& argument : arguments) {
    if (argument == "--help" || argument == "-h" || argument == "/?") {
      print(std::cout, helpText(language));
      return std::cout ? 0 : kAuditUnreadable;
    }
    if (argument == "--version") {
      print(std::cout, language.say("tendon-inspect version ", "tendon-inspect 版本 ") + TENDON_VERSION + "\n");
      return std::cout ? 0 : kAuditUnreadable;
    }
  }
  if (!parseOptions(arguments, options, language)) return usage();
  // A folder dropped onto the program: its report page goes into the
  // folder, and the window stays open for the engineer to read.
  const bool dropped = arguments.size() == 1 && consoleProcessCount() == 1;
  if (dropped) options.htmlFile = pathInFolder(options.folder, kDroppedReportName);
  const int status = inspect(options, language);
  if (dropped) {
    print(std::cerr, "按回车键关闭窗口\n");
    waitForEnter();
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    // Only exhausted memory or a thread that cannot start gets here: there
    // is no verdict.
    std::cerr << failure.what() << '\n';
    return kAuditUnreadable;
  }
}
