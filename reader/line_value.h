#ifndef TENDON_READER_LINE_VALUE_H_
#define TENDON_READER_LINE_VALUE_H_

#include <cstdint>
#include <string>
#include <string_view>

// The value of a source line is its third whitespace-separated token (C
// locale space class; bytes above 127 are never whitespace). None of these
// fails: a line without a readable value gives "", 0, 0.0 or false.

// True for the six bytes of the C locale's space class.
inline bool isSourceSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The token starting at the first non-space byte at or after `from`; empty
// when only spaces remain. `from` is moved past the token.
std::string_view nextToken(std::string_view text, std::size_t& from);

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

// Reads [sign] digits at the start of `text` into `value`. Returns false when
// `text` does not start with a digit or a sign and a digit, or when the
// number does not fit in 32 bits; `value` is then the saturated limit (or 0
// when there was no number).
bool parseDecimalInt(std::string_view text, std::int32_t& value);

// Reads the longest decimal floating-point number at the start of `text`
// (no inf, nan or hex). Returns 0.0 when there is none.
double parseDecimalDouble(std::string_view text);

#endif  // TENDON_READER_LINE_VALUE_H_
