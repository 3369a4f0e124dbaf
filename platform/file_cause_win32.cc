/*
 * Sorts GetLastError() codes into the causes that have words of their own, and fetches Windows'
 * text for a code. fileFaultText asks for that text only when the cause is kOther.
 */
#include "platform/file_cause.h"

#include <windows.h>

#include "platform/wide_text_win32.h"

FileCause causeOfSystemError(int systemError) {
  // FileFault carries the code as an int; the cast brings it back to the unsigned type
  // GetLastError() returns.
  switch (static_cast<DWORD>(systemError)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileCause::kMissing;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
      return FileCause::kInUse;
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
      return FileCause::kReadOnly;
    case ERROR_ACCESS_DENIED:
    case ERROR_NETWORK_ACCESS_DENIED:
      return FileCause::kDenied;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileCause::kDiskFull;
    case ERROR_FILE_TOO_LARGE:
      return FileCause::kTooLarge;
    // A name listed from the disk is invalid only where a character the
    // code page lacks was shown as '?'.
    case ERROR_INVALID_NAME:
    case ERROR_NO_UNICODE_TRANSLATION:
      return FileCause::kNameNotSpellable;
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_NETNAME_DELETED:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_REM_NOT_LIST:
    case ERROR_NETWORK_UNREACHABLE:
    case ERROR_HOST_UNREACHABLE:
    case ERROR_NO_NET_OR_BAD_PATH:
      return FileCause::kUnreachable;
    default:
      return FileCause::kOther;
  }
}

std::string systemWordsInUserLanguage(int systemError) {
  // With ALLOCATE_BUFFER the call stores the address of its own buffer here, hence the cast of
  // &text, and LocalFree must release it. IGNORE_INSERTS leaves marks such as %1 in the text, as
  // no arguments are passed.
  wchar_t* text = nullptr;
  // Language 0: the user's own, then the system's, as Explorer speaks.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(systemError), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words = length == 0 || text == nullptr ? std::wstring() : std::wstring(text, length);
  if (text != nullptr) LocalFree(text);
  // System messages end in a full stop and a line break: "Access is denied.\r\n" becomes "Access
  // is denied". U+3002 is the Chinese full stop. A failed lookup leaves the words empty.
  while (!words.empty() &&
         (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' ||
          words.back() == L' ' || words.back() == L'\x3002')) {
    words.pop_back();
  }
  return wideToUtf8(words);
}
