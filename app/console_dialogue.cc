#include "app/console_dialogue.h"

#include <string>

#include "app/console_texts.h"
#include "app/conversion.h"
#include "app/folder_text.h"
#include "format/output_files.h"
#include "platform/console_io.h"
#include "platform/folder.h"

namespace {

// Every message is on screen before the program goes on. The program's own
// texts and the names from the file system may be in different encodings.
void writeLine(std::ostream& output, const std::string& text,
               ConsoleText kind = ConsoleText::kProgram) {
  writeConsoleText(output, text + "\n", kind);
  output.flush();
}

const char* outputFileShownName(int file) {
  return file == kScriptFile ? kConsoleTexts.scriptFileName : kOutputFileNames[file];
}

void reportConversion(std::ostream& output, const ConversionResult& result) {
  if (!result.sourceRead) {
    writeLine(output, kConsoleTexts.cannotOpenSource);
    return;
  }
  if (!anyOutputFailed(result.exported)) {
    writeLine(output, kConsoleTexts.finished);
    return;
  }
  writeLine(output, kConsoleTexts.writeFailed);
  for (int file = 0; file < kOutputFileCount; ++file) {
    if (result.exported.failed[file]) writeLine(output, outputFileShownName(file));
  }
}

void convertFolder(std::ostream& output, const FolderText& folder) {
  const std::string& folderText = folder.text;
  const FoundSource found =
      folder.tooLong ? FoundSource() : findSourceFile(folderText);
  if (found.shownPath.empty()) {
    writeLine(output, kConsoleTexts.notFound);
    return;
  }
  writeLine(output, kConsoleTexts.foundHeader);
  writeLine(output, found.shownPath, ConsoleText::kSystem);
  // Resolved before the working directory moves, so that a relative folder
  // text still names the file the user was shown.
  const std::string sourcePath = sourceOpenPath(folderText, found);
  if (!changeWorkingDirectory(folderText)) {
    writeLine(output, kConsoleTexts.cannotEnter);
    return;
  }
  reportConversion(output, readSourceTendons(sourcePath));
}

}  // namespace

int runConsoleDialogue(std::streambuf& input, std::ostream& output) {
  writeLine(output, "");
  writeLine(output, kConsoleTexts.banner);
  writeLine(output, "");
  FolderText folder;
  while (true) {
    writeConsoleText(output, kConsoleTexts.prompt, ConsoleText::kProgram);
    output.flush();
    if (!readFolderText(input, folder, longestFolderText())) return 0;
    if (!folder.quoted && !folder.tooLong && folder.text == "q") return 0;
    convertFolder(output, folder);
  }
}
