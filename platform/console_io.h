#ifndef TENDON_PLATFORM_CONSOLE_IO_H_
#define TENDON_PLATFORM_CONSOLE_IO_H_

#include <memory>
#include <ostream>
#include <streambuf>
#include <string>

// What a text written to the console is encoded in.
enum class ConsoleText {
  kProgram,       // the converter's own texts: GBK on Windows, UTF-8 elsewhere
  kSystem,        // names from the file system or typed by the user: the ANSI code page
  kUtf8,          // UTF-8 (the inspector's texts)
  kUtf8Document,  // UTF-8 that a program reads (JSON): its bytes kept off a console
};

// Writes `text` to `out`. Where `out` is the process's standard output or
// standard error and that is a console window (Windows), the text is
// decoded from what it is in and written as characters, so that it reads
// right whatever the console's code page. Anywhere else (a pipe, a file, a
// string stream) the bytes go as they are, except that kUtf8 becomes the
// ANSI code page on Windows.
void writeConsoleText(std::ostream& out, const std::string& text, ConsoleText kind);

// The UTF-8 `text` with its control characters (bytes below 0x20 but tab
// and line feed, 0x7F, and the C1 controls U+0080 to U+009F) written as
// visible escapes of their bytes ("\x1B", "\xC2\x9B"): a name or a line
// from a file must not recolour, hide or overwrite what a terminal shows
// after it. No byte below 0x80 is part of another character, in UTF-8 or GBK.
std::string visibleControlBytes(const std::string& text);

// The same for a text that is one line of what is shown, a name or a line
// taken from a file: its tabs and line feeds are escaped too, so that it
// can neither break the line it stands in nor forge a line of its own.
std::string visibleControlBytesInLine(const std::string& text);

// The same for a text in the system's narrow code page (a name from the
// file system, a folder typed): C1 controls are escaped where that code page
// is UTF-8, none exist in GBK.
std::string visibleNarrowTextInLine(const std::string& text);

// A buffer over standard input when it is a console window (Windows): it
// reads typed or pasted characters and gives them in the ANSI code page,
// and Ctrl-Z then Enter at the start of a line ends the input. nullptr
// where standard input is anything else, whose bytes are then read as they
// come.
std::unique_ptr<std::streambuf> consoleInputBuffer();

#endif  // TENDON_PLATFORM_CONSOLE_IO_H_
