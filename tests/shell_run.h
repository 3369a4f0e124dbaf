#ifndef TENDON_TESTS_SHELL_RUN_H_
#define TENDON_TESTS_SHELL_RUN_H_

// A command run by /bin/sh as the tests run the built programs (POSIX
// only): its exit status and the peak memory of what it ran.

#include <string>
#include <vector>

struct ShellRun {
  int status = -1;  // the exit status, or -1 when a signal ended it
  // Peak resident memory in KiB of the shell and of everything it waited
  // for, the program among them.
  long peakKilobytes = 0;
};

ShellRun runShell(const std::string& command);

// Runs `program` with `arguments` as a user's shell would start it: SIGPIPE
// and SIGXFSZ at the system's defaults (whatever the test's own are), no
// input, standard error into `errorsFile`, standard output into
// `outputFile` or, when that is "", into a pipe that nothing reads any more;
// files limited to `fileSizeLimit` bytes when that is not 0. Returns the exit
// status, or 128 plus the signal that ended it, as a shell tells.
int runWithDefaultSignals(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputFile, const std::string& errorsFile,
                          unsigned long fileSizeLimit = 0);

#endif  // TENDON_TESTS_SHELL_RUN_H_
