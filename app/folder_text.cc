#include "app/folder_text.h"

#include "reader/token_scan.h"

namespace {

using Traits = std::streambuf::traits_type;

// Keeps `c` while the text is within its bound, and notes when it is not.
void keep(FolderText& folder, char c, std::size_t longest) {
  if (folder.text.size() < longest) {
    folder.text += c;
  } else {
    folder.tooLong = true;
  }
}

void readQuotedText(std::streambuf& input, FolderText& folder, std::size_t longest) {
  // A CR is held back until it is known not to end the line, so that the
  // bound counts only what belongs to the text.
  bool heldReturn = false;
  while (true) {
    const Traits::int_type next = input.sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) return;
    const char c = Traits::to_char_type(next);
    if (c == '"' || c == '\n') {
      if (heldReturn && c == '"') keep(folder, '\r', longest);
      return;
    }
    if (heldReturn) keep(folder, '\r', longest);
    heldReturn = c == '\r';
    if (!heldReturn) keep(folder, c, longest);
  }
}

}  // namespace

bool readFolderText(std::streambuf& input, FolderText& folder, std::size_t longest) {
  folder.text.clear();
  folder.quoted = false;
  folder.tooLong = false;
  folder.blanksBefore.clear();
  folder.sameLine = true;
  Traits::int_type next = input.sgetc();
  while (!Traits::eq_int_type(next, Traits::eof()) && isSourceSpace(Traits::to_char_type(next))) {
    const char c = Traits::to_char_type(next);
    if (c == '\n' || c == '\r') folder.sameLine = false;
    // As many as a path may hold; a longer run ends the line's path.
    if (folder.blanksBefore.size() < longest) {
      folder.blanksBefore += c;
    } else {
      folder.sameLine = false;
    }
    next = input.snextc();
  }
  if (folder.blanksBefore.empty() || !folder.sameLine) {
    folder.blanksBefore.clear();
    folder.sameLine = false;
  }
  if (Traits::eq_int_type(next, Traits::eof())) return false;
  if (Traits::to_char_type(next) == '"') {
    input.sbumpc();
    folder.quoted = true;
    readQuotedText(input, folder, longest);
    return true;
  }
  while (!Traits::eq_int_type(next, Traits::eof()) && !isSourceSpace(Traits::to_char_type(next))) {
    keep(folder, Traits::to_char_type(next), longest);
    next = input.snextc();
  }
  return true;
}
