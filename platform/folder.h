#ifndef TENDON_PLATFORM_FOLDER_H_
#define TENDON_PLATFORM_FOLDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_cause.h"

// Folder texts are the bytes the user typed, in the narrow code page. One
// that cannot be a path (a zero byte, longer than any path) names nothing.

// The longest folder text, in bytes, that can name a folder here: console
// input need keep no more.
std::size_t longestFolderText();

// Why a folder text gave no source project file, to tell the user what to
// type instead.
enum class SourceNotFound {
  kNone,          // a source was found
  kNoSuchFolder,  // nothing stands at the folder text
  kUnreachable,   // the folder text names a network path that cannot be reached
  kIsFile,        // the folder text names a file, not a folder
  kIsSourceFile,  // ... a regular file ending in ".dbs" (any case on Windows): typed for its folder
  kCannotList,    // the folder exists but cannot be listed; `systemReason` says why
  kOtherCaseOnly,  // only names such as "X.DBS" or "x.Dbs"; `otherCaseNames` lists them
  kNoSourceFile,   // a listable folder with no ".dbs" file at all (a sub-folder b.dbs is none)
  kUnmappable,     // the text holds a zero byte, or bytes the code page does not spell;
                   // `notInCodePage` may say which
  kTooLong,        // longer than any path the system takes
};

// The source project file a folder holds: the regular file, or link to one,
// whose name ends in ".dbs" (case-sensitive). Of several, the greatest name
// in code-unit order wins, whatever the listing order.
struct FoundSource {
  // The path shown to the user: folder text, '/', name, every separator as
  // '/'. Empty when none is found.
  std::string shownPath;
  // Its name within the folder (narrow code page).
  std::string entryName;
  // The other source files passed over, in code-unit order: the first
  // SourceChoice::kKeptOthers, and how many there are.
  std::vector<std::string> passedOver;
  std::uint64_t passedOverCount = 0;
  // The first character (UTF-8) of the file's name (for kUnmappable, the
  // folder's) that the code page cannot spell, or "". Such a file is shown
  // with '?' there and cannot be opened.
  std::string notInCodePage;

  // Only when none is found: why (worked out after the listing, so a folder
  // with a source costs nothing more).
  SourceNotFound whyNone = SourceNotFound::kNone;
  // kCannotList: the system's words (English, no final full stop) and the
  // failure.
  std::string systemReason;
  FileFault listFault;
  // kOtherCaseOnly: the regular files ending in ".dbs" in other letter cases
  // (narrow code page, code-unit order).
  std::vector<std::string> otherCaseNames;
};

// Looks in `folderText` for the source project file. When there is none or
// the folder cannot be listed, `shownPath` is empty and `whyNone` says why.
FoundSource findSourceFile(const std::string& folderText);

// The path that opens `found` once `folderText` is the working directory;
// made before it changes. "" when it cannot be made.
std::string sourceOpenPath(const std::string& folderText, const FoundSource& found);

// The text before `fileText`'s last separator (kept where it is the root,
// "D:" kept for a drive), or "." when it has none.
std::string folderOfFile(const std::string& fileText);

// The text after `fileText`'s last separator (narrow code page).
std::string fileNameOf(const std::string& fileText);

// The folder (narrow code page) and entry name (UTF-8) of `fileText` as the
// file system takes it: on Windows a stream suffix (":s", "::$DATA") names
// its file, and trailing dots and blanks leave the name; elsewhere as written.
struct FolderEntry {
  std::string folder;
  std::string name;
};
FolderEntry folderEntryOf(const std::string& fileText);

// Whether the entry names `a` and `b` (UTF-8) name one entry of a folder:
// letter case aside on Windows, byte for byte elsewhere.
bool sameEntryName(const std::string& a, const std::string& b);

// Whether `a` and `b` name one existing folder, however spelt (relative,
// through a link, in other letter cases where the file system ignores them).
bool sameFolder(const std::string& a, const std::string& b);

// The path of `utf8Name` in `folderText`, narrow code page; "" when the name
// cannot be spelt in it.
std::string pathInFolder(const std::string& folderText, const std::string& utf8Name);

// The working directory as the system names it (whatever the code page
// lacks), for returnToWorkingFolder; "" when it cannot be had.
std::string keptWorkingFolder();

// Returns to keptWorkingFolder's folder. Returns false, the working
// directory as it was, when it cannot.
bool returnToWorkingFolder(const std::string& kept);

// The folder text made absolute (for a report to name where it was made);
// the text as given when it cannot be.
std::string fullFolderText(const std::string& folderText);

// Makes the folder the working directory. Returns false, the working
// directory as it was, when it cannot.
bool changeWorkingDirectory(const std::string& folderText);

#endif  // TENDON_PLATFORM_FOLDER_H_
