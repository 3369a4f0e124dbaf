#ifndef TENDON_PLATFORM_PROCESS_H_
#define TENDON_PLATFORM_PROCESS_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Prepares for file work: a write beyond a file-size limit or to a pipe no
// one reads then fails like any other write instead of ending the program by
// a signal (POSIX's SIGXFSZ, SIGPIPE). Nothing to do on Windows.
void prepareProcessForFileErrors();

// Lets each thread made from now on start its heap with room for
// `bytesPerThread` bytes, where the C library grows it in small steps, each a
// system call that holds up every other thread's page faults; unused room
// costs no memory. Nothing to do on Windows.
void reserveHeapForThreads(std::size_t bytesPerThread);

// The arguments after the program's name, in the narrow code page. On
// Windows read as characters (the narrow argv's best-fit mapping can turn a
// folder's name into another's) and converted as typed text: a character the
// code page lacks becomes a zero byte, so the argument names nothing.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// How many processes share this console window: 1 when made for this one
// alone (a double-click, a folder dropped on it), more from a command prompt
// or a script, 0 with no console window (POSIX, output to a pipe).
unsigned consoleProcessCount();

// Waits until the user presses Enter (or the input ends).
void waitForEnter();

// Whether to wait for Enter before ending, so a window made for the program
// alone (`consoleProcesses` 1) stays open to be read.
bool waitBeforeClosing(unsigned consoleProcesses);

// In a window made for the program alone: writes `closingLine` (UTF-8, the
// caller's language) on `errors` and waits for Enter. Nothing elsewhere.
void holdOwnWindowOpen(std::ostream& errors, const std::string& closingLine);

#endif  // TENDON_PLATFORM_PROCESS_H_
