/*
 * Finds the third token of a source line and reads it as text, integer, double or flag, each
 * whole-line function going through the matching token reader.
 */
#include "reader/line_value.h"

#include "reader/decimal_parse.h"
#include "reader/token_scan.h"

std::string_view lineValueToken(std::string_view line) {
  std::size_t at = 0;
  // Called only to move `at` past the first token, where lineValueTextAfter starts.
  nextToken(line, at);
  return leadingToken(lineValueTextAfter(line, at));
}

std::string lineValueString(std::string_view line) { return std::string(lineValueToken(line)); }

std::int32_t tokenValueInt(std::string_view token) {
  std::int32_t value = 0;
  parseDecimalInt(token, value);
  return value;
}

bool tokenValueFlag(std::string_view token) {
  std::int32_t value = 0;
  // The parse must succeed and give exactly 1, so 2 and -1 read as false.
  return parseDecimalInt(token, value) && value == 1;
}

std::int32_t lineValueInt(std::string_view line) { return tokenValueInt(lineValueToken(line)); }

double lineValueDouble(std::string_view line) { return parseDecimalDouble(lineValueToken(line)); }

bool lineValueFlag(std::string_view line) { return tokenValueFlag(lineValueToken(line)); }
