#include "platform/process.h"

#include <csignal>

void prepareProcessForFileErrors() { std::signal(SIGXFSZ, SIG_IGN); }
