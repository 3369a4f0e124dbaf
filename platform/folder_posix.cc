#include "platform/folder.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/gbk_text.h"
#include "platform/source_choice.h"

#include <sys/stat.h>

namespace {

constexpr std::string_view kSourceExtension = ".dbs";

bool canBePath(const std::string& text) {
  return !text.empty() && text.find('\0') == std::string::npos;
}

bool hasSourceExtension(std::string_view name) {
  return name.size() >= kSourceExtension.size() &&
         name.substr(name.size() - kSourceExtension.size()) == kSourceExtension;
}

// ".DBS", ".Dbs" and the like: ASCII letters only, as the extension is.
bool hasSourceExtensionInAnyCase(std::string_view name) {
  if (name.size() < kSourceExtension.size()) return false;
  const std::string_view end = name.substr(name.size() - kSourceExtension.size());
  for (std::size_t i = 0; i < end.size(); ++i) {
    const char c = lowerByte(end[i]);
    if (c != kSourceExtension[i]) return false;
  }
  return true;
}

std::string joinPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name.data(), name.size());
  return path;
}

// The kind comes from the listing where it can; only links, and file systems
// that report no kinds, need a look at the entry (by name within the open
// folder, so no path limit applies).
bool isRegularEntry(DIR* folder, const char* name, unsigned char type) {
  if (type == DT_REG) return true;
  if (type != DT_LNK && type != DT_UNKNOWN) return false;
  struct stat status;
  if (::fstatat(::dirfd(folder), name, &status, 0) != 0) return false;
  return S_ISREG(status.st_mode);
}

// A name in another letter case, whose kind is looked at only when no
// source is found.
struct ListedName {
  std::string name;
  unsigned char type;
};

// Without the final full stop, as the Windows build gives its reasons.
std::string systemWords(int error) {
  std::string words = std::strerror(error);
  while (!words.empty() && words.back() == '.') words.pop_back();
  return words;
}

void cannotList(int error, FoundSource& found) {
  found.whyNone = SourceNotFound::kCannotList;
  found.systemReason = systemWords(error);
  found.listFault = {FileFailure::kOther, error};
}

// Why a folder text that opendir refused (with `listError`) gives no
// source: a look at what stands there.
void explainUnlisted(const std::string& folderText, int listError, FoundSource& found) {
  if (listError == ENAMETOOLONG) {
    found.whyNone = SourceNotFound::kTooLong;
    return;
  }
  // "model.dbs/" is as plainly the file as "model.dbs", though stat refuses
  // a separator after a file's name.
  std::string path = folderText;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  struct stat status;
  if (::stat(path.c_str(), &status) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      found.whyNone = SourceNotFound::kNoSuchFolder;
    } else if (causeOfSystemError(errno) == FileCause::kUnreachable) {
      found.whyNone = SourceNotFound::kUnreachable;
    } else if (errno == ENAMETOOLONG) {
      found.whyNone = SourceNotFound::kTooLong;
    } else {
      cannotList(listError, found);
    }
  } else if (S_ISDIR(status.st_mode)) {
    cannotList(listError, found);
  } else {
    found.whyNone = S_ISREG(status.st_mode) && hasSourceExtension(path)
                        ? SourceNotFound::kIsSourceFile
                        : SourceNotFound::kIsFile;
  }
}

// Why a folder that was listed (up to `listError`, 0 when to its end)
// gives no source.
void explainListed(DIR* folder, const std::vector<ListedName>& otherCase, int listError,
                   FoundSource& found) {
  // A listing cut short may have missed the source: say so rather than
  // guess from what it saw.
  if (listError != 0) {
    cannotList(listError, found);
    return;
  }
  for (const ListedName& listed : otherCase) {
    if (isRegularEntry(folder, listed.name.c_str(), listed.type)) {
      found.otherCaseNames.push_back(listed.name);
    }
  }
  std::sort(found.otherCaseNames.begin(), found.otherCaseNames.end());
  found.whyNone =
      found.otherCaseNames.empty() ? SourceNotFound::kNoSourceFile : SourceNotFound::kOtherCaseOnly;
}

}  // namespace

std::size_t longestFolderText() {
  // What opendir and chdir take: PATH_MAX bytes with the terminating zero.
  return PATH_MAX - 1;
}

FoundSource findSourceFile(const std::string& folderText) {
  FoundSource found;
  if (folderText.size() > longestFolderText()) {
    found.whyNone = SourceNotFound::kTooLong;
    return found;
  }
  if (!canBePath(folderText)) {
    found.whyNone =
        folderText.empty() ? SourceNotFound::kNoSuchFolder : SourceNotFound::kUnmappable;
    return found;
  }
  DIR* folder = ::opendir(folderText.c_str());
  if (folder == nullptr) {
    explainUnlisted(folderText, errno, found);
    return found;
  }
  SourceChoice<std::string> names;
  std::vector<ListedName> otherCase;
  int listError = 0;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (entry == nullptr) {
      listError = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (hasSourceExtension(name)) {
      if (isRegularEntry(folder, entry->d_name, entry->d_type)) names.offer(std::string(name));
    } else if (hasSourceExtensionInAnyCase(name)) {
      otherCase.push_back({std::string(name), entry->d_type});
    }
  }
  if (names.empty()) explainListed(folder, otherCase, listError, found);
  ::closedir(folder);
  if (names.empty()) return found;
  found.entryName = names.greatest();
  found.passedOver = std::move(names.othersKept());
  found.passedOverCount = names.othersCount();
  found.shownPath = joinPath(folderText, found.entryName);
  return found;
}

std::string sourceOpenPath(const std::string&, const FoundSource& found) {
  // Relative to the folder once it is the working directory: no path limit
  // however deep it lies.
  return found.entryName;
}

bool changeWorkingDirectory(const std::string& folderText) {
  return canBePath(folderText) && ::chdir(folderText.c_str()) == 0;
}

std::string folderOfFile(const std::string& fileText) {
  std::string text = fileText;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : text.substr(0, slash);
}

std::string fileNameOf(const std::string& fileText) {
  std::string text = fileText;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::size_t slash = text.rfind('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

bool sameFolder(const std::string& a, const std::string& b) {
  struct stat first;
  struct stat second;
  return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
         S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::string keptWorkingFolder() {
  std::vector<char> buffer(PATH_MAX);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data())
                                                           : std::string();
}

bool returnToWorkingFolder(const std::string& kept) {
  return !kept.empty() && ::chdir(kept.c_str()) == 0;
}

std::string fullFolderText(const std::string& folderText) {
  std::vector<char> full(PATH_MAX);
  if (::realpath(folderText.c_str(), full.data()) != nullptr) return full.data();
  if (!folderText.empty() && folderText[0] == '/') return folderText;
  const std::string here = keptWorkingFolder();
  return here.empty() ? folderText : joinPath(here, folderText);
}

std::string pathInFolder(const std::string& folderText, const std::string& utf8Name) {
  return joinPath(folderText, utf8Name);
}

FolderEntry folderEntryOf(const std::string& fileText) {
  return {folderOfFile(fileText), narrowTextToUtf8(fileNameOf(fileText))};
}

bool sameEntryName(const std::string& a, const std::string& b) { return a == b; }
