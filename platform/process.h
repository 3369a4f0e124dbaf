#ifndef TENDON_PLATFORM_PROCESS_H_
#define TENDON_PLATFORM_PROCESS_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

// Prepares the process for its file work, the same in both programs: a
// write beyond a file-size limit, or to a pipe that no program reads any
// more, then fails and is reported like any other failed write, instead of
// ending the program with a signal (POSIX's SIGXFSZ and SIGPIPE). Nothing
// to do on Windows.
void prepareProcessForFileErrors();

// Lets the heap of each thread made from now on start with room for
// `bytesPerThread` more bytes before it must grow, where the C library
// grows a thread's heap in small steps, each a system call that holds up
// the page faults of every other thread; the room costs no memory that is
// not used. Nothing to do where the heap grows otherwise (Windows).
void reserveHeapForThreads(std::size_t bytesPerThread);

// The arguments the program was started with, after its own name, in the
// narrow code page. On Windows they are read as characters (the narrow argv
// is made with best-fit mapping, which can turn a folder's name into another
// folder's) and converted as typed console text is: a character the code
// page lacks becomes a zero byte, so that the argument names nothing.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// How many processes share this process's console window: 1 when the window
// was made for it alone (a double-click, a folder dropped onto the program),
// more when it was started from a command prompt or a script. 0 where there
// is no console window of the kind (POSIX, or output to a pipe).
unsigned consoleProcessCount();

// Waits until the user presses Enter (or the input ends).
void waitForEnter();

// Whether the program should wait for Enter before it ends, so that a
// window made for it alone (`consoleProcesses` is 1: a double-click, a drop)
// stays open for the engineer to read.
bool waitBeforeClosing(unsigned consoleProcesses);

// In a window made for the program alone: writes `closingLine` (UTF-8, the
// caller's language) on `errors` and waits for Enter. Nothing elsewhere.
void holdOwnWindowOpen(std::ostream& errors, const std::string& closingLine);

#endif  // TENDON_PLATFORM_PROCESS_H_
