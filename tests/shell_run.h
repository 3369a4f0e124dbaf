#ifndef TENDON_TESTS_SHELL_RUN_H_
#define TENDON_TESTS_SHELL_RUN_H_

// A command run by /bin/sh as the tests run the built programs (POSIX
// only): its exit status and the peak memory of what it ran.

#include <string>

struct ShellRun {
  int status = -1;  // the exit status, or -1 when a signal ended it
  // Peak resident memory in KiB of the shell and of everything it waited
  // for, the program among them.
  long peakKilobytes = 0;
};

ShellRun runShell(const std::string& command);

#endif  // TENDON_TESTS_SHELL_RUN_H_
