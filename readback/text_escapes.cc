#include "readback/text_escapes.h"

#include <string_view>

#include "platform/console_io.h"
#include "platform/gbk_text.h"

namespace {

// The longest text a spreadsheet's formula holds as a constant.
constexpr std::size_t kLongestTextConstant = 250;

}  // namespace

std::string xmlEscaped(const std::string& utf8) {
  const std::string valid = validUtf8(utf8);
  std::string out;
  out.reserve(valid.size());
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const char c = valid[i];
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // XML 1.0 admits no control characters but tab, LF and CR, and
        // neither U+FFFE nor U+FFFF (EF BF BE, EF BF BF).
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
          out += '?';
        } else if (valid.compare(i, 2, "\xEF\xBF") == 0 && i + 2 < valid.size() &&
                   (valid[i + 2] == '\xBE' || valid[i + 2] == '\xBF')) {
          out += '?';
          i += 2;
        } else {
          out += c;
        }
    }
  }
  return out;
}

void appendJsonString(std::string& out, const std::string& utf8) {
  // Whatever a caller hands over, the document stays valid UTF-8.
  const std::string valid = validUtf8(utf8);
  out.reserve(out.size() + valid.size() + 2);
  out += '"';
  // Runs of bytes that need no escape go over at once: a field may be
  // megabytes long.
  std::size_t plain = 0;
  for (std::size_t i = 0; i < valid.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(valid[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(valid, plain, i - plain);
    plain = i + 1;
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default: {
        const char* hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
  }
  out.append(valid, plain, std::string::npos);
  out += '"';
}

// A cell as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line end, with quotes doubled.
std::string csvQuoted(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text field, its control characters escaped as the console shows them
// (an ESC from a name must not reach a terminal that shows the file). A
// spreadsheet runs a cell that begins with = + - @ (or a tab or CR before
// them) as a formula, quoted or not: such a text gets a leading ' so that it
// stays text. Finite numbers are never fields.
std::string csvField(const std::string& text) {
  std::string cell = visibleControlBytesInLine(text);
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos) {
    cell.insert(0, 1, '\'');
  }
  return csvQuoted(cell);
}

// A text that must stay the text it is (a name such as 1-1, 01, 1E3 or
// 3/4, which a spreadsheet reads as a date or a number): the constant
// formula ="…", which a spreadsheet shows as exactly that text, and which
// runs nothing whatever the text holds; its control characters escaped as
// in any field.
std::string csvTextCell(const std::string& text) {
  if (text.size() > kLongestTextConstant) return csvField(text);
  std::string formula = "=\"";
  for (char c : visibleControlBytesInLine(text)) {
    if (c == '"') formula += '"';
    formula += c;
  }
  return csvQuoted(formula + "\"");
}
