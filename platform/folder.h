#ifndef TENDON_PLATFORM_FOLDER_H_
#define TENDON_PLATFORM_FOLDER_H_

#include <string>

// Folder texts are the bytes the user typed, in the system's narrow code
// page. A text that cannot become a path (it holds a zero byte, say) names
// nothing.

// Looks in the folder `folderText` for the source project file: a regular
// file, or a link to one, whose name ends in ".dbs" (case-sensitive). Of
// several, the greatest name in code-unit order wins, so the choice does not
// depend on the file system's listing order. Returns the file's path as the
// user is shown it (the folder text, a separator and the name, every
// separator written as '/'), or "" when the folder holds none or cannot be
// listed.
std::string findSourceFile(const std::string& folderText);

// The found path of `findSourceFile(folderText)` made absolute against the
// working directory now in force, so that it still names the same file
// after the working directory changes. Returns "" when that cannot be done.
std::string absoluteSourcePath(const std::string& folderText,
                               const std::string& foundPath);

// Makes the folder the process's working directory. Returns false, leaving
// the working directory as it was, when it cannot.
bool changeWorkingDirectory(const std::string& folderText);

#endif  // TENDON_PLATFORM_FOLDER_H_
