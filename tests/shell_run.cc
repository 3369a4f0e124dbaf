/*
 * Runs programs in forked children, waits for each, and folds its wait status into one int. One
 * path goes through the shell and also reports memory; the other sets up signals, limits and
 * descriptors itself before exec.
 */
#include "tests/shell_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <sys/resource.h>
#include <sys/wait.h>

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

int runWithDefaultSignals(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& outputFile, const std::string& errorsFile,
                          unsigned long fileSizeLimit) {
  // The reading end is closed before the program starts: its first write
  // meets a pipe without a reader, whenever it comes.
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return -1;
  ::close(pipeEnds[0]);
  // The pointers borrow from `program` and `arguments`, which outlive the exec; execv needs the
  // closing null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    // An ignored signal stays ignored across exec, so both are reset here, in the child alone.
    std::signal(SIGPIPE, SIG_DFL);
    std::signal(SIGXFSZ, SIG_DFL);
    if (fileSizeLimit != 0) {
      const rlimit limit{fileSizeLimit, fileSizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int input = ::open("/dev/null", O_RDONLY);
    const int output = outputFile.empty()
                           ? pipeEnds[1]
                           : ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 126 tells a failed redirection from 127, a failed exec.
    if (input < 0 || output < 0 || errors < 0) ::_exit(126);
    ::dup2(input, 0);
    ::dup2(output, 1);
    ::dup2(errors, 2);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  int raw = 0;
  // A failed fork must be caught first: waitpid(-1) would wait for any child.
  if (child < 0 || ::waitpid(child, &raw, 0) != child) return -1;
  // A death by SIGPIPE (13) gives 128 + 13 = 141.
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : WIFSIGNALED(raw) ? 128 + WTERMSIG(raw) : -1;
}
