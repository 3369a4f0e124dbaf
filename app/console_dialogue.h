#ifndef TENDON_APP_CONSOLE_DIALOGUE_H_
#define TENDON_APP_CONSOLE_DIALOGUE_H_

#include <ostream>
#include <streambuf>
#include <string>

#include "app/folder_text.h"

// What became of one folder.
enum class FolderOutcome {
  kConverted,          // every output written, nothing lost
  kConvertedWithLoss,  // written, but some source line did not reach the outputs as written
  kNotConverted,       // no source found, unreadable, no tendon, an output failed
};

// The empty line, the banner and the empty line the program starts with.
void writeBanner(std::ostream& output);

// Writes `note` (UTF-8) on `errors` after flushing `output`, control bytes
// made visible; nothing when `note` is empty.
void writeNote(std::ostream& output, std::ostream& errors, const std::string& note);

// Converts the folder as if typed at the prompt: the dialogue on `output`,
// notes on `errors`. With `givenSource` (a .dbs file named for its folder),
// a scan that takes another file converts nothing: "未找到.dbs文件" and a
// note naming the file taken.
FolderOutcome convertFolder(std::ostream& output, std::ostream& errors, const FolderText& folder,
                            const std::string& givenSource = std::string());

// Unquoted folder texts of one line that name nothing: a path with a blank
// typed without quotes arrives so.
class UnquotedPathWatch {
 public:
  // Call before converting `folder`, in the working directory its text is
  // taken from. Returns the folder it and the line's texts before it name
  // together (blanks kept) when it alone names none; "" otherwise.
  std::string completes(const FolderText& folder);
  // A text that is no word of a path (a source file given) parts the words
  // before it from those after.
  void parts() { run_.clear(); }

 private:
  std::string run_;
};

// The banner, then folder after folder until "q", the end of `input` or a
// failed `output` (returns 0: the caller tells it); notes on `errors`. The
// folder entered stays the working directory.
int runConsoleDialogue(std::streambuf& input, std::ostream& output, std::ostream& errors);

#endif  // TENDON_APP_CONSOLE_DIALOGUE_H_
