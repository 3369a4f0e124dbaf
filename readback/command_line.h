#ifndef TENDON_READBACK_COMMAND_LINE_H_
#define TENDON_READBACK_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "model/language.h"

// What tendon-inspect was asked for on its command line.
struct InspectArguments {
  enum Kind { kInspect, kHelp, kVersion, kMistake } kind = kInspect;
  // The folders to inspect (narrow code page): one, or each folder of a drop.
  std::vector<std::string> folders;
  // The report files named (narrow code page); "" for none.
  std::string svgFile;
  std::string htmlFile;
  std::string csvFile;
  bool json = false;
  bool preview = false;
  // Folders dropped onto the program (its window made for it alone, no
  // option given): each gets its report page and the window stays open.
  bool dropped = false;
  // The report's language: the user's, or --lang's.
  Language language;
  // For kMistake: which argument was not understood, and why (UTF-8, a line
  // in the report's language); "" when no argument was given at all.
  std::string mistake;
};

// Reads the arguments (after the program's name). Options (beginning with
// "--", and -h, /?) are taken wherever they stand, until "--", after which
// every argument is a folder. A file an
// option names never begins with '-' (write ./-name), so that a forgotten
// name does not take the next option as one. A question (--help, --version)
// stands alone, --lang aside. `userLanguage` is the user's language; `ownWindow`
// says that the program's console window was made for it alone.
InspectArguments parseInspectArguments(const std::vector<std::string>& arguments,
                                       const Language& userLanguage, bool ownWindow);

#endif  // TENDON_READBACK_COMMAND_LINE_H_
