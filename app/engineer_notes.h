#ifndef TENDON_APP_ENGINEER_NOTES_H_
#define TENDON_APP_ENGINEER_NOTES_H_

#include <string>

#include "app/command_line.h"
#include "model/language.h"
#include "platform/file_cause.h"
#include "platform/folder.h"
#include "reader/line_report.h"
#include "writer/export_driver.h"

// Notes for standard error (a console shows it in the same window), beside
// the dialogue scripts read on standard output: UTF-8, lines ending in a
// line feed, "" when there is nothing to say. Each names its folder or file:
// one run may convert several. `folderText` is as typed (narrow code page).

// Chinese whatever the system speaks: the users are Chinese engineers, and
// the notes are read beside the Chinese dialogue.
inline constexpr Language kNotesLanguage = kChinese;

// Lines lost from the source `found`: how many, the first few, and how to
// see all.
std::string lostLinesNote(const SourceLineReport& lines, const std::string& folderText,
                          const FoundSource& found);

// That the source was UTF-8 and its names were written in GBK.
std::string utf8SourceNote(const SourceLineReport& lines);

// How many places the bridge written differs from the source's, and how
// to see them; or, when the checks did not `ran` (memory ran out), that.
std::string engineeringChecksNote(std::size_t checks, bool ran, const std::string& folderText);

// Which of several source files was taken, and which were passed over.
std::string passedOverNote(const FoundSource& found, const std::string& folderText);

// That the .dbs file `given` (narrow code page) was not converted: its
// folder's scan takes `found`.
std::string notTheTakenSourceNote(const std::string& given, const FoundSource& found);

// Why no source file was found in the folder.
std::string notFoundNote(const FoundSource& found, const std::string& folderText,
                         bool folderTextTooLong);

// That `joined`, typed as several texts naming nothing, is a folder:
// quotes are needed.
std::string blankInPathNote(const std::string& joined);

// Why the source `found` could not be read.
std::string sourceUnreadableNote(const FoundSource& found, const FileFault& fault);

// Why nothing was written for the source `found`, which gives no tendon.
std::string noTendonNote(NoTendonReason reason, const FoundSource& found,
                         const std::string& folderText);

// That `folderText` was not converted: the starting folder could not be
// entered again, so a relative folder would be sought elsewhere.
std::string startFolderLostNote(const std::string& folderText);

// That the folder could not be made the working directory.
std::string cannotEnterNote(const std::string& folderText);

// Each failed output with its cause, and what the folder holds now: no
// output written (one refused at its open), the earlier conversion kept (a
// write failed), or which were put in place.
std::string failedOutputsNote(const ExportResult& result, const std::string& folderText);

// The cause of an output's failure for the engineer; "" when the system
// gave none.
std::string outputFaultText(const FileFault& fault);

// That what was `asked` (the dialogue, or a question's answer) did not
// reach standard output whole.
std::string outputLostNote(CommandLine::Kind asked);

#endif  // TENDON_APP_ENGINEER_NOTES_H_
