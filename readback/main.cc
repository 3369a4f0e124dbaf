// tendon-inspect FOLDER [--json] [--lang zh|en] [--svg FILE] [--html FILE] [--csv FILE]
// Audits a converted project folder: reads its source file as the converter
// does, reads the four outputs back, and reports what agrees, what does not
// and which source lines did not reach the outputs; can draw the tendons.
// It only reads the project folder.
// Exit status: 0 the outputs agree (notices allowed), 1 damaged or
// mismatch, 2 a file cannot be read or there is nothing to inspect, 3 the
// outputs are faithful but some source line is lost.
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "platform/user_language.h"
#include "readback/audit.h"
#include "readback/html_report.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

int usage() {
  std::cerr << "usage: tendon-inspect FOLDER [--json] [--lang zh|en] [--svg FILE] [--html FILE] "
               "[--csv FILE]\n";
  return kAuditUnreadable;
}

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

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string svgFile;
  std::string htmlFile;
  std::string csvFile;
  bool json = false;
  Language language;
  language.chinese = userPrefersChinese();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--svg" && i + 1 < argc) {
      svgFile = argv[++i];
    } else if (arg == "--html" && i + 1 < argc) {
      htmlFile = argv[++i];
    } else if (arg == "--csv" && i + 1 < argc) {
      csvFile = argv[++i];
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--lang" && i + 1 < argc && (std::string(argv[i + 1]) == "zh" ||
                                                   std::string(argv[i + 1]) == "en")) {
      language.chinese = std::string(argv[++i]) == "zh";
    } else if (folder.empty() && arg.rfind("--", 0) != 0) {
      folder = arg;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();

  const bool drawings = !svgFile.empty() || !htmlFile.empty() || !csvFile.empty();
  const AuditResult audit = auditFolder(folder, language, drawings);
  if (!audit.error.empty()) print(std::cerr, audit.error + "\n");
  if (json) {
    // JSON is UTF-8 on every platform.
    writeAuditJson(audit, folder, std::cout);
    std::cout.flush();
  } else if (audit.status != kAuditUnreadable) {
    std::ostringstream report;
    printAuditReport(audit, language, report);
    print(std::cout, report.str());
  }
  if (audit.status == kAuditUnreadable) return audit.status;
  bool written = true;
  if (!svgFile.empty()) {
    written &= writeFile(svgFile, language, json, [&](std::ostream& out) {
      writeTendonSvg(audit.project, narrowTextToUtf8(folder), language, out);
    });
  }
  if (!htmlFile.empty()) {
    written &= writeFile(htmlFile, language, json, [&](std::ostream& out) {
      writeHtmlReport(audit, folder, now(), language, out);
    });
  }
  if (!csvFile.empty()) {
    written &= writeFile(csvFile, language, json,
                         [&](std::ostream& out) { writeTendonCsv(audit.project, out); });
  }
  return written ? audit.status : kAuditUnreadable;
}
