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
#include <fstream>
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
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

int usage() {
  std::cerr << "usage: tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] "
               "[--html FILE] [--csv FILE]\n";
  return kAuditUnreadable;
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

// Writes one of the files the user asked for; false (and a message) when it
// cannot be written.
template <typename Write>
bool writeFile(const std::string& name, const Language& language, bool quiet, Write&& write) {
  std::ofstream file(name, std::ios::binary | std::ios::trunc);
  write(file);
  file.close();
  if (!file) {
    print(std::cerr, language.say("cannot write ", "无法写入 ") + narrowTextToUtf8(name) + "\n");
    return false;
  }
  if (!quiet) print(std::cout, language.say("written: ", "已写入：") + narrowTextToUtf8(name) + "\n");
  return true;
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
  bool written = true;
  const bool quiet = options.json;
  if (!options.svgFile.empty()) {
    written &= writeFile(options.svgFile, language, quiet, [&](std::ostream& out) {
      writeTendonSvg(audit.project, narrowTextToUtf8(folder), language, out);
    });
  }
  if (!options.htmlFile.empty()) {
    written &= writeFile(options.htmlFile, language, quiet, [&](std::ostream& out) {
      writeHtmlReport(audit, folder, now(), language, out);
    });
  }
  if (!options.csvFile.empty()) {
    written &= writeFile(options.csvFile, language, quiet,
                         [&](std::ostream& out) { writeTendonCsv(audit.project, language, out); });
  }
  return written ? audit.status : kAuditUnreadable;
}

int run(int argc, char** argv) {
  Options options;
  Language language;
  language.chinese = userPrefersChinese();
  const std::vector<std::string> arguments = commandLineArguments(argc, argv);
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
