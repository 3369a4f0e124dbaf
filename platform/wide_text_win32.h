#ifndef TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
#define TENDON_PLATFORM_WIDE_TEXT_WIN32_H_

#include <string>

// Between the ANSI code page (GBK on our users' machines), UTF-8 and the
// Win32 API's wide text. Each returns false when the text does not convert
// exactly.
bool ansiToWide(const std::string& text, std::wstring& wide);
bool wideToAnsi(const std::wstring& wide, std::string& text);
bool utf8ToWide(const std::string& text, std::wstring& wide);

// `wide` as UTF-8 (a lone surrogate as U+FFFD).
std::string wideToUtf8(const std::wstring& wide);

// The first character of `wide` that the ANSI code page lacks, as UTF-8;
// "" when it holds them all.
std::string firstCharacterNotInAnsi(const std::wstring& wide);

// `wide` in the ANSI code page, each character it lacks (a lone surrogate
// too) as `standIn`, never a look-alike; every other converts exactly.
std::string wideToAnsiStandingIn(const std::wstring& wide, char standIn);

// Typed console characters as the bytes the program reads. One the code page
// lacks becomes a zero byte and the character in UTF-8: the word names no
// folder rather than a look-alike's ("a-b" for a soft hyphen), and a message
// can still say which character it was.
std::string consoleCharactersToNarrow(const std::wstring& typed);

// How many bytes after the zero byte at `zero` of `narrow` hold the UTF-8
// character consoleCharactersToNarrow kept there; 0 for none.
std::size_t characterAfterZero(const std::string& narrow, std::size_t zero);

// `path` made absolute (a drive alone such as D: against that drive's
// current folder), '\' as separator, "." and ".." resolved. Returns false
// when it cannot be.
bool fullPath(const std::wstring& path, std::wstring& full);

// `path` for the file API: absolute, with the \\?\ prefix so no MAX_PATH
// limit applies. Returns false when it cannot be resolved.
bool apiPath(const std::wstring& path, std::wstring& result);

#endif  // TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
