#include "app/folder_text.h"

#include "reader/line_value.h"

namespace {

using Traits = std::streambuf::traits_type;

void readQuotedText(std::streambuf& input, std::string& text) {
  while (true) {
    const Traits::int_type next = input.sbumpc();
    if (Traits::eq_int_type(next, Traits::eof())) break;
    const char c = Traits::to_char_type(next);
    if (c == '"') return;
    if (c == '\n') {
      if (!text.empty() && text.back() == '\r') text.pop_back();
      return;
    }
    text += c;
  }
  if (!text.empty() && text.back() == '\r') text.pop_back();
}

}  // namespace

bool readFolderText(std::streambuf& input, FolderText& folder) {
  folder.text.clear();
  folder.quoted = false;
  Traits::int_type next = input.sgetc();
  while (!Traits::eq_int_type(next, Traits::eof()) &&
         isSourceSpace(Traits::to_char_type(next))) {
    next = input.snextc();
  }
  if (Traits::eq_int_type(next, Traits::eof())) return false;
  if (Traits::to_char_type(next) == '"') {
    input.sbumpc();
    folder.quoted = true;
    readQuotedText(input, folder.text);
    return true;
  }
  while (!Traits::eq_int_type(next, Traits::eof()) &&
         !isSourceSpace(Traits::to_char_type(next))) {
    folder.text += Traits::to_char_type(next);
    next = input.snextc();
  }
  return true;
}
