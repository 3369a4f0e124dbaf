/*
 * Converts text between the ANSI code page, code page 936 and UTF-8, through wide characters each
 * time. Whole strings go through converted, which measures, then fills, and substitutes what does
 * not fit; append takes one two-byte character and refuses it instead. narrowTextToUtf8 copies the
 * characters marked by a zero byte and converts only the stretches between them.
 */
#include "platform/gbk_text.h"

#include <windows.h>

#include "platform/gbk_character.h"
#include "platform/wide_text_win32.h"

namespace {

constexpr UINT kGbkCodePage = 936;

// `text` from one code page to another, through wide characters; what the
// target lacks becomes '?'.
std::string converted(UINT from, UINT to, const std::string& text) {
  if (text.empty()) return text;
  const int size = static_cast<int>(text.size());
  const int wideCount = MultiByteToWideChar(from, 0, text.data(), size, nullptr, 0);
  // Text that cannot be made wide still gives a result: one '?' for each byte.
  if (wideCount <= 0) return std::string(text.size(), '?');
  std::wstring wide(static_cast<std::size_t>(wideCount), L'\0');
  MultiByteToWideChar(from, 0, text.data(), size, &wide[0], wideCount);
  const int count =
      WideCharToMultiByte(to, 0, wide.data(), wideCount, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(count > 0 ? count : 0), '\0');
  if (count > 0)
    WideCharToMultiByte(to, 0, wide.data(), wideCount, &out[0], count, nullptr, nullptr);
  return out;
}

}  // namespace

GbkCharacterConverter::GbkCharacterConverter() : converter_(nullptr) {}

GbkCharacterConverter::~GbkCharacterConverter() {}

bool GbkCharacterConverter::append(char lead, char trail, std::string& utf8) {
  const char in[2] = {lead, trail};
  wchar_t wide[2];
  const int count = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, in, 2, wide, 2);
  if (count <= 0) return false;
  // At most two wide units, each at most three bytes in UTF-8, so 6 of the 8 bytes suffice.
  char out[8];
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, out, sizeof out, nullptr, nullptr);
  if (size <= 0) return false;
  utf8.append(out, static_cast<std::size_t>(size));
  return true;
}

std::string narrowTextToUtf8(const std::string& text) {
  // A character the code page lacks was kept after a zero byte, in UTF-8
  // (consoleCharactersToNarrow): shown as itself.
  std::string utf8;
  std::size_t from = 0;
  for (std::size_t zero = text.find('\0'); zero != std::string::npos;) {
    const std::size_t kept = characterAfterZero(text, zero);
    if (kept > 0) {
      utf8 +=
          converted(CP_ACP, CP_UTF8, text.substr(from, zero - from)) + text.substr(zero + 1, kept);
      // For "a", a zero byte, C2 AD, "b": zero is 1 and kept 2, so the next stretch starts at 4,
      // the "b". With kept 0, from stays put and the zero byte is converted with its stretch.
      from = zero + 1 + kept;
    }
    zero = text.find('\0', zero + 1 + kept);
  }
  return utf8 + converted(CP_ACP, CP_UTF8, text.substr(from));
}

std::string utf8ForConsole(const std::string& utf8) { return converted(CP_UTF8, CP_ACP, utf8); }
