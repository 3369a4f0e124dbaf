#include "app/console_dialogue.h"

#include <string>
#include <utility>

#include "app/console_texts.h"
#include "app/conversion.h"
#include "app/engineer_notes.h"
#include "app/folder_text.h"
#include "format/output_files.h"
#include "platform/console_io.h"
#include "platform/file_io.h"
#include "platform/folder.h"

namespace {

// A line of the dialogue, not flushed: output is flushed only before the
// program waits or works at length, since a script reading through a pipe is
// woken for each write; a console shows each text at once. The program's
// texts and the file system's names may differ in encoding.
void writeLine(std::ostream& output, const std::string& text,
               ConsoleText kind = ConsoleText::kProgram) {
  writeConsoleText(output, text + "\n", kind);
}

const char* outputFileShownName(int file) {
  return file == kScriptFile ? kConsoleTexts.scriptFileName : kOutputFileNames[file];
}

FolderOutcome reportConversion(std::ostream& output, std::ostream& errors,
                               const ConversionResult& result, const std::string& folderText,
                               const FoundSource& found) {
  if (!result.sourceRead) {
    writeLine(output, kConsoleTexts.cannotOpenSource);
    writeNote(output, errors, sourceUnreadableNote(found, result.sourceFault));
    return FolderOutcome::kNotConverted;
  }
  if (result.noTendon) {
    writeLine(output, kConsoleTexts.noTendon);
    writeNote(output, errors, noTendonNote(result.whyNoTendon, found, folderText));
    return FolderOutcome::kNotConverted;
  }
  const bool failed = anyOutputFailed(result.exported);
  if (!failed) {
    writeLine(output, kConsoleTexts.finished);
  } else {
    writeLine(output, kConsoleTexts.writeFailed);
    for (int file = 0; file < kOutputFileCount; ++file) {
      if (result.exported.failed[file]) writeLine(output, outputFileShownName(file));
    }
    writeNote(output, errors, failedOutputsNote(result.exported, folderText));
    if (result.exported.nothingWritten || result.exported.earlierKept) {
      return FolderOutcome::kNotConverted;
    }
  }
  writeNote(output, errors, utf8SourceNote(result.lines));
  writeNote(output, errors, lostLinesNote(result.lines, folderText, found));
  writeNote(
      output, errors,
      engineeringChecksNote(result.engineeringChecks, result.engineeringChecksRan, folderText));
  if (failed) return FolderOutcome::kNotConverted;
  return result.lines.lostCount > 0 ? FolderOutcome::kConvertedWithLoss : FolderOutcome::kConverted;
}

// Whether `given` is the file the scan took: the same file on the disk
// (whatever its name's letters or links), or the same name where the system
// cannot tell.
bool isTakenSource(const std::string& given, const FoundSource& found) {
  PlatformFile givenFile = openForReading(given);
  PlatformFile takenFile = openForReading(found.shownPath);
  const FileIdentity givenIdentity = identityOf(givenFile);
  const FileIdentity takenIdentity = identityOf(takenFile);
  if (givenIdentity.known && takenIdentity.known) return givenIdentity.sameAs(takenIdentity);
  return fileNameOf(given) == found.entryName;
}

// Whether `folderText` names a folder that stands.
bool isFolder(const std::string& folderText) { return sameFolder(folderText, folderText); }

}  // namespace

void writeNote(std::ostream& output, std::ostream& errors, const std::string& note) {
  if (note.empty()) return;
  output.flush();
  writeConsoleText(errors, visibleControlBytes(note), ConsoleText::kUtf8);
  errors.flush();
}

void writeBanner(std::ostream& output) {
  writeLine(output, "");
  writeLine(output, kConsoleTexts.banner);
  writeLine(output, "");
}

FolderOutcome convertFolder(std::ostream& output, std::ostream& errors, const FolderText& folder,
                            const std::string& givenSource) {
  const std::string& folderText = folder.text;
  const FoundSource found = folder.tooLong ? FoundSource() : findSourceFile(folderText);
  if (found.shownPath.empty()) {
    writeLine(output, kConsoleTexts.notFound);
    writeNote(output, errors, notFoundNote(found, folderText, folder.tooLong));
    return FolderOutcome::kNotConverted;
  }
  if (!givenSource.empty() && !isTakenSource(givenSource, found)) {
    writeLine(output, kConsoleTexts.notFound);
    writeNote(output, errors, notTheTakenSourceNote(givenSource, found));
    return FolderOutcome::kNotConverted;
  }
  writeLine(output, kConsoleTexts.foundHeader);
  writeLine(output, visibleNarrowTextInLine(found.shownPath), ConsoleText::kSystem);
  writeNote(output, errors, passedOverNote(found, folderText));
  // Resolved before the working directory moves, so that a relative folder
  // still names the file shown.
  const std::string sourcePath = sourceOpenPath(folderText, found);
  if (!changeWorkingDirectory(folderText)) {
    writeLine(output, kConsoleTexts.cannotEnter);
    writeNote(output, errors, cannotEnterNote(folderText));
    return FolderOutcome::kNotConverted;
  }
  // The file being converted is on screen while it is.
  output.flush();
  return reportConversion(
      output, errors, convertSourceFile(sourcePath, kSourceReadBlock, nullptr, found.passedOver),
      folderText, found);
}

std::string UnquotedPathWatch::completes(const FolderText& folder) {
  if (folder.quoted || folder.tooLong || isFolder(folder.text)) {
    run_.clear();
    return std::string();
  }
  const bool joined = folder.sameLine && !run_.empty();
  run_ = joined ? run_ + folder.blanksBefore + folder.text : folder.text;
  // No path is longer: endless input on one line keeps nothing.
  if (run_.size() > longestFolderText()) run_.clear();
  if (!joined || !isFolder(run_)) return std::string();
  return std::exchange(run_, std::string());
}

int runConsoleDialogue(std::streambuf& input, std::ostream& output, std::ostream& errors) {
  writeBanner(output);
  FolderText folder;
  UnquotedPathWatch unquoted;
  while (true) {
    writeConsoleText(output, kConsoleTexts.prompt, ConsoleText::kProgram);
    output.flush();
    // Nobody reads a dialogue whose output failed: the caller says so.
    if (!output) return 0;
    if (!readFolderText(input, folder, longestFolderText())) return 0;
    if (!folder.quoted && !folder.tooLong && folder.text == "q") return 0;
    const std::string joined = unquoted.completes(folder);
    convertFolder(output, errors, folder);
    if (!joined.empty()) writeNote(output, errors, blankInPathNote(joined));
  }
}
