/*
 * Converts between the ANSI code page, UTF-8 and wide text, and makes paths absolute for the file
 * API. toWide and toAnsiExactly measure first, then fill, and fail rather than substitute. The
 * functions that report or mark lacking characters try the whole text at once and go through it
 * character by character only when that fails. consoleCharactersToNarrow writes the zero-byte mark
 * that characterAfterZero reads back, so the two must agree on its form.
 */
#include "platform/wide_text_win32.h"

#include <windows.h>

#include <climits>

namespace {

bool toWide(UINT codePage, const std::string& text, std::wstring& wide) {
  wide.clear();
  // The API treats a length of 0 as an error, so empty text is answered here.
  if (text.empty()) return true;
  // The API counts in int; a longer text would not survive the cast below.
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(text.size());
  const int count =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, &wide[0], count) ==
         count;
}

// UTF-8 and GB18030 hold every character, and WideCharToMultiByte takes
// neither WC_NO_BEST_FIT_CHARS nor a used-default flag for them: it fails
// outright. A lone surrogate is all they refuse.
bool ansiHoldsEveryCharacter() {
  const UINT codePage = GetACP();
  return codePage == CP_UTF8 || codePage == 54936;
}

// `count` wide characters in the ANSI code page, exactly: false when it lacks
// one. No best-fit mapping: a look-alike could name another file.
bool toAnsiExactly(const wchar_t* wide, int count, std::string& text) {
  const bool everyCharacter = ansiHoldsEveryCharacter();
  const DWORD flags = everyCharacter ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultFlag = everyCharacter ? nullptr : &usedDefault;
  const int size =
      WideCharToMultiByte(CP_ACP, flags, wide, count, nullptr, 0, nullptr, usedDefaultFlag);
  // A positive size alone proves nothing: a lacking character is replaced by the default one and
  // still counted. Where no flag may be passed, usedDefault stays FALSE and a refused surrogate
  // shows as size 0.
  if (size <= 0 || usedDefault) return false;
  text.resize(static_cast<std::size_t>(size));
  return WideCharToMultiByte(CP_ACP, flags, wide, count, &text[0], size, nullptr,
                             usedDefaultFlag) == size &&
         !usedDefault;
}

}  // namespace

bool ansiToWide(const std::string& text, std::wstring& wide) { return toWide(CP_ACP, text, wide); }

bool utf8ToWide(const std::string& text, std::wstring& wide) { return toWide(CP_UTF8, text, wide); }

bool wideToAnsi(const std::wstring& wide, std::string& text) {
  text.clear();
  if (wide.empty()) return true;
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return false;
  return toAnsiExactly(wide.data(), static_cast<int>(wide.size()), text);
}

std::string wideToUtf8(const std::wstring& wide) {
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return std::string();
  const int count = static_cast<int>(wide.size());
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return std::string();
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), count, &text[0], size, nullptr, nullptr);
  return text;
}

namespace {

// Hands each character of `wide` (a surrogate pair is one) to `take(start,
// length, converted)`, `converted` false when the code page lacks it (the
// used-default flag does not say which one did). Stops when take returns
// false.
template <typename Take>
void eachCharacterInAnsi(const std::wstring& wide, Take&& take) {
  std::string one;
  for (std::size_t i = 0; i < wide.size();) {
    // D83D DE00 is taken as one character of length 2; either half alone has length 1 and is then
    // reported as not converted.
    const std::size_t length =
        IS_HIGH_SURROGATE(wide[i]) && i + 1 < wide.size() && IS_LOW_SURROGATE(wide[i + 1]) ? 2 : 1;
    const bool converted = toAnsiExactly(&wide[i], static_cast<int>(length), one);
    if (!take(i, length, converted, one)) return;
    i += length;
  }
}

}  // namespace

std::string firstCharacterNotInAnsi(const std::wstring& wide) {
  std::string text;
  if (wideToAnsi(wide, text)) return std::string();
  std::string first;
  eachCharacterInAnsi(
      wide, [&](std::size_t start, std::size_t length, bool converted, const std::string&) {
        if (!converted) first = wideToUtf8(wide.substr(start, length));
        // Returning false at the first lacking character ends the walk, so a later one cannot
        // overwrite first.
        return converted;
      });
  return first;
}

std::string wideToAnsiStandingIn(const std::wstring& wide, char standIn) {
  std::string text;
  if (wideToAnsi(wide, text)) return text;
  // The failed attempt may have left bytes in text.
  text.clear();
  eachCharacterInAnsi(wide, [&](std::size_t, std::size_t, bool converted, const std::string& one) {
    if (converted) {
      text += one;
    } else {
      text += standIn;
    }
    return true;
  });
  return text;
}

std::string consoleCharactersToNarrow(const std::wstring& typed) {
  std::string text;
  if (wideToAnsi(typed, text)) return text;
  text.clear();
  eachCharacterInAnsi(
      typed, [&](std::size_t start, std::size_t length, bool converted, const std::string& one) {
        // On a code page without the soft hyphen, "a", U+00AD, "b" becomes 61 00 C2 AD 62.
        text += converted ? one : '\0' + wideToUtf8(typed.substr(start, length));
        return true;
      });
  return text;
}

std::size_t characterAfterZero(const std::string& narrow, std::size_t zero) {
  if (zero + 1 >= narrow.size()) return 0;
  const unsigned char lead = static_cast<unsigned char>(narrow[zero + 1]);
  // Only characters beyond ASCII lack a place in a code page.
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  std::wstring wide;
  // The length comes from the lead byte alone, so the character must also fit in the text and be
  // valid UTF-8; otherwise the zero byte is an ordinary one. In 61 00 C2 AD 62, lead C2 gives 2.
  if (length == 0 || zero + 1 + length > narrow.size() ||
      !utf8ToWide(narrow.substr(zero + 1, length), wide)) {
    return 0;
  }
  return length;
}

bool fullPath(const std::wstring& path, std::wstring& full) {
  full.clear();
  // c_str() would end at a zero character and name a shorter path, so the marks of
  // consoleCharactersToNarrow are refused here.
  if (path.empty() || path.find(L'\0') != std::wstring::npos) return false;
  full.resize(MAX_PATH);
  while (true) {
    const DWORD needed =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (needed == 0) return false;
    // On success the count leaves out the closing zero, so it is less than the buffer; otherwise
    // it is the size needed, zero included. A 300-character result first gives 301, then 300. It
    // loops because the current folder may change between calls.
    if (needed < full.size()) {
      full.resize(needed);
      break;
    }
    full.resize(needed);
  }
  return true;
}

bool apiPath(const std::wstring& path, std::wstring& result) {
  result.clear();
  std::wstring full;
  if (!fullPath(path, full)) return false;
  // Tested before the plain double backslash, which these prefixes also begin with; they are kept
  // as they are.
  if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
    result = full;
  } else if (full.compare(0, 2, L"\\\\") == 0) {
    // The two leading backslashes are dropped: \\server\share\a becomes \\?\UNC\server\share\a
    // here, while D:\a below becomes \\?\D:\a instead.
    result = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    result = L"\\\\?\\" + full;
  }
  return true;
}
