#include <exception>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/console_dialogue.h"
#include "app/engineer_notes.h"
#include "platform/console_io.h"
#include "platform/process.h"
#include "platform/user_language.h"

namespace {

void print(std::ostream& out, const std::string& utf8) {
  writeConsoleText(out, utf8, ConsoleText::kUtf8);
  out.flush();
}

// `status`, unless what was asked did not reach standard output (a full
// disk, a closed pipe): a script that reads it was told nothing.
int outputWritten(int status, const char* what = "对话") {
  std::cout.flush();
  if (std::cout) return status;
  print(std::cerr, std::string("无法写入标准输出：") + what + "没有完整送出\n");
  return kSomeNotConverted;
}

int run(int argc, char** argv) {
  const CommandLine line = parseCommandLine(commandLineArguments(argc, argv));
  switch (line.kind) {
    case CommandLine::kDialogue:
      break;
    case CommandLine::kHelp:
      print(std::cout, helpText((userPrefersChinese() ? kChinese : kEnglish)));
      return outputWritten(0, "说明");
    case CommandLine::kVersion:
      print(std::cout, versionText((userPrefersChinese() ? kChinese : kEnglish)));
      return outputWritten(0, "版本");
    case CommandLine::kUnknownOption:
      print(std::cerr, notUnderstoodText(line, (userPrefersChinese() ? kChinese : kEnglish)) +
                           helpText((userPrefersChinese() ? kChinese : kEnglish)));
      holdOwnWindowOpen(std::cerr, closeWindowText(kNotesLanguage));
      return kBadArguments;
    case CommandLine::kFolders: {
      const int status = outputWritten(convertFolders(line.folders, std::cout, std::cerr));
      holdOwnWindowOpen(std::cerr, closeWindowText(kNotesLanguage));
      return status;
    }
  }
  // A console window is read as characters; redirected input as bytes.
  const std::unique_ptr<std::streambuf> console = consoleInputBuffer();
  return outputWritten(
      runConsoleDialogue(console != nullptr ? *console : *std::cin.rdbuf(), std::cout, std::cerr));
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcessForFileErrors();
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    // Only exhausted memory gets here; the conversion is not finished.
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
