#ifndef TENDON_APP_FOLDER_TEXT_H_
#define TENDON_APP_FOLDER_TEXT_H_

#include <cstddef>
#include <streambuf>
#include <string>

// One folder text as the user typed it.
struct FolderText {
  std::string text;
  // In double quotes, so never the quit command.
  bool quoted = false;
  // Longer than the bound it was read with: `text` holds its start only,
  // and the whole names nothing.
  bool tooLong = false;
  // The blanks skipped before it, when they hold no line end: it then goes
  // on the line of the text before (an unquoted path with a blank arrives as
  // several texts).
  std::string blanksBefore;
  bool sameLine = false;
};

// Reads the next folder text: whitespace (C locale) skipped, then a word to
// the next whitespace byte or the end of input. A word that starts with '"'
// runs to the next '"' or the line end (a CR before the LF excluded) and
// loses its quotes, so that pasted paths with spaces arrive whole. What
// follows stays in `input`. Returns false at the end of input before a word.
// At most `longest` bytes are kept however long the word (then `tooLong`):
// endless input costs no memory.
bool readFolderText(std::streambuf& input, FolderText& folder, std::size_t longest);

#endif  // TENDON_APP_FOLDER_TEXT_H_
