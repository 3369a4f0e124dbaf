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
  // A thread's first heap is made with this much beyond its first request.
  constexpr std::size_t kMostReserved = 32u << 20;
  mallopt(M_TOP_PAD, static_cast<int>(bytesPerThread < kMostReserved ? bytesPerThread : kMostReserved));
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
