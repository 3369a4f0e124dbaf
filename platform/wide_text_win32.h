#ifndef TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
#define TENDON_PLATFORM_WIDE_TEXT_WIN32_H_

#include <string>

// Conversions between the system's ANSI code page (GBK on our users'
// machines), UTF-8 and the wide paths that the Win32 API takes. Each returns
// false when the text does not convert exactly.
bool ansiToWide(const std::string& text, std::wstring& wide);
bool wideToAnsi(const std::wstring& wide, std::string& text);
bool utf8ToWide(const std::string& text, std::wstring& wide);

// `path` made absolute against the working directory (and, for a drive
// alone such as D:, against that drive's current folder), with '\' as
// separator and "." and ".." resolved. Returns false when it cannot be.
bool fullPath(const std::wstring& path, std::wstring& full);

// The form of `path` to hand to the file API: made absolute against the
// working directory, and given the \\?\ prefix so that no MAX_PATH limit
// applies. Returns false when the path cannot be resolved.
bool apiPath(const std::wstring& path, std::wstring& result);

#endif  // TENDON_PLATFORM_WIDE_TEXT_WIN32_H_
