#include <exception>
#include <iostream>
#include <memory>

#include "app/command_line.h"
#include "app/command_line_texts.h"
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

// `status`, or kSomeNotConverted with a note when what was asked did not
// reach standard output (a full disk, a closed pipe): a script reading it
// was told nothing.
int outputWritten(int status, CommandLine::Kind asked) {
  std::cout.flush();
  if (std::cout) return status;
  print(std::cerr, outputLostNote(asked));
  return kSomeNotConverted;
}

Language userLanguage() { return userPrefersChinese() ? kChinese : kEnglish; }

int run(int argc, char** argv) {
  const CommandLine line = parseCommandLine(commandLineArguments(argc, argv));
  switch (line.kind) {
    case CommandLine::kDialogue:
      break;
    case CommandLine::kHelp:
      print(std::cout, helpText(userLanguage()));
      return outputWritten(0, line.kind);
    case CommandLine::kVersion:
      print(std::cout, versionText(userLanguage()));
      return outputWritten(0, line.kind);
    case CommandLine::kUnknownOption:
      print(std::cerr, notUnderstoodText(line, userLanguage()) + helpText(userLanguage()));
      holdOwnWindowOpen(std::cerr, closeWindowText(kNotesLanguage));
      return kBadArguments;
    case CommandLine::kFolders: {
      const int status =
          outputWritten(convertFolders(line.folders, std::cout, std::cerr), line.kind);
      holdOwnWindowOpen(std::cerr, closeWindowText(kNotesLanguage));
      return status;
    }
  }
  // A console window is read as characters; redirected input as bytes.
  const std::unique_ptr<std::streambuf> console = consoleInputBuffer();
  return outputWritten(
      runConsoleDialogue(console != nullptr ? *console : *std::cin.rdbuf(), std::cout, std::cerr),
      line.kind);
}

}  // namespace

int main(int argc, char** argv) {
  prepareProcessForFileErrors();
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    // What no folder's own handling caught (each folder fails alone for
    // exhausted memory or a thread that cannot start): the run ends
    // unfinished.
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
