#ifndef TENDON_PLATFORM_FOLDER_H_
#define TENDON_PLATFORM_FOLDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_cause.h"

// Folder texts are the bytes the user typed, in the system's narrow code
// page. A text that cannot become a path (it holds a zero byte, or is longer
// than any path the system takes) names nothing.

// The longest folder text, in bytes, that can name a folder here; a longer
// one names nothing, so console input never needs to keep more.
std::size_t longestFolderText();

// Why a folder text gave no source project file, so that the user can be
// told what to type instead.
enum class SourceNotFound {
  kNone,          // a source was found
  kNoSuchFolder,  // nothing stands at the folder text
  kUnreachable,   // the folder text names a network path that cannot be reached
  kIsFile,        // the folder text names a file, not a folder
  kIsSourceFile,  // ... a regular file whose name ends in ".dbs" (on Windows in any case): the file
                  // was typed, not its folder
  kCannotList,    // the folder exists but cannot be listed; `systemReason` says why
  kOtherCaseOnly,  // only names such as "X.DBS" or "x.Dbs"; `otherCaseNames` lists them
  kNoSourceFile,   // a listable folder with no ".dbs" file at all (a sub-folder b.dbs is none)
  kUnmappable,     // the text holds a zero byte, or bytes the code page does not spell;
                   // `notInCodePage` may say which
  kTooLong,        // longer than any path the system takes
};

// The source project file a folder holds: the regular file, or link to one,
// whose name ends in ".dbs" (case-sensitive). Of several, the greatest name
// in code-unit order wins, so the choice does not depend on the file
// system's listing order.
struct FoundSource {
  // The file's path as the user is shown it: the folder text, a separator
  // and the name, every separator written as '/'. Empty when none is found.
  std::string shownPath;
  // Its name within the folder (narrow code page).
  std::string entryName;
  // The names of the other source files there, which the choice passed
  // over, in code-unit order: the first SourceChoice::kKeptOthers of them,
  // and how many there are.
  std::vector<std::string> passedOver;
  std::uint64_t passedOverCount = 0;
  // The first character (UTF-8) of the file's name, or for kUnmappable of
  // the folder's, that the code page cannot spell; "" when there is none.
  // Such a file is shown with '?' in its place, and cannot be opened.
  std::string notInCodePage;

  // Only when none is found: why, worked out after the listing, so that a
  // folder with a source costs nothing more.
  SourceNotFound whyNone = SourceNotFound::kNone;
  // The system's words (English, no final full stop), for kCannotList,
  // and the failure they are the words for.
  std::string systemReason;
  FileFault listFault;
  // For kOtherCaseOnly: the regular files whose names end in ".dbs" in
  // other letter cases, narrow code page, in code-unit order.
  std::vector<std::string> otherCaseNames;
};

// Looks in the folder `folderText` for the source project file. `shownPath`
// stays empty when the folder holds none or cannot be listed, and `whyNone`
// then says which.
FoundSource findSourceFile(const std::string& folderText);

// The path that opens `found` once the folder `folderText` has become the
// working directory; made now, before the working directory changes.
// Returns "" when that cannot be done.
std::string sourceOpenPath(const std::string& folderText, const FoundSource& found);

// The folder of the file that `fileText` names: the text before its last
// separator (the separator kept where it is the root, "D:" kept for a
// drive), or "." when it has none.
std::string folderOfFile(const std::string& fileText);

// The name of the file that `fileText` names, without its folder (narrow
// code page): the text after its last separator.
std::string fileNameOf(const std::string& fileText);

// The folder (narrow code page) and the entry name (UTF-8) that the file
// `fileText` would have, as the file system takes the text: on Windows a
// stream suffix (":s", "::$DATA") names its file, and trailing dots and
// blanks leave the name; elsewhere the text's folder and name as written.
struct FolderEntry {
  std::string folder;
  std::string name;
};
FolderEntry folderEntryOf(const std::string& fileText);

// Whether the entry names `a` and `b` (UTF-8) name one entry of a folder:
// letter case aside on Windows, byte for byte elsewhere.
bool sameEntryName(const std::string& a, const std::string& b);

// Whether the folder texts `a` and `b` name one folder that stands, however
// each is spelt (relative, through a link, in other letter cases where the
// file system ignores them).
bool sameFolder(const std::string& a, const std::string& b);

// The path of the file `utf8Name` in the folder `folderText`, in the narrow
// code page; "" when the name cannot be spelt there.
std::string pathInFolder(const std::string& folderText, const std::string& utf8Name);

// The working directory, kept as the system names it (whatever characters
// the code page lacks), for returnToWorkingFolder; "" when it cannot be had.
std::string keptWorkingFolder();

// Makes the folder that keptWorkingFolder gave the working directory again.
// Returns false, leaving the working directory as it was, when it cannot.
bool returnToWorkingFolder(const std::string& kept);

// The folder text made absolute against the working directory, for a
// report to name where it was made; the text as given when it cannot be.
std::string fullFolderText(const std::string& folderText);

// Makes the folder the process's working directory. Returns false, leaving
// the working directory as it was, when it cannot.
bool changeWorkingDirectory(const std::string& folderText);

#endif  // TENDON_PLATFORM_FOLDER_H_
