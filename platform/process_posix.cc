/*
 * Ignores two signals, passes on the arguments and reports no console window.
 */
#include "platform/process.h"

#include <csignal>
#include <iostream>

void prepareProcessForFileErrors() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  // With argc 0 both ends are argv, giving an empty list.
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

unsigned consoleProcessCount() { return 0; }

void waitForEnter() {
  std::string line;
  std::getline(std::cin, line);
}
