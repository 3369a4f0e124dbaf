#ifndef TENDON_APP_COMMAND_LINE_H_
#define TENDON_APP_COMMAND_LINE_H_

#include <ostream>
#include <string>
#include <vector>

// Arguments are folders to convert without a prompt (a folder dropped onto
// the program arrives so) or a question; none means the dialogue.

// Exit statuses of a run on folders.
inline constexpr int kAllConverted = 0;  // every folder converted, nothing lost
inline constexpr int kSomeNotConverted = 1;
inline constexpr int kBadArguments = 2;   // an argument not understood
inline constexpr int kSomeLinesLost = 3;  // converted, but some line lost

struct CommandLine {
  enum Kind { kDialogue, kHelp, kVersion, kFolders, kUnknownOption } kind = kDialogue;
  std::vector<std::string> folders;  // narrow code page
  // kUnknownOption: the argument (narrow code page), and whether it is a
  // question (--help, --version) given beside others.
  std::string unknownOption;
  bool questionNotAlone = false;
};

// What `arguments` (after the program's name) ask for: kUnknownOption for
// the first one not understood. An argument that begins with "--" is an
// option wherever it stands, until "--" itself; a question stands alone.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Converts each folder as if typed at the prompt, after the banner and
// without prompting; a relative folder is taken from the starting working
// directory, and a .dbs file stands for its folder. Returns the exit status;
// a folder that fails does not stop the others.
int convertFolders(const std::vector<std::string>& folders, std::ostream& output,
                   std::ostream& errors);

#endif  // TENDON_APP_COMMAND_LINE_H_
