/*
 * Passes text through unchanged whatever its kind, and supplies no input buffer.
 */
#include "platform/console_io.h"

void writeConsoleText(std::ostream& out, const std::string& text, ConsoleText) { out << text; }

std::unique_ptr<std::streambuf> consoleInputBuffer() { return nullptr; }
