#include "fuzz/report_checks.h"

#include <cstddef>
#include <regex>
#include <string_view>
#include <vector>

namespace {

// Far wider than any screen, far shorter than a damaged file's line can be.
constexpr std::size_t kLongestConsoleLine = 4096;

// The code point of the UTF-8 character at `at`, moving `at` past it; -1
// (and `at` past the first byte) when the bytes there are no character.
long nextCodePoint(const std::string& text, std::size_t& at) {
  const unsigned char lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  int more = 0;
  long code = 0;
  long least = 0;
  if (lead >= 0xC0 && lead < 0xE0) {
    more = 1;
    code = lead & 0x1F;
    least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    more = 2;
    code = lead & 0x0F;
    least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF8) {
    more = 3;
    code = lead & 0x07;
    least = 0x10000;
  } else {
    return -1;
  }
  std::size_t next = at;
  for (int k = 0; k < more; ++k, ++next) {
    if (next >= text.size()) return -1;
    const unsigned char c = static_cast<unsigned char>(text[next]);
    if ((c & 0xC0) != 0x80) return -1;
    code = (code << 6) | (c & 0x3F);
  }
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  at = next;
  return code;
}

std::string at(std::size_t offset, const char* what) {
  return std::string(what) + " at byte " + std::to_string(offset);
}

// Whether a spreadsheet reads `cell` as a number: the decimal of a finite
// double ("-inf" and "-nan" it runs as formulas).
bool isNumber(const std::string& cell) {
  static const std::regex number("[-+]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][-+]?\\d+)?",
                                 std::regex::ECMAScript);
  return std::regex_match(cell, number);
}

}  // namespace

std::string utf8Problem(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    if (nextCodePoint(text, i) < 0) return at(start, "a byte that is no UTF-8");
  }
  return std::string();
}

std::string consoleProblem(const std::string& text) {
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t start = i;
    const long code = nextCodePoint(text, i);
    if (code < 0) return at(start, "a byte that is no UTF-8");
    if (code == '\n') lineStart = i;
    if (i - lineStart > kLongestConsoleLine) {
      // Its start says which text of the report ran long.
      return at(lineStart, ("a line longer than " + std::to_string(kLongestConsoleLine) +
                            " bytes, starting \"" + text.substr(lineStart, 60) + "\"")
                               .c_str());
    }
    if ((code < 0x20 && code != '\n' && code != '\t') || (code >= 0x7F && code < 0xA0)) {
      return at(start, ("control character " + std::to_string(code)).c_str());
    }
  }
  return std::string();
}

namespace {

// A text constant, ="…" with every quote inside doubled: a spreadsheet
// shows it as that text and runs nothing.
bool isTextConstant(const std::string& cell) {
  if (cell.size() < 3 || cell.compare(0, 2, "=\"") != 0 || cell.back() != '"') return false;
  for (std::size_t i = 2; i + 1 < cell.size(); ++i) {
    if (cell[i] != '"') continue;
    if (cell[i + 1] != '"' || i + 2 == cell.size()) return false;
    ++i;
  }
  return true;
}

}  // namespace

std::string csvProblem(const std::string& text) {
  const std::string bom = "\xEF\xBB\xBF";
  if (text.compare(0, bom.size(), bom) != 0) return "no byte-order mark";
  if (const std::string problem = utf8Problem(text); !problem.empty()) return problem;
  std::vector<std::string> record;
  std::size_t fields = 0;
  std::size_t records = 0;
  std::size_t i = bom.size();
  while (i < text.size()) {
    std::string cell;
    if (text[i] == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) return at(i, "a quoted field not closed");
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            cell += '"';
            ++i;
            continue;
          }
          ++i;
          break;
        }
        cell += text[i];
      }
    } else {
      for (; i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n'; ++i) {
        if (text[i] == '"') return at(i, "a quote inside a field that is not quoted");
        cell += text[i];
      }
    }
    for (const char c : cell) {
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
        return at(i, "a control byte in a cell");
    }
    // Formulas: the header's cells are the inspector's own words.
    if (records > 0 && !cell.empty() &&
        std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos && !isNumber(cell) &&
        !isTextConstant(cell)) {
      return at(i, ("a cell a spreadsheet runs as a formula: " + cell.substr(0, 40)).c_str());
    }
    record.push_back(cell);
    if (i < text.size() && text[i] == ',') {
      ++i;
      continue;
    }
    if (text.compare(i, 2, "\r\n") != 0) return at(i, "a record not ended by CR LF");
    i += 2;
    if (records == 0) fields = record.size();
    if (record.size() != fields) {
      return at(i, ("a record of " + std::to_string(record.size()) + " fields, the header has " +
                    std::to_string(fields))
                       .c_str());
    }
    ++records;
    record.clear();
  }
  if (records == 0) return "no header";
  return std::string();
}
