/*
 * Replaces control bytes with visible escapes in one pass over the text; a flag decides whether
 * tabs and line feeds stay as they are.
 */
#include "platform/console_io.h"

namespace {

std::string withVisibleControlBytes(const std::string& text, bool tabsAndLineFeeds) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and pass the test for control
    // bytes below.
    const unsigned char u = static_cast<unsigned char>(c);
    const bool layout = c == '\t' || c == '\n';
    if ((u < 0x20 && !(tabsAndLineFeeds && layout)) || u == 0x7F) {
      constexpr char kHex[] = "0123456789ABCDEF";
      shown += "\\x";
      shown += kHex[u >> 4];
      shown += kHex[u & 0xF];
    } else {
      shown += c;
    }
  }
  return shown;
}

}  // namespace

std::string visibleControlBytes(const std::string& text) { return withVisibleControlBytes(text, true); }

std::string visibleControlBytesInLine(const std::string& text) {
  return withVisibleControlBytes(text, false);
}
