/*
 * Turns GBK bytes and doubtful UTF-8 into well-formed UTF-8, finds where GBK text can be cut to a
 * byte limit, and labels a character with its code point. Both GBK walks step alike: a lead and
 * trail byte count as a pair only if GbkCharacterConverter accepts them, and otherwise one byte is
 * passed. The two must stay in step, or a cut could fall inside a character that gbkToUtf8 reads
 * whole.
 */
#include "platform/gbk_text.h"

#include <cstdint>
#include <cstdio>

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
    // The size test guards the read of the second byte. The ranges only sieve; the converter has
    // the last word.
    if (isLead(c) && i + 1 < gbk.size() && isTrail(static_cast<unsigned char>(gbk[i + 1])) &&
        converter.append(gbk[i], gbk[i + 1], out)) {
      i += 2;
      continue;
    }
    // Only the lead is given up, so the next byte is read afresh: 0x81 0x20 becomes U+FFFD and a
    // space.
    out += kReplacement;
    whole = false;
    ++i;
  }
  if (allGbk != nullptr) *allGbk = whole;
  return out;
}

std::size_t gbkCharacterCut(const std::string& gbk, std::size_t mostBytes) {
  GbkCharacterConverter converter;
  std::string character;
  std::size_t end = 0;
  while (end < gbk.size()) {
    const bool pair = isLead(static_cast<unsigned char>(gbk[end])) && end + 1 < gbk.size() &&
                      isTrail(static_cast<unsigned char>(gbk[end + 1])) &&
                      converter.append(gbk[end], gbk[end + 1], character);
    const std::size_t step = pair ? 2 : 1;
    // A pair that would cross the limit is left out whole: two pairs with mostBytes 3 give 2.
    if (end + step > mostBytes) break;
    end += step;
    character.clear();
  }
  return end;
}

std::string validUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::size_t size = text.size();
  for (std::size_t i = 0; i < size;) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The length a lead byte announces, and the range of the byte after it
    // that keeps the character shortest, no surrogate and at most U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    }
    // Length 0 marks a byte that can start no character, such as 0x80 or 0xC0; the size test keeps
    // the reads below inside the text.
    bool whole = length > 0 && i + length <= size;
    for (std::size_t k = 1; whole && k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      whole = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
    }
    if (whole) {
      out.append(text, i, length);
      i += length;
    } else {
      // One byte at a time: the surrogate ED A0 80 fails at A0 and ends as three U+FFFD.
      out += kReplacement;
      ++i;
    }
  }
  return out;
}

std::string characterNamed(const std::string& utf8) {
  if (utf8.empty()) return std::string();
  const unsigned char lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // The mask drops the lead's length bits: for C3 9F it is 0x1F, leaving 3, and (3 << 6) | 0x1F is
  // 0xDF.
  std::uint32_t value = length == 1 ? lead : lead & (0xFFu >> (length + 1));
  for (std::size_t i = 1; i < length && i < utf8.size(); ++i) {
    value = (value << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3Fu);
  }
  char number[16];
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(value));
  return "“" + utf8 + "”（" + number + "）";
}
