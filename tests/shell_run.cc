#include "tests/shell_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

ShellRun runShell(const std::string& command) {
  // wait4, not system(): it reports the peak memory of the child's tree.
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int raw = 0;
  rusage usage{};
  ::wait4(child, &raw, 0, &usage);
  ShellRun run;
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}
