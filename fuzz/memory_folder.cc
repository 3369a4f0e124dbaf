// platform/folder.h over the files held in memory (platform/memory_files.h),
// for the fuzzers and their replays, never the programs: a folder is the
// names that begin with its text and a separator ("." and "" the names
// without one). The source is chosen as the product chooses: a name ending
// in ".dbs" (case-sensitive), the greatest in byte order.
#include <string_view>

#include "platform/folder.h"
#include "platform/memory_files.h"
#include "platform/source_choice.h"

namespace {

constexpr std::string_view kSourceExtension = ".dbs";

bool endsWith(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// Only the letters of `name` are folded, and only A to Z, so `end` must be given in lower case:
// "model.DBS" ends with ".dbs" here, but an `end` of ".DBS" would match nothing.
bool endsWithIgnoringCase(std::string_view name, std::string_view end) {
  if (name.size() < end.size()) return false;
  for (std::size_t i = 0; i < end.size(); ++i) {
    char c = name[name.size() - end.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != end[i]) return false;
  }
  return true;
}

// An empty folder adds no separator, so the name stays relative, and a folder already ending in
// one gets no second. An empty name gives the folder with its separator, "a" becoming "a/", which
// entryPrefix relies on.
std::string joinPath(const std::string& folder, std::string_view name) {
  std::string path = folder;
  if (!path.empty() && path.back() != '/') path += '/';
  path.append(name.data(), name.size());
  return path;
}

// What the names of `folderText`'s entries begin with.
std::string entryPrefix(const std::string& folderText) {
  if (folderText.empty() || folderText == ".") return std::string();
  return joinPath(folderText, "");
}

}  // namespace

std::size_t longestFolderText() { return 4095; }

FoundSource findSourceFile(const std::string& folderText) {
  FoundSource found;
  if (folderText.find('\0') != std::string::npos) {
    found.whyNone = SourceNotFound::kUnmappable;
    return found;
  }
  const std::string prefix = entryPrefix(folderText);
  std::vector<std::string> names;
  bool inFolder = false;
  for (const std::string& name : memoryFileNames()) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string entry = name.substr(prefix.size());
    // A separator left after the prefix means the file lies in a subfolder. It is skipped before
    // inFolder is set, so with "a/b/x.dbs" alone in memory, "a" counts as no such folder.
    if (entry.find('/') != std::string::npos) continue;
    inFolder = true;
    if (endsWith(entry, kSourceExtension)) {
      names.push_back(entry);
    } else if (endsWithIgnoringCase(entry, kSourceExtension)) {
      // The exact spelling was taken by the branch before, so only names such as "model.DBS" come
      // here.
      found.otherCaseNames.push_back(entry);
    }
  }
  if (names.empty()) {
    // The working folder has an empty prefix and exists even when it holds no file, so it is never
    // reported as missing.
    found.whyNone = !inFolder && !prefix.empty()   ? SourceNotFound::kNoSuchFolder
                    : found.otherCaseNames.empty() ? SourceNotFound::kNoSourceFile
                                                   : SourceNotFound::kOtherCaseOnly;
    return found;
  }
  // Names in another case explain only why no source was found; once there is one they are
  // dropped.
  found.otherCaseNames.clear();
  SourceChoice<std::string> choice;
  for (std::string& name : names) choice.offer(std::move(name));
  found.entryName = choice.greatest();
  found.passedOver = std::move(choice.othersKept());
  found.passedOverCount = choice.othersCount();
  found.shownPath = joinPath(folderText, found.entryName);
  return found;
}

// Unlike shownPath, this leaves out the "./" of the working folder: for "." it gives "model.dbs",
// the form in which findSourceFile matched the name.
std::string sourceOpenPath(const std::string& folderText, const FoundSource& found) {
  return joinPath(entryPrefix(folderText), found.entryName);
}

std::string folderOfFile(const std::string& fileText) {
  std::string text = fileText;
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  const std::size_t slash = text.rfind('/');
  if (slash == std::string::npos) return ".";
  // A separator at the front is itself the folder: "/x.dbs" gives "/", where cutting before it
  // would leave an empty text. "a/b/x.dbs" gives "a/b".
  return slash == 0 ? std::string("/") : text.substr(0, slash);
}

std::string fileNameOf(const std::string& fileText) {
  const std::size_t slash = fileText.rfind('/');
  return slash == std::string::npos ? fileText : fileText.substr(slash + 1);
}

FolderEntry folderEntryOf(const std::string& fileText) {
  return {folderOfFile(fileText), fileNameOf(fileText)};
}

bool sameEntryName(const std::string& a, const std::string& b) { return a == b; }

bool sameFolder(const std::string& a, const std::string& b) { return a == b; }

std::string pathInFolder(const std::string& folderText, const std::string& utf8Name) {
  return joinPath(folderText, utf8Name);
}

// The files in memory have one working folder, which never changes.
std::string keptWorkingFolder() { return "."; }

bool returnToWorkingFolder(const std::string& kept) { return kept == "."; }

std::string fullFolderText(const std::string& folderText) { return folderText; }

// Nothing is changed: the call succeeds only for the folder that is already the working one.
bool changeWorkingDirectory(const std::string& folderText) {
  return folderText.empty() || folderText == ".";
}
