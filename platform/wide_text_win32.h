#ifndef TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
#define TENDON_PLATFORM_WIDE_TEXT_WIN32_H_

#include <string>

// Conversions between the system's ANSI code page (GBK on our users'
// machines), UTF-8 and the wide paths that the Win32 API takes. Each returns
// false when the text does not convert exactly.
bool ansiToWide(const std::string& text, std::wstring& wide);
bool wideToAnsi(const std::wstring& wide, std::string& text);
bool utf8ToWide(const std::string& text, std::wstring& wide);

// `wide` as UTF-8 (a lone surrogate as U+FFFD).
std::string wideToUtf8(const std::wstring& wide);

// The first character of `wide` that the ANSI code page lacks, as UTF-8;
// "" when it holds them all.
std::string firstCharacterNotInAnsi(const std::wstring& wide);

// `wide` in the ANSI code page with each character the code page lacks (a
// lone surrogate too) replaced by `standIn`, never by a look-alike; every
// other character converts exactly, whatever stands next to it.
std::string wideToAnsiStandingIn(const std::wstring& wide, char standIn);

// Typed console characters as the bytes the program reads. A character the
// code page lacks becomes a zero byte followed by the character in UTF-8:
// the word stays one word, and names no folder, rather than the folder of a
// look-alike ("a-b" for a soft hyphen between a and b), and a message can
// still say which character it was.
std::string consoleCharactersToNarrow(const std::wstring& typed);

// The character (UTF-8) that consoleCharactersToNarrow kept after the zero
// byte at `zero` of `narrow`, "" when none follows it: how many bytes of
// `narrow` it takes there.
std::size_t characterAfterZero(const std::string& narrow, std::size_t zero);

// `path` made absolute against the working directory (and, for a drive
// alone such as D:, against that drive's current folder), with '\' as
// separator and "." and ".." resolved. Returns false when it cannot be.
bool fullPath(const std::wstring& path, std::wstring& full);

// The form of `path` to hand to the file API: made absolute against the
// working directory, and given the \\?\ prefix so that no MAX_PATH limit
// applies. Returns false when the path cannot be resolved.
bool apiPath(const std::wstring& path, std::wstring& result);

#endif  // TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
