// tendon-inspect FOLDER [--json] [--lang zh|en] [--svg FILE]
// Audits a converted project folder: reads its source file as the converter
// does, reads the four outputs back, and reports what agrees, what does not
// and which source lines did not reach the outputs; can draw the tendons.
// It only reads the project folder.
// Exit status: 0 the outputs agree (notices allowed), 1 damaged or
// mismatch, 2 a file cannot be read or there is nothing to inspect, 3 the
// outputs are faithful but some source line is lost.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "platform/gbk_text.h"
#include "platform/user_language.h"
#include "readback/audit.h"
#include "readback/tendon_report.h"
#include "readback/tendon_svg.h"

namespace {

int usage() {
  std::cerr << "usage: tendon-inspect FOLDER [--json] [--lang zh|en] [--svg FILE]\n";
  return kAuditUnreadable;
}

// Texts go to the console in its encoding: UTF-8 here, the ANSI code page
// on Windows.
void print(std::ostream& out, const std::string& utf8) {
  out << utf8ForConsole(utf8);
  out.flush();
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string svgFile;
  bool json = false;
  Language language;
  language.chinese = userPrefersChinese();
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--svg" && i + 1 < argc) {
      svgFile = argv[++i];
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

  const AuditResult audit = auditFolder(folder, language, !svgFile.empty());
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
  if (!svgFile.empty()) {
    std::ofstream svg(svgFile, std::ios::binary | std::ios::trunc);
    writeTendonSvg(audit.project, narrowTextToUtf8(folder), svg);
    svg.close();
    if (!svg) {
      print(std::cerr, language.say("cannot write ", "无法写入 ") + narrowTextToUtf8(svgFile) + "\n");
      return kAuditUnreadable;
    }
    if (!json) print(std::cout, language.say("picture written to ", "图已写入 ") + narrowTextToUtf8(svgFile) + "\n");
  }
  return audit.status;
}
