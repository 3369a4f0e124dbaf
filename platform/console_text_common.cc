#include "platform/console_encoding.h"
#include "platform/console_io.h"

namespace {

void appendEscape(std::string& shown, unsigned char u) {
  constexpr char kHex[] = "0123456789ABCDEF";
  shown += "\\x";
  shown += kHex[u >> 4];
  shown += kHex[u & 0xF];
}

// `utf8`: the text is UTF-8, whose C1 controls (U+0080 to U+009F, the bytes
// C2 80 to C2 9F) a terminal obeys as it does the C0 ones; in GBK those
// bytes are parts of characters.
std::string withVisibleControlBytes(const std::string& text, bool tabsAndLineFeeds, bool utf8) {
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const unsigned char u = static_cast<unsigned char>(c);
    const bool layout = c == '\t' || c == '\n';
    if ((u < 0x20 && !(tabsAndLineFeeds && layout)) || u == 0x7F) {
      appendEscape(shown, u);
    } else if (utf8 && u == 0xC2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      appendEscape(shown, u);
      appendEscape(shown, static_cast<unsigned char>(text[++i]));
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string visibleControlBytes(const std::string& text) {
  return withVisibleControlBytes(text, true, true);
}

std::string visibleControlBytesInLine(const std::string& text) {
  return withVisibleControlBytes(text, false, true);
}

std::string visibleNarrowTextInLine(const std::string& text) {
  return withVisibleControlBytes(text, false, kConsoleEncoding == ConsoleEncoding::kUtf8);
}
