#include "platform/console_io.h"

#include <windows.h>

#include <iostream>
#include <string>

#include "platform/gbk_text.h"
#include "platform/wide_text_win32.h"

namespace {

constexpr UINT kGbkCodePage = 936;
constexpr DWORD kReadChunk = 4096;
constexpr wchar_t kEndOfInput = 0x1A;  // Ctrl-Z

// The console behind `out`, or INVALID_HANDLE_VALUE when `out` is not
// standard output or error, or that is not a console.
HANDLE consoleOf(std::ostream& out) {
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (&out == &std::cout) handle = GetStdHandle(STD_OUTPUT_HANDLE);
  if (&out == &std::cerr) handle = GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) {
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

std::wstring wideOf(const std::string& text, UINT codePage) {
  if (text.empty()) return std::wstring();
  const int size = static_cast<int>(text.size());
  const int count = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
  if (count <= 0) return std::wstring(text.begin(), text.end());
  std::wstring wide(static_cast<std::size_t>(count), L'\0');
  MultiByteToWideChar(codePage, 0, text.data(), size, &wide[0], count);
  return wide;
}

// Typed characters, handed on in the ANSI code page a line at a time.
class ConsoleInput : public std::streambuf {
 public:
  explicit ConsoleInput(HANDLE console) : console_(console) {}

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    while (!ended_) {
      wchar_t wide[kReadChunk];
      DWORD read = 0;
      if (!ReadConsoleW(console_, wide, kReadChunk, &read, nullptr) || read == 0) {
        ended_ = true;
        break;
      }
      std::wstring text(wide, read);
      // Ctrl-Z then Enter at the start of a line ends the input, as Windows
      // users expect of a console program.
      if (atLineStart_ && text[0] == kEndOfInput) {
        ended_ = true;
        break;
      }
      atLineStart_ = text.back() == L'\n';
      // A read may end inside a surrogate pair; the first half waits for the
      // second, so the pair converts as one character.
      text.insert(0, heldBack_);
      heldBack_.clear();
      if (IS_HIGH_SURROGATE(text.back())) {
        heldBack_ = text.back();
        text.pop_back();
      }
      bytes_ = consoleCharactersToNarrow(text);
      if (!bytes_.empty()) return handOn();
    }
    // A first half that no second half followed is a character of no code
    // page.
    if (heldBack_.empty()) return traits_type::eof();
    bytes_ = consoleCharactersToNarrow(heldBack_);
    heldBack_.clear();
    return handOn();
  }

 private:
  int_type handOn() {
    setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size());
    return traits_type::to_int_type(*gptr());
  }

  HANDLE console_;
  std::wstring heldBack_;
  std::string bytes_;
  bool ended_ = false;
  bool atLineStart_ = true;
};

}  // namespace

void writeConsoleText(std::ostream& out, const std::string& text, ConsoleText kind) {
  const HANDLE console = consoleOf(out);
  if (console == INVALID_HANDLE_VALUE) {
    out << (kind == ConsoleText::kUtf8 ? utf8ForConsole(text) : text);
    return;
  }
  out.flush();
  const UINT codePage = kind == ConsoleText::kProgram  ? kGbkCodePage
                        : kind == ConsoleText::kSystem ? CP_ACP
                                                       : CP_UTF8;  // kUtf8, kUtf8Document
  std::wstring wide;
  for (wchar_t c : wideOf(text, codePage)) {
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  DWORD written = 0;
  WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
}

std::unique_ptr<std::streambuf> consoleInputBuffer() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || input == nullptr || !GetConsoleMode(input, &mode)) {
    return nullptr;
  }
  return std::unique_ptr<std::streambuf>(new ConsoleInput(input));
}
