#ifndef TENDON_APP_ENGINEER_NOTES_H_
#define TENDON_APP_ENGINEER_NOTES_H_

#include <string>

#include "app/command_line.h"
#include "model/language.h"
#include "platform/file_cause.h"
#include "platform/folder.h"
#include "reader/line_report.h"
#include "writer/export_driver.h"

// What the engineer must also know of a conversion, beside the dialogue on
// standard output that scripts read: written on standard error, which a
// console shows in the same window. Chinese, UTF-8, each line ending in a
// line feed; "" when there is nothing to say. Several folders may be
// converted in one run (a drop of five folders), so every note names its
// folder or file. `folderText` is the folder as typed (narrow code page).

// The one place the converter picks the language of what it says beside the
// dialogue. Chinese only, whatever the system speaks: the users are Chinese
// engineers and the notes are read beside the Chinese dialogue.
inline constexpr Language kNotesLanguage = kChinese;

// Lines the conversion of the source `found` lost: how many, the first
// few, and how to see all.
std::string lostLinesNote(const SourceLineReport& lines, const std::string& folderText,
                          const FoundSource& found);

// That the source was UTF-8 and its names went into the outputs in GBK.
std::string utf8SourceNote(const SourceLineReport& lines);

// How many places the bridge written will differ from the source's, and
// how to see them.
std::string engineeringChecksNote(std::size_t checks, const std::string& folderText);

// Which of several source files was taken, and which were passed over.
std::string passedOverNote(const FoundSource& found, const std::string& folderText);

// That the .dbs file `given` (narrow code page) was not converted, since the
// scan of its folder takes another one, `found`.
std::string notTheTakenSourceNote(const std::string& given, const FoundSource& found);

// Why no source file was found in the folder.
std::string notFoundNote(const FoundSource& found, const std::string& folderText,
                         bool folderTextTooLong);

// That the words `joined` were typed as several folder texts (each named
// nothing) but together name a folder that stands: quotes are needed.
std::string blankInPathNote(const std::string& joined);

// Why the source `found` could not be read.
std::string sourceUnreadableNote(const FoundSource& found, const FileFault& fault);

// Why nothing was written for the source `found`, which gives no tendon.
std::string noTendonNote(NoTendonReason reason, const FoundSource& found,
                         const std::string& folderText);

// That the folder `folderText` was not converted because the folder the
// program started in could no longer be made the working directory, so that
// a relative folder would have been looked for elsewhere.
std::string startFolderLostNote(const std::string& folderText);

// That the folder could not be made the working directory.
std::string cannotEnterNote(const std::string& folderText);

// Why the outputs of the folder `folderText` that failed failed, each with
// its cause, and what the folder holds now: no output written when one was
// refused at its open, the earlier conversion kept when a write failed, and
// which were put in place otherwise.
std::string failedOutputsNote(const ExportResult& result, const std::string& folderText);

// The cause of an output's failure, in words for the engineer.
std::string outputFaultText(const FileFault& fault);

// That what was `asked` (the dialogue, or the answer to a question) did not
// reach standard output whole.
std::string outputLostNote(CommandLine::Kind asked);

#endif  // TENDON_APP_ENGINEER_NOTES_H_
