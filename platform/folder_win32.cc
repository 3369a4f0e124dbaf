#include "platform/folder.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/wide_text_win32.h"

namespace {

constexpr wchar_t kSourceExtension[] = L".dbs";
constexpr std::size_t kSourceExtensionLength = 4;

// The folder text as a wide folder path: both separators become '\', on
// wide characters, so the trail byte 0x5C of a GBK character is untouched.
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

bool isRegularEntry(const std::wstring& apiFolder, const WIN32_FIND_DATAW& entry) {
  if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    return linkEndsAtRegularFile(apiFolder + L"\\" + entry.cFileName);
  }
  return (entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// A name the code page cannot spell is still shown, with '?' for what it
// lacks; opening it then fails and is reported as an unreadable file.
std::string shownAnsi(const std::wstring& wide) {
  std::string text;
  if (wideToAnsi(wide, text)) return text;
  text.clear();
  for (wchar_t c : wide) {
    std::string one;
    text += wideToAnsi(std::wstring(1, c), one) ? one : std::string("?");
  }
  return text;
}

}  // namespace

std::size_t longestFolderText() {
  // The longest wide path is 32,767 UTF-16 units, and no character of an
  // ANSI code page (UTF-8 included) takes more than three bytes per unit.
  return 3 * 32767;
}

FoundSource findSourceFile(const std::string& folderText) {
  FoundSource found;
  std::wstring folder;
  std::wstring apiFolder;
  if (folderText.size() > longestFolderText() || !folderPathOf(folderText, folder) ||
      !apiPath(folder, apiFolder)) {
    return found;
  }
  while (apiFolder.size() > 4 && apiFolder.back() == L'\\') apiFolder.pop_back();
  WIN32_FIND_DATAW entry;
  const HANDLE listing = FindFirstFileExW((apiFolder + L"\\*").c_str(), FindExInfoBasic, &entry,
                                          FindExSearchNameMatch, nullptr,
                                          FIND_FIRST_EX_LARGE_FETCH);
  if (listing == INVALID_HANDLE_VALUE) return found;
  std::vector<std::wstring> names;
  do {
    const std::wstring name = entry.cFileName;
    if (!hasSourceExtension(name)) continue;
    if (!isRegularEntry(apiFolder, entry)) continue;
    names.push_back(name);
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  if (names.empty()) return found;
  // wchar_t is 16 bits here, so this orders by UTF-16 code units.
  std::sort(names.begin(), names.end());
  const std::wstring best = names.back();
  names.pop_back();

  std::wstring shown = folder + (needsSeparator(folder) ? L"\\" : L"") + best;
  for (wchar_t& c : shown) {
    if (c == L'\\') c = L'/';
  }
  found.shownPath = shownAnsi(shown);
  found.entryName = shownAnsi(best);
  for (const std::wstring& name : names) found.passedOver.push_back(shownAnsi(name));
  return found;
}

std::string sourceOpenPath(const std::string& folderText, const FoundSource& found) {
  std::wstring folder;
  if (!folderPathOf(folderText, folder)) return std::string();
  const bool absolute =
      (folder.size() >= 3 && folder[1] == L':' && folder[2] == L'\\') ||
      folder.compare(0, 2, L"\\\\") == 0;
  if (absolute) return found.shownPath;
  std::wstring wide;
  std::wstring full;
  std::string result;
  if (!ansiToWide(found.shownPath, wide) || !fullPath(wide, full) || !wideToAnsi(full, result)) {
    return std::string();
  }
  return result;
}

bool changeWorkingDirectory(const std::string& folderText) {
  std::wstring folder;
  if (!folderPathOf(folderText, folder)) return false;
  return SetCurrentDirectoryW(folder.c_str()) != 0;
}
