/*
 * Keeps a console window open at the end when exactly one process uses it.
 */
#include "platform/process.h"

#include "platform/console_io.h"

bool waitBeforeClosing(unsigned consoleProcesses) { return consoleProcesses == 1; }

void holdOwnWindowOpen(std::ostream& errors, const std::string& closingLine) {
  if (!waitBeforeClosing(consoleProcessCount())) return;
  writeConsoleText(errors, closingLine, ConsoleText::kUtf8);
  // Without this the line could stay buffered during the wait.
  errors.flush();
  waitForEnter();
}
