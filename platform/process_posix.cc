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

#if defined(__GLIBC__)
namespace {
// The library's own room (its default), to which the heap goes back.
constexpr int kDefaultHeapRoom = 128 << 10;
// A thread's first heap is made at most this large.
constexpr std::size_t kMostHeapRoom = 32u << 20;
}  // namespace

HeapRoomForThreads::HeapRoomForThreads(std::size_t bytesPerThread) {
  mallopt(M_TOP_PAD, static_cast<int>(bytesPerThread < kMostHeapRoom ? bytesPerThread : kMostHeapRoom));
}
HeapRoomForThreads::~HeapRoomForThreads() { mallopt(M_TOP_PAD, kDefaultHeapRoom); }
#else
HeapRoomForThreads::HeapRoomForThreads(std::size_t) {}
HeapRoomForThreads::~HeapRoomForThreads() {}
#endif

std::vector<std::string> commandLineArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

unsigned consoleProcessCount() { return 0; }

void waitForEnter() {
  std::string line;
  std::getline(std::cin, line);
}
