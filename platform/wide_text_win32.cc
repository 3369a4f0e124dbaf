#include "platform/wide_text_win32.h"

#include <windows.h>

#include <climits>

namespace {

bool toWide(UINT codePage, const std::string& text, std::wstring& wide) {
  wide.clear();
  if (text.empty()) return true;
  if (text.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(text.size());
  const int count =
      MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
  if (count <= 0) return false;
  wide.resize(static_cast<std::size_t>(count));
  return MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), size, &wide[0],
                             count) == count;
}

}  // namespace

bool ansiToWide(const std::string& text, std::wstring& wide) {
  return toWide(CP_ACP, text, wide);
}

bool utf8ToWide(const std::string& text, std::wstring& wide) {
  return toWide(CP_UTF8, text, wide);
}

bool wideToAnsi(const std::wstring& wide, std::string& text) {
  text.clear();
  if (wide.empty()) return true;
  if (wide.size() > static_cast<std::size_t>(INT_MAX)) return false;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  // No best-fit mapping: a character the code page lacks must not turn into
  // a look-alike that names another file.
  const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                        nullptr, 0, nullptr, &usedDefault);
  if (count <= 0 || usedDefault) return false;
  text.resize(static_cast<std::size_t>(count));
  return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), size, &text[0], count,
                             nullptr, &usedDefault) == count &&
         !usedDefault;
}

bool fullPath(const std::wstring& path, std::wstring& full) {
  full.clear();
  if (path.empty() || path.find(L'\0') != std::wstring::npos) return false;
  full.resize(MAX_PATH);
  while (true) {
    const DWORD needed =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), &full[0], nullptr);
    if (needed == 0) return false;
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
  if (full.compare(0, 4, L"\\\\?\\") == 0 || full.compare(0, 4, L"\\\\.\\") == 0) {
    result = full;
  } else if (full.compare(0, 2, L"\\\\") == 0) {
    result = L"\\\\?\\UNC\\" + full.substr(2);
  } else {
    result = L"\\\\?\\" + full;
  }
  return true;
}
