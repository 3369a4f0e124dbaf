#ifndef TENDON_APP_COMMAND_LINE_H_
#define TENDON_APP_COMMAND_LINE_H_

#include <ostream>
#include <string>
#include <vector>

// The program started with arguments: folders to convert one after another
// without a prompt (a folder dropped onto the program arrives so), or a
// question about the program. Without arguments it holds the dialogue.

// Exit statuses of a run on folders.
inline constexpr int kAllConverted = 0;  // every folder converted, nothing lost
inline constexpr int kSomeNotConverted = 1;
inline constexpr int kBadArguments = 2;   // an option the program does not know
inline constexpr int kSomeLinesLost = 3;  // converted, but some line lost

struct CommandLine {
  enum Kind { kDialogue, kHelp, kVersion, kFolders, kUnknownOption } kind = kDialogue;
  std::vector<std::string> folders;  // narrow code page
  // For kUnknownOption: the argument not understood (narrow code page), and
  // whether it is a question (--help, --version) given beside others.
  std::string unknownOption;
  bool questionNotAlone = false;
};

// What `arguments` (after the program's name) ask for. An argument that
// begins with "--" is an option wherever it stands, until "--" itself,
// after which every argument is a folder; a question must stand alone.
CommandLine parseCommandLine(const std::vector<std::string>& arguments);

// Converts each folder as if it had been typed at the prompt, after the
// banner and without prompting; a relative folder is taken from the
// working directory the program started in, and an argument naming a .dbs
// file stands for its folder. Returns the exit status.
int convertFolders(const std::vector<std::string>& folders, std::ostream& output,
                   std::ostream& errors);

#endif  // TENDON_APP_COMMAND_LINE_H_
