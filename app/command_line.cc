#include "app/command_line.h"

#include "app/console_dialogue.h"
#include "app/engineer_notes.h"
#include "app/folder_text.h"
#include "model/program_options.h"
#include "platform/folder.h"

CommandLine parseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine line;
  bool optionsEnded = false;
  for (const std::string& argument : arguments) {
    const ArgumentKind kind = argumentKind(argument, optionsEnded);
    if (kind == ArgumentKind::kHelp || kind == ArgumentKind::kVersion) {
      // Beside folders, a question would silently convert nothing.
      if (arguments.size() > 1) {
        line.kind = CommandLine::kUnknownOption;
        line.unknownOption = argument;
        line.questionNotAlone = true;
        return line;
      }
      line.kind = kind == ArgumentKind::kHelp ? CommandLine::kHelp : CommandLine::kVersion;
      return line;
    }
    if (kind == ArgumentKind::kOptionsEnd) {
      optionsEnded = true;
    } else if (kind == ArgumentKind::kOption) {
      line.kind = CommandLine::kUnknownOption;
      line.unknownOption = argument;
      return line;
    } else {
      line.folders.push_back(argument);
    }
  }
  if (!line.folders.empty()) line.kind = CommandLine::kFolders;
  return line;
}

int convertFolders(const std::vector<std::string>& folders, std::ostream& output,
                   std::ostream& errors) {
  writeBanner(output);
  // On screen while the first folder is sought.
  output.flush();
  int status = kAllConverted;
  // A relative folder is taken from where the program started, never from
  // the folder converted before it.
  const std::string start = keptWorkingFolder();
  bool first = true;
  // An unquoted path with a blank arrives as several arguments.
  UnquotedPathWatch unquoted;
  for (const std::string& argument : folders) {
    if (!first && !returnToWorkingFolder(start)) {
      writeNote(output, errors, startFolderLostNote(argument));
      status = kSomeNotConverted;
      continue;
    }
    first = false;
    FolderText folder;
    folder.tooLong = argument.size() > longestFolderText();
    folder.text = folder.tooLong ? std::string() : argument;
    // A .dbs file dropped by mistake converts its project, if it is the
    // file that project converts.
    std::string givenSource;
    if (!folder.tooLong && findSourceFile(argument).whyNone == SourceNotFound::kIsSourceFile) {
      folder.text = folderOfFile(argument);
      givenSource = argument;
    }
    folder.sameLine = true;
    folder.blanksBefore = " ";
    if (!givenSource.empty()) unquoted.parts();
    const std::string joined = givenSource.empty() ? unquoted.completes(folder) : std::string();
    const FolderOutcome outcome = convertFolder(output, errors, folder, givenSource);
    if (!joined.empty()) writeNote(output, errors, blankInPathNote(joined));
    // Each folder's lines are on screen before the next folder is sought.
    output.flush();
    switch (outcome) {
      case FolderOutcome::kConverted:
        break;
      case FolderOutcome::kConvertedWithLoss:
        if (status == kAllConverted) status = kSomeLinesLost;
        break;
      case FolderOutcome::kNotConverted:
        status = kSomeNotConverted;
        break;
    }
  }
  return status;
}
