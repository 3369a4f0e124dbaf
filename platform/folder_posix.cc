#include "platform/folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
// systems that do not report kinds, need a look at the entry itself.
bool isRegularEntry(const std::string& folder, const dirent& entry) {
  if (entry.d_type == DT_REG) return true;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return false;
  struct stat status;
  if (::stat(joinPath(folder, entry.d_name).c_str(), &status) != 0) return false;
  return S_ISREG(status.st_mode);
}

std::string currentDirectory() {
  std::vector<char> buffer(256);
  while (true) {
    if (::getcwd(buffer.data(), buffer.size()) != nullptr) return buffer.data();
    if (errno != ERANGE) return std::string();
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string findSourceFile(const std::string& folderText) {
  if (!canBePath(folderText)) return std::string();
  DIR* folder = ::opendir(folderText.c_str());
  if (folder == nullptr) return std::string();
  std::string best;
  bool found = false;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (!hasSourceExtension(name)) continue;
    if (found && name <= best) continue;
    if (!isRegularEntry(folderText, *entry)) continue;
    best = name;
    found = true;
  }
  ::closedir(folder);
  return found ? joinPath(folderText, best) : std::string();
}

std::string absoluteSourcePath(const std::string& folderText,
                               const std::string& foundPath) {
  if (!folderText.empty() && folderText.front() == '/') return foundPath;
  const std::string here = currentDirectory();
  if (here.empty()) return std::string();
  return joinPath(here, foundPath);
}

bool changeWorkingDirectory(const std::string& folderText) {
  return canBePath(folderText) && ::chdir(folderText.c_str()) == 0;
}
