#ifndef TENDON_READER_LINE_VALUE_H_
#define TENDON_READER_LINE_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

// The value of a source line is its third whitespace-separated token. None
// of these fails: a line without a readable value gives "", 0, 0.0 or false.

// A value token read as each kind; the reader calls these with the line
// from its value token on (reader/token_scan.h: lineValueTextAfter).
std::int32_t tokenValueInt(std::string_view token);
bool tokenValueFlag(std::string_view token);

// The whole-line functions of the source format's definition. The reader
// finds the value token once per line and uses the token functions above;
// these remain as the reference interface that the tests hold the token
// functions to.

// The third token of `line`, as a view into it.
std::string_view lineValueToken(std::string_view line);

std::string lineValueString(std::string_view line);

// A decimal integer at the start of the third token: optional sign, digits.
// Values outside 32 bits saturate at the nearest limit.
std::int32_t lineValueInt(std::string_view line);

// A decimal floating-point number at the start of the third token, correctly
// rounded. Overflow gives an infinity, underflow zero, both with the sign.
double lineValueDouble(std::string_view line);

// True only when the third token starts with an integer equal to 1.
bool lineValueFlag(std::string_view line);

#endif  // TENDON_READER_LINE_VALUE_H_
