#include "platform/folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kSourceExtension = ".dbs";

bool canBePath(const std::string& text) {
  return !text.empty() && text.find('\0') == std::string::npos;
}

bool hasSourceExtension(std::string_view name) {
  return name.size() >= kSourceExtension.size() &&
         name.substr(name.size() - kSourceExtension.size()) == kSourceExtension;
}

std::string joinPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name.data(), name.size());
  return path;
}

// The kind comes from the listing where it can; only links, and file
// systems that do not report kinds, need a look at the entry itself (by its
// name within the open folder, so that no path limit applies).
bool isRegularEntry(DIR* folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status;
  if (::fstatat(::dirfd(folder), entry.d_name, &status, 0) != 0) return false;
  return S_ISREG(status.st_mode);
}

}  // namespace

std::size_t longestFolderText() {
  // What opendir and chdir take: PATH_MAX bytes with the terminating zero.
  return PATH_MAX - 1;
}

FoundSource findSourceFile(const std::string& folderText) {
  FoundSource found;
  if (!canBePath(folderText) || folderText.size() > longestFolderText()) return found;
  DIR* folder = ::opendir(folderText.c_str());
  if (folder == nullptr) return found;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!hasSourceExtension(name)) continue;
    if (!isRegularEntry(folder, *entry)) continue;
    names.emplace_back(name);
  }
  ::closedir(folder);
  if (names.empty()) return found;
  std::sort(names.begin(), names.end());
  found.entryName = names.back();
  names.pop_back();
  found.passedOver = std::move(names);
  found.shownPath = joinPath(folderText, found.entryName);
  return found;
}

std::string sourceOpenPath(const std::string&, const FoundSource& found) {
  // Relative to the folder once it is the working directory, so that no
  // path limit applies however deep the folder lies.
  return found.entryName;
}

bool changeWorkingDirectory(const std::string& folderText) {
  return canBePath(folderText) && ::chdir(folderText.c_str()) == 0;
}
