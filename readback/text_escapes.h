#ifndef TENDON_READBACK_TEXT_ESCAPES_H_
#define TENDON_READBACK_TEXT_ESCAPES_H_

#include <string>

// Texts of a project (names, lines, messages) made safe for the documents
// the inspector writes. Control bytes as the console shows them are in
// platform/console_io.h.

// Text for XML: &, <, > and " escaped; bytes that are not UTF-8 as U+FFFD;
// control characters and the two non-characters XML cannot hold as '?'.
std::string xmlEscaped(const std::string& utf8);

// Appends `utf8` to `out` as a JSON string, quotes included; what is not
// UTF-8 as U+FFFD.
void appendJsonString(std::string& out, const std::string& utf8);

// A CSV cell, quoted where it must be.
std::string csvQuoted(const std::string& cell);

// A text as a CSV cell that a spreadsheet keeps as text.
std::string csvField(const std::string& text);

// A text as a CSV cell that a spreadsheet shows as exactly that text.
std::string csvTextCell(const std::string& text);

#endif  // TENDON_READBACK_TEXT_ESCAPES_H_
