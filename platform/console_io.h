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

// Writes `text` to `out`. To a console window (Windows standard output or
// error) it goes as characters, right whatever the console's code page;
// anywhere else (a pipe, a file, a string stream) as bytes, but kUtf8 becomes
// the ANSI code page on Windows.
void writeConsoleText(std::ostream& out, const std::string& text, ConsoleText kind);

// UTF-8 `text` with its control characters (below 0x20 but tab and line feed,
// 0x7F, C1 U+0080..U+009F) as escapes of their bytes ("\x1B", "\xC2\x9B"), so
// a name or line from a file cannot recolour, hide or overwrite the terminal.
// No byte below 0x80 is part of another character, in UTF-8 or GBK.
std::string visibleControlBytes(const std::string& text);

// The same with tabs and line feeds escaped too, for a text shown within one
// line: it can neither break that line nor forge one.
std::string visibleControlBytesInLine(const std::string& text);

// The same for a narrow code page text (a file name, a folder typed): C1
// controls are escaped where that code page is UTF-8; GBK has none.
std::string visibleNarrowTextInLine(const std::string& text);

// A buffer over standard input when it is a console window (Windows): typed
// or pasted characters in the ANSI code page; Ctrl-Z then Enter at a line's
// start ends the input. nullptr for any other input, read as bytes.
std::unique_ptr<std::streambuf> consoleInputBuffer();

#endif  // TENDON_PLATFORM_CONSOLE_IO_H_
