#include "platform/process.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/wide_text_win32.h"

void prepareProcessForFileErrors() {}

void reserveHeapForThreads(std::size_t) {}

std::vector<std::string> commandLineArguments(int, char**) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 1; i < count; ++i) {
    std::wstring argument = wide[i];
    // A quoted path that ends in a backslash ("D:\\") comes back with the
    // closing quote kept, which no path holds.
    if (!argument.empty() && argument.back() == L'"') argument.pop_back();
    arguments.push_back(consoleCharactersToNarrow(argument));
  }
  LocalFree(wide);
  return arguments;
}

unsigned consoleProcessCount() {
  DWORD processes[4];
  return static_cast<unsigned>(GetConsoleProcessList(processes, 4));
}

void waitForEnter() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (input == INVALID_HANDLE_VALUE || input == nullptr || !GetConsoleMode(input, &mode)) return;
  // Only the Enter key ends the wait: the line is read and dropped.
  FlushConsoleInputBuffer(input);
  wchar_t typed[256];
  DWORD read = 0;
  while (ReadConsoleW(input, typed, 256, &read, nullptr) && read > 0) {
    if (typed[read - 1] == L'\n') return;
  }
}
