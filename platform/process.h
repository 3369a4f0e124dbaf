#ifndef TENDON_PLATFORM_PROCESS_H_
#define TENDON_PLATFORM_PROCESS_H_

// Prepares the process for its file work: a write beyond a file-size limit
// then fails and is reported like any other failed write, instead of ending
// the program with a signal (POSIX's SIGXFSZ). Nothing to do on Windows.
void prepareProcessForFileErrors();

#endif  // TENDON_PLATFORM_PROCESS_H_
