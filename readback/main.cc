// tendon-inspect FOLDER [--svg FILE]
// Shows the tendons a conversion wrote into a project folder, checks its four
// files against each other and against the layout, and can draw them. It
// only reads the project folder.
// Exit status: 0 consistent, 1 inconsistent, 2 a file cannot be read.
#include <fstream>
#include <iostream>
#include <string>

#include "readback/project_files.h"
#include "readback/tendon_report.h"
#include "readback/tendon_svg.h"
#include "platform/gbk_text.h"

namespace {

constexpr int kConsistent = 0;
constexpr int kInconsistent = 1;
constexpr int kUnreadable = 2;

int usage() {
  std::cerr << "usage: tendon-inspect FOLDER [--svg FILE]\n";
  return kUnreadable;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  std::string svgFile;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--svg" && i + 1 < argc) {
      svgFile = argv[++i];
    } else if (folder.empty() && arg.rfind("--", 0) != 0) {
      folder = arg;
    } else {
      return usage();
    }
  }
  if (folder.empty()) return usage();

  ProjectFiles files;
  UnreadableFile unreadable;
  if (!loadProjectFiles(folder, files, unreadable)) {
    std::cerr << "cannot read " << utf8ForConsole(unreadable.name) << " in " << folder;
    if (!unreadable.reason.empty()) std::cerr << ": " << unreadable.reason;
    std::cerr << '\n';
    return kUnreadable;
  }
  const InspectedProject project = inspectProject(files);
  printTendonTable(project, std::cout);
  std::cout << '\n';
  if (!svgFile.empty()) {
    std::ofstream svg(svgFile, std::ios::binary | std::ios::trunc);
    writeTendonSvg(project, narrowTextToUtf8(folder), svg);
    svg.close();
    if (!svg) {
      std::cerr << "cannot write " << svgFile << '\n';
      return kUnreadable;
    }
    std::cout << "picture written to " << svgFile << '\n';
  }
  if (project.problems.empty()) {
    std::cout << project.tendons.size() << " tendons, the four files agree\n";
    return kConsistent;
  }
  std::cout << project.problems.size() << " inconsistencies:\n";
  for (const std::string& problem : project.problems) std::cout << "  " << gbkForConsole(problem) << '\n';
  return kInconsistent;
}
