#ifndef TENDON_READBACK_CONSOLE_WIDTH_H_
#define TENDON_READBACK_CONSOLE_WIDTH_H_

#include <cstddef>
#include <string_view>

// The columns a UTF-8 text takes on the console: two for a wide or
// fullwidth character (CJK, kana, Hangul, fullwidth forms, emoji), one for
// every other, "…" among them. A byte that starts no valid sequence counts
// as a character of the length its value gives.
std::size_t consoleColumns(std::string_view utf8);

#endif  // TENDON_READBACK_CONSOLE_WIDTH_H_
