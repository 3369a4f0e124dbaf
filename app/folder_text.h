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
  // The blanks skipped before it, when they hold no line end: it is then on
  // the line of the text before (an unquoted path with a blank arrives so).
  std::string blanksBefore;
  bool sameLine = false;
};

// Reads the next folder text: whitespace (C locale) skipped, then a word to
// the next whitespace or the end of input; one that starts with '"' runs to
// the next '"' or the line end (a CR before the LF excluded), quotes dropped,
// so that pasted paths with spaces arrive whole; the rest stays in `input`.
// False at the end of input before a word. Keeps at most `longest` bytes
// (beyond them `tooLong`): endless input costs no memory.
bool readFolderText(std::streambuf& input, FolderText& folder, std::size_t longest);

#endif  // TENDON_APP_FOLDER_TEXT_H_
