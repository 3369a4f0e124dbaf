#ifndef TENDON_APP_FOLDER_TEXT_H_
#define TENDON_APP_FOLDER_TEXT_H_

#include <cstddef>
#include <streambuf>
#include <string>

// One folder text as the user typed it.
struct FolderText {
  std::string text;
  // Given in double quotes, so never the quit command.
  bool quoted = false;
  // Longer than the bound it was read with: `text` holds only its start,
  // and the whole names nothing.
  bool tooLong = false;
  // The blanks skipped before it, when they hold no line end: the text then
  // goes on the line of the one before (a path with a blank typed without
  // quotes arrives as several texts).
  std::string blanksBefore;
  bool sameLine = false;
};

// Reads the next folder text from `input`: whitespace (C locale) is skipped,
// then a word runs to the next whitespace byte or the end of input. A word
// that starts with '"' runs to the next '"' on the same line, or to the line
// end (a CR before the LF excluded), and loses its quotes, so that pasted
// paths with spaces arrive whole. Whatever follows stays in the input.
// Returns false when no word could be read. At most `longest` bytes plus
// one are kept, however long the word: endless input costs no memory.
bool readFolderText(std::streambuf& input, FolderText& folder, std::size_t longest);

#endif  // TENDON_APP_FOLDER_TEXT_H_
