#include "app/console_dialogue.h"

#include <string>

#include "app/console_texts.h"
#include "app/folder_text.h"
#include "platform/folder.h"
#include "reader/source_reader.h"
#include "writer/export_driver.h"

namespace {

// Every message is on screen before the program goes on.
void writeLine(std::ostream& output, const std::string& text) {
  output << text << '\n';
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

void convertFolder(std::ostream& output, const std::string& folderText) {
  const std::string foundPath = findSourceFile(folderText);
  if (foundPath.empty()) {
    writeLine(output, kConsoleTexts.notFound);
    return;
  }
  writeLine(output, kConsoleTexts.foundHeader);
  writeLine(output, foundPath);
  // Resolved before the working directory moves, so that a relative folder
  // text still names the file the user was shown.
  const std::string sourcePath = absoluteSourcePath(folderText, foundPath);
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
    output << kConsoleTexts.prompt;
    output.flush();
    if (!readFolderText(input, folder)) return 0;
    if (!folder.quoted && folder.text == "q") return 0;
    convertFolder(output, folder.text);
  }
}
