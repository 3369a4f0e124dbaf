#ifndef TENDON_APP_FOLDER_TEXT_H_
#define TENDON_APP_FOLDER_TEXT_H_

#include <streambuf>
#include <string>

// One folder text as the user typed it.
struct FolderText {
  std::string text;
  // Given in double quotes, so never the quit command.
  bool quoted = false;
};

// Reads the next folder text from `input`: whitespace (C locale) is skipped,
// then a word runs to the next whitespace byte or the end of input. A word
// that starts with '"' runs to the next '"' on the same line, or to the line
// end (a CR before the LF excluded), and loses its quotes, so that pasted
// paths with spaces arrive whole. Whatever follows stays in the input.
// Returns false when no word could be read.
bool readFolderText(std::streambuf& input, FolderText& folder);

#endif  // TENDON_APP_FOLDER_TEXT_H_
