#include "platform/gbk_text.h"

#include "platform/gbk_character.h"

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

bool isLead(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

}  // namespace

std::string gbkToUtf8(const std::string& gbk, bool* allGbk) {
  std::string out;
  bool whole = true;
  GbkCharacterConverter converter;
  for (std::size_t i = 0; i < gbk.size();) {
    const unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    if (isLead(c) && i + 1 < gbk.size() && isTrail(static_cast<unsigned char>(gbk[i + 1])) &&
        converter.append(gbk[i], gbk[i + 1], out)) {
      i += 2;
      continue;
    }
    out += kReplacement;
    whole = false;
    ++i;
  }
  if (allGbk != nullptr) *allGbk = whole;
  return out;
}
