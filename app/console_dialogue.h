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

// A note for the engineer (UTF-8) on `errors`, after what `output` holds;
// nothing when `note` is empty.
void writeNote(std::ostream& output, std::ostream& errors, const std::string& note);

// Converts the folder as if it had been typed at the prompt: the same texts
// on `output`, the notes on `errors`. With `givenSource` (a .dbs file named
// for its folder), nothing is converted unless the folder's scan takes that
// very file: "未找到.dbs文件", and a note names the file that would be taken.
FolderOutcome convertFolder(std::ostream& output, std::ostream& errors, const FolderText& folder,
                            const std::string& givenSource = std::string());

// The folder texts of one line, typed without quotes, that name nothing:
// a path with a blank arrives so, as several texts.
class UnquotedPathWatch {
 public:
  // Called before `folder` is converted (the working directory is still the
  // one its text is taken from). Returns the path that it, the texts before
  // it on the line and the blanks between them name, when that is a folder
  // and `folder` alone is none; "" otherwise.
  std::string completes(const FolderText& folder);
  // A text that is no word of a path (a source file given): the words
  // before it and after it are no one path.
  void parts() { run_.clear(); }

 private:
  std::string run_;
};

// The whole dialogue: the banner, then folder after folder until "q" or the
// end of `input`. Each folder's source project file is converted into that
// folder, which stays the working directory afterwards; it ends too when
// `output` fails. Returns the exit status, 0. What the engineer must also
// know (lines lost, why nothing was found or written) goes to `errors`.
int runConsoleDialogue(std::streambuf& input, std::ostream& output, std::ostream& errors);

#endif  // TENDON_APP_CONSOLE_DIALOGUE_H_
