#include "platform/process.h"

#include "platform/console_io.h"

bool waitBeforeClosing(unsigned consoleProcesses) { return consoleProcesses == 1; }

void holdOwnWindowOpen(std::ostream& errors, bool chinese) {
  if (!waitBeforeClosing(consoleProcessCount())) return;
  writeConsoleText(errors, chinese ? "按回车键关闭窗口\n" : "Press Enter to close the window\n", ConsoleText::kUtf8);
  errors.flush();
  waitForEnter();
}
