#include "platform/process.h"

#include <csignal>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <iostream>

void prepareProcessForFileErrors() {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
}

void reserveHeapForThreads(std::size_t bytesPerThread) {
#if defined(__GLIBC__)
  // The room is kept when memory is freed too, so that a thread's heap that
  // shrinks and grows again makes no system call either; a thread's first
  // heap is made at most this large.
  constexpr std::size_t kMostRoom = 32u << 20;
  mallopt(M_TOP_PAD, static_cast<int>(bytesPerThread < kMostRoom ? bytesPerThread : kMostRoom));
#else
  (void)bytesPerThread;
#endif
}

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

unsigned consoleProcessCount() { return 0; }

void waitForEnter() {
  std::string line;
  std::getline(std::cin, line);
}
