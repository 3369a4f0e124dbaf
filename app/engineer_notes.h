#ifndef TENDON_APP_ENGINEER_NOTES_H_
#define TENDON_APP_ENGINEER_NOTES_H_

#include <string>

#include "platform/file_io.h"
#include "platform/folder.h"
#include "reader/line_report.h"

// What the engineer must also know of a conversion, beside the dialogue on
// standard output that scripts read: written on standard error, which a
// console shows in the same window. Chinese, UTF-8, each line ending in a
// line feed; "" when there is nothing to say.

// Lines the conversion lost: how many, the first few, and how to see all.
// `folderText` is the folder as typed (narrow code page).
std::string lostLinesNote(const SourceLineReport& lines, const std::string& folderText);

// Which of several source files was taken, and which were passed over.
std::string passedOverNote(const FoundSource& found);

// That the .dbs file `given` (narrow code page) was not converted, since the
// scan of its folder takes another one, `found`.
std::string notTheTakenSourceNote(const std::string& given, const FoundSource& found);

// Why no source file was found in the folder.
std::string notFoundNote(const FoundSource& found, bool folderTextTooLong);

// Why nothing was written for a source that gives no tendon.
std::string noTendonNote(NoTendonReason reason);

// Why the source could not be read, when the program knows: `failure` as
// its opening tells, or memory that ran out.
std::string unreadableSourceNote(FileFailure failure, bool outOfMemory);

// That the folder `folderText` was not converted because the folder the
// program started in could no longer be made the working directory, so that
// a relative folder would have been looked for elsewhere.
std::string startFolderLostNote(const std::string& folderText);

// That no output was written because one could not be opened.
std::string outputsKeptNote();

#endif  // TENDON_APP_ENGINEER_NOTES_H_
