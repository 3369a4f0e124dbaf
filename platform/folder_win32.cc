#include "platform/folder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gbk_text.h"
#include "platform/source_choice.h"
#include "platform/wide_text_win32.h"

namespace {

constexpr wchar_t kSourceExtension[] = L".dbs";
constexpr std::size_t kSourceExtensionLength = 4;

// Both separators become '\', on wide characters, so a GBK trail byte 0x5C
// is untouched.
bool folderPathOf(const std::string& folderText, std::wstring& folder) {
  if (!ansiToWide(folderText, folder)) return false;
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  return !folder.empty();
}

bool needsSeparator(const std::wstring& folder) {
  if (folder.empty()) return false;
  const wchar_t last = folder.back();
  return last != L':' && last != L'/' && last != L'\\';
}

bool hasSourceExtension(const std::wstring& name) {
  return name.size() >= kSourceExtensionLength &&
         name.compare(name.size() - kSourceExtensionLength, kSourceExtensionLength,
                      kSourceExtension) == 0;
}

// ".DBS", ".Dbs" and the like: ASCII letters only, as the extension is.
bool hasSourceExtensionInAnyCase(const std::wstring& name) {
  if (name.size() < kSourceExtensionLength) return false;
  const std::size_t start = name.size() - kSourceExtensionLength;
  for (std::size_t i = 0; i < kSourceExtensionLength; ++i) {
    const wchar_t c = name[start + i];
    if ((c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c) != kSourceExtension[i]) return false;
  }
  return true;
}

// A link or junction is followed to see whether it ends at a regular file.
bool linkEndsAtRegularFile(const std::wstring& apiEntryPath) {
  const HANDLE handle =
      CreateFileW(apiEntryPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  const bool regular = GetFileInformationByHandle(handle, &info) &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  return regular;
}

bool isRegularEntry(const std::wstring& apiFolder, const std::wstring& name, DWORD attributes) {
  if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return linkEndsAtRegularFile(apiFolder + L"\\" + name);
  }
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// A name the code page cannot spell is shown with '?' for what it lacks; its
// open then fails and is reported as an unreadable file.
std::string shownAnsi(const std::wstring& wide) { return wideToAnsiStandingIn(wide, '?'); }

// A name in another letter case, whose kind is looked at only when no
// source is found.
struct ListedName {
  std::wstring name;
  DWORD attributes;
};

// The longest path the system takes, in UTF-16 units.
constexpr std::size_t kLongestWidePath = 32767;

// In English, as file errors are, without line end and final full stop.
std::string systemWords(DWORD error) {
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<char*>(&text),
      0, nullptr);
  std::string words = length == 0 ? "error " + std::to_string(error) : std::string(text, length);
  if (text != nullptr) LocalFree(text);
  while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) {
    words.pop_back();
  }
  return words;
}

void cannotList(DWORD error, FoundSource& found) {
  found.whyNone = SourceNotFound::kCannotList;
  found.systemReason = systemWords(error);
  found.listFault = {FileFailure::kOther, static_cast<int>(error)};
}

// Why a folder that FindFirstFileExW refused (with `listError`) gives no
// source: a look at what stands there, links followed.
void explainUnlisted(const std::wstring& apiFolder, DWORD listError, FoundSource& found) {
  if (listError == ERROR_FILENAME_EXCED_RANGE || apiFolder.size() > kLongestWidePath) {
    found.whyNone = SourceNotFound::kTooLong;
    return;
  }
  // "\\?\D:" alone would open the volume, not its root folder.
  const std::wstring opened = apiFolder.back() == L':' ? apiFolder + L"\\" : apiFolder;
  const HANDLE handle =
      CreateFileW(opened.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (causeOfSystemError(static_cast<int>(error)) == FileCause::kUnreachable) {
      found.whyNone = SourceNotFound::kUnreachable;
      return;
    }
    switch (error) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_NAME:
      case ERROR_BAD_PATHNAME:
      case ERROR_DIRECTORY:
      case ERROR_INVALID_DRIVE:
        found.whyNone = SourceNotFound::kNoSuchFolder;
        return;
      case ERROR_FILENAME_EXCED_RANGE:
        found.whyNone = SourceNotFound::kTooLong;
        return;
      default:
        cannotList(listError, found);
        return;
    }
  }
  BY_HANDLE_FILE_INFORMATION info;
  const bool known = GetFileInformationByHandle(handle, &info);
  const DWORD infoError = GetLastError();
  CloseHandle(handle);
  if (!known) {
    cannotList(infoError, found);
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    // An empty drive's root has not even "." and "..": its listing finds
    // nothing at all, which is no failure.
    if (listError == ERROR_FILE_NOT_FOUND) {
      found.whyNone = SourceNotFound::kNoSourceFile;
    } else {
      cannotList(listError, found);
    }
  } else {
    // Typed in other letter cases the name is still the file's: the folder's
    // scan decides on its own name.
    found.whyNone = hasSourceExtensionInAnyCase(apiFolder) ? SourceNotFound::kIsSourceFile
                                                           : SourceNotFound::kIsFile;
  }
}

// Why a folder that was listed (up to `listError`, ERROR_NO_MORE_FILES when
// to its end) gives no source.
void explainListed(const std::wstring& apiFolder, const std::vector<ListedName>& otherCase,
                   DWORD listError, FoundSource& found) {
  // A listing cut short may have missed the source: say so rather than
  // guess from what it saw.
  if (listError != ERROR_NO_MORE_FILES) {
    cannotList(listError, found);
    return;
  }
  std::vector<std::wstring> names;
  for (const ListedName& listed : otherCase) {
    if (isRegularEntry(apiFolder, listed.name, listed.attributes)) names.push_back(listed.name);
  }
  std::sort(names.begin(), names.end());
  for (const std::wstring& name : names) found.otherCaseNames.push_back(shownAnsi(name));
  found.whyNone = names.empty() ? SourceNotFound::kNoSourceFile : SourceNotFound::kOtherCaseOnly;
}

}  // namespace

std::size_t longestFolderText() {
  // The longest wide path is 32,767 UTF-16 units, and no character of an
  // ANSI code page (UTF-8 included) takes more than three bytes per unit.
  return 3 * 32767;
}

FoundSource findSourceFile(const std::string& folderText) {
  FoundSource found;
  if (folderText.size() > longestFolderText()) {
    found.whyNone = SourceNotFound::kTooLong;
    return found;
  }
  std::wstring folder;
  std::wstring apiFolder;
  const std::size_t zero = folderText.find('\0');
  if (zero != std::string::npos || !folderPathOf(folderText, folder)) {
    found.whyNone =
        folderText.empty() ? SourceNotFound::kNoSuchFolder : SourceNotFound::kUnmappable;
    if (zero != std::string::npos) {
      found.notInCodePage = folderText.substr(zero + 1, characterAfterZero(folderText, zero));
    }
    return found;
  }
  if (!apiPath(folder, apiFolder)) {
    found.whyNone = SourceNotFound::kNoSuchFolder;
    return found;
  }
  while (apiFolder.size() > 4 && apiFolder.back() == L'\\') apiFolder.pop_back();
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      FindFirstFileExW((apiFolder + L"\\*").c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch,
                       nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) {
    explainUnlisted(apiFolder, GetLastError(), found);
    return found;
  }
  SourceChoice<std::wstring> names;
  std::vector<ListedName> otherCase;
  do {
    const std::wstring name = entry.cFileName;
    if (hasSourceExtension(name)) {
      if (isRegularEntry(apiFolder, name, entry.dwFileAttributes)) names.offer(name);
    } else if (hasSourceExtensionInAnyCase(name)) {
      otherCase.push_back({name, entry.dwFileAttributes});
    }
  } while (FindNextFileW(listing, &entry));
  const DWORD listError = GetLastError();
  FindClose(listing);
  if (names.empty()) {
    explainListed(apiFolder, otherCase, listError, found);
    return found;
  }
  // wchar_t is 16 bits here: UTF-16 code units decide.
  const std::wstring best = names.greatest();

  std::wstring shown = folder + (needsSeparator(folder) ? L"\\" : L"") + best;
  for (wchar_t& c : shown) {
    if (c == L'\\') c = L'/';
  }
  found.shownPath = shownAnsi(shown);
  found.entryName = shownAnsi(best);
  found.notInCodePage = firstCharacterNotInAnsi(best);
  for (const std::wstring& name : names.othersKept()) found.passedOver.push_back(shownAnsi(name));
  found.passedOverCount = names.othersCount();
  return found;
}

std::string sourceOpenPath(const std::string& folderText, const FoundSource& found) {
  std::wstring folder;
  if (!folderPathOf(folderText, folder)) return std::string();
  const bool absolute = (folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\') ||
                        folder.compare(0, 2, L"\\\\") == 0;
  if (absolute) return found.shownPath;
  std::wstring wide;
  std::wstring full;
  std::string result;
  if (!ansiToWide(found.shownPath, wide) || !fullPath(wide, full)) return std::string();
  // Where the code page cannot spell the folder above (the program started
  // in one), the name opens the file once the folder is the working one.
  return wideToAnsi(full, result) ? result : found.entryName;
}

bool changeWorkingDirectory(const std::string& folderText) {
  std::wstring folder;
  if (!folderPathOf(folderText, folder)) return false;
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}

namespace {

// `fileText` as characters without its trailing separators, and where its
// last separator stands (npos when none). On characters, so a GBK trail byte
// 0x5C is never taken for one.
bool lastSeparatorOf(const std::string& fileText, std::wstring& text, std::size_t& cut) {
  if (!ansiToWide(fileText, text)) return false;
  while (text.size() > 1 && (text.back() == L'\\' || text.back() == L'/')) text.pop_back();
  cut = text.find_last_of(L"\\/:");
  return true;
}

}  // namespace

std::string folderOfFile(const std::string& fileText) {
  std::wstring text;
  std::size_t cut = 0;
  if (!lastSeparatorOf(fileText, text, cut)) return fileText;
  std::wstring folder;
  if (cut == std::wstring::npos) {
    folder = L".";
  } else if (text[cut] == L':' || cut == 0 || (cut == 2 && text[1] == L':')) {
    folder = text.substr(0, cut + 1);
  } else {
    folder = text.substr(0, cut);
  }
  std::string narrow;
  return wideToAnsi(folder, narrow) ? narrow : fileText;
}

std::string fileNameOf(const std::string& fileText) {
  std::wstring text;
  std::size_t cut = 0;
  if (!lastSeparatorOf(fileText, text, cut)) return fileText;
  std::string narrow;
  return wideToAnsi(cut == std::wstring::npos ? text : text.substr(cut + 1), narrow) ? narrow
                                                                                     : fileText;
}

namespace {

// The volume and file index of the folder `folderText`; false when it
// cannot be opened as a folder.
bool folderIndexOf(const std::string& folderText, BY_HANDLE_FILE_INFORMATION& info) {
  std::wstring wide;
  std::wstring path;
  if (!ansiToWide(folderText, wide) || !apiPath(wide, path)) return false;
  // A folder opens only with backup semantics; no access is asked for.
  const HANDLE folder =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (folder == INVALID_HANDLE_VALUE) return false;
  const bool known = GetFileInformationByHandle(folder, &info) != 0 &&
                     (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  CloseHandle(folder);
  return known;
}

}  // namespace

bool sameFolder(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION first;
  BY_HANDLE_FILE_INFORMATION second;
  return folderIndexOf(a, first) && folderIndexOf(b, second) &&
         first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
         first.nFileIndexHigh == second.nFileIndexHigh &&
         first.nFileIndexLow == second.nFileIndexLow;
}

// The wide characters byte for byte: no code page can lose one.
std::string keptWorkingFolder() {
  const DWORD needed = GetCurrentDirectoryW(0, nullptr);
  if (needed == 0) return std::string();
  std::wstring folder(needed, L'\0');
  const DWORD length = GetCurrentDirectoryW(needed, &folder[0]);
  if (length == 0 || length >= needed) return std::string();
  return std::string(reinterpret_cast<const char*>(folder.data()), length * sizeof(wchar_t));
}

bool returnToWorkingFolder(const std::string& kept) {
  if (kept.empty() || kept.size() % sizeof(wchar_t) != 0) return false;
  std::wstring folder(kept.size() / sizeof(wchar_t), L'\0');
  std::memcpy(&folder[0], kept.data(), kept.size());
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}

std::string fullFolderText(const std::string& folderText) {
  std::wstring folder;
  std::wstring full;
  std::string narrow;
  if (!folderPathOf(folderText, folder) || !fullPath(folder, full) || !wideToAnsi(full, narrow))
    return folderText;
  return narrow;
}

std::string pathInFolder(const std::string& folderText, const std::string& utf8Name) {
  std::wstring folder;
  std::wstring name;
  if (!folderPathOf(folderText, folder) || !utf8ToWide(utf8Name, name)) return std::string();
  if (needsSeparator(folder)) folder += L'\\';
  std::string path;
  return wideToAnsi(folder + name, path) ? path : std::string();
}

FolderEntry folderEntryOf(const std::string& fileText) {
  std::wstring text;
  std::size_t cut = 0;
  if (!lastSeparatorOf(fileText, text, cut))
    return {folderOfFile(fileText), narrowTextToUtf8(fileNameOf(fileText))};
  (void)cut;
  // The separator may be a stream's colon ("TextRec.dat:s"): the file is the
  // name before it, its folder ending at the last real separator.
  std::size_t slash = text.find_last_of(L"\\/");
  if (slash == std::wstring::npos && text.size() >= 2 && text[1] == L':') slash = 1;
  std::wstring name = slash == std::wstring::npos ? text : text.substr(slash + 1);
  name = name.substr(0, name.find(L':'));
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
  std::wstring folder;
  if (slash == std::wstring::npos) {
    folder = L".";
  } else if (slash == 0 || (slash <= 2 && text[1] == L':')) {
    folder = text.substr(0, slash + 1);
  } else {
    folder = text.substr(0, slash);
  }
  std::string narrowFolder;
  if (!wideToAnsi(folder, narrowFolder)) narrowFolder = folderOfFile(fileText);
  return {narrowFolder, wideToUtf8(name)};
}

bool sameEntryName(const std::string& a, const std::string& b) {
  std::wstring wideA;
  std::wstring wideB;
  if (!utf8ToWide(a, wideA) || !utf8ToWide(b, wideB)) return a == b;
  // The system's own case folding, as the file system compares names.
  return CompareStringOrdinal(wideA.data(), static_cast<int>(wideA.size()), wideB.data(),
                              static_cast<int>(wideB.size()), TRUE) == CSTR_EQUAL;
}
