/*
 * Decides byte by byte whether a source is well-formed UTF-8, and turns UTF-8 text into GBK. Both
 * jobs run on takeUtf8Byte, which carries a half-read character in a Utf8Step, so a character may
 * cross from one block to the next. utf8ToGbk and fitsGbk share one walk over the text and differ
 * only in what they do with each code.
 */
#include "reader/source_encoding.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

// Each entry holds the code point in its high 16 bits and the GBK code in its low 16; entries must
// ascend, since gbkCodeOf searches by halving.
constexpr std::uint32_t kGbkByCodePoint[] = {
#include "reader/gbk_code_table.inc"
};

// The GBK code of `code`, 0 when GBK has none; ASCII stands for itself.
std::uint16_t gbkCodeOf(std::uint32_t code) {
  if (code > 0xFFFF) return 0;
  // With its low half zero the key sorts no later than the entry of the same code point:
  // 0x4E000000 for U+4E00 finds the entry whose high half is 0x4E00.
  const std::uint32_t key = code << 16;
  const std::uint32_t* const end = std::end(kGbkByCodePoint);
  const std::uint32_t* found = std::lower_bound(std::begin(kGbkByCodePoint), end, key);
  if (found == end || (*found >> 16) != code) return 0;
  return static_cast<std::uint16_t>(*found & 0xFFFF);
}

// Goes through `utf8` character by character, handing `put` each GBK code
// (0 for what GBK cannot hold) or ASCII byte; stops when `put` says so.
template <typename Put>
void eachGbkCode(std::string_view utf8, Put&& put) {
  Utf8Step step;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (step.left == 0 && c < 0x80) {
      if (!put(c)) return;
      continue;
    }
    // Noted before the call, which puts `step` at rest on failure. In E4 41 the 41 breaks the
    // character, gives one 0 and is then read again as "A"; a byte refused at rest is not retried,
    // or the loop would not end.
    const bool inCharacter = step.left > 0;
    bool complete = false;
    if (!takeUtf8Byte(step, c, complete)) {
      if (!put(0)) return;
      // The byte that broke a character may begin the next one.
      if (inCharacter) --i;
      continue;
    }
    if (complete && !put(gbkCodeOf(step.code))) return;
  }
  // Text that ends inside a character gives one 0 for the unfinished part.
  if (step.left != 0) put(0);
}

}  // namespace

bool takeUtf8Byte(Utf8Step& step, unsigned char c, bool& complete) {
  complete = false;
  if (step.left > 0) {
    if (c < step.low || c > step.high) {
      step = Utf8Step();
      return false;
    }
    // Each continuation byte adds six bits: E4 BD A0 goes 0x4, 0x13D, 0x4F60. Only the second byte
    // can have a narrowed range, so the full one is restored here.
    step.code = step.code << 6 | (c & 0x3Fu);
    step.low = 0x80;
    step.high = 0xBF;
    complete = --step.left == 0;
    return true;
  }
  if (c < 0x80) {
    step.code = c;
    complete = true;
    return true;
  }
  // C0 and C1 are refused because they could only begin overlong forms of ASCII.
  if (c >= 0xC2 && c <= 0xDF) {
    step.left = 1;
    step.code = c & 0x1Fu;
  } else if (c >= 0xE0 && c <= 0xEF) {
    step.left = 2;
    step.code = c & 0x0Fu;
    if (c == 0xE0) step.low = 0xA0;   // shorter forms
    if (c == 0xED) step.high = 0x9F;  // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    step.left = 3;
    step.code = c & 0x07u;
    if (c == 0xF0) step.low = 0x90;
    if (c == 0xF4) step.high = 0x8F;  // beyond U+10FFFF
  } else {
    return false;
  }
  return true;
}

void scanSourceEncoding(SourceEncodingScan& scan, const char* data, std::size_t size) {
  if (scan.malformed || scan.byteOrderMark) return;
  const char* at = data;
  const char* const end = data + size;
  while (at < end) {
    // ASCII is skipped only between characters; inside one, an ASCII byte must reach takeUtf8Byte
    // to be found malformed.
    if (scan.step.left == 0) {
      constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
      std::uint64_t word;
      while (end - at >= 8 && (std::memcpy(&word, at, 8), (word & kHighBits) == 0)) at += 8;
      while (at < end && static_cast<unsigned char>(*at) < 0x80) ++at;
      if (at == end) return;
    }
    const unsigned char c = static_cast<unsigned char>(*at++);
    ++scan.highBytes;
    bool complete = false;
    if (!takeUtf8Byte(scan.step, c, complete)) {
      scan.malformed = true;
      return;
    }
  }
}

void mergeSourceEncoding(SourceEncodingScan& whole, const SourceEncodingScan& piece) {
  // A piece ends after a line feed, which ends any character well formed.
  whole.byteOrderMark = whole.byteOrderMark || piece.byteOrderMark;
  // Looks at the step `whole` stopped in, so it must come before that step is replaced below.
  whole.malformed = whole.malformed || whole.step.left != 0 || piece.malformed;
  whole.highBytes += piece.highBytes;
  whole.step = piece.step;
}

bool utf8ToGbk(std::string_view utf8, std::string& gbk) {
  gbk.clear();
  bool whole = true;
  eachGbkCode(utf8, [&](std::uint16_t code) {
    if (code == 0) {
      gbk += '?';
      whole = false;
    } else if (code < 0x80) {
      gbk += static_cast<char>(code);
    } else {
      gbk += static_cast<char>(code >> 8);
      gbk += static_cast<char>(code & 0xFF);
    }
    return true;
  });
  return whole;
}

bool fitsGbk(std::string_view utf8) {
  bool whole = true;
  // The assignment is meant: it records the result and, being false at the first 0, also stops the
  // walk.
  eachGbkCode(utf8, [&](std::uint16_t code) { return whole = code != 0; });
  return whole;
}

void convertNamesToGbk(TendonTable& table) {
  // A separate buffer is needed, since utf8ToGbk clears its output before it reads its input.
  std::string gbk;
  for (TendonRecord& record : table) {
    utf8ToGbk(record.Name, gbk);
    record.Name = gbk;
    utf8ToGbk(record.numberedName, gbk);
    record.numberedName = gbk;
  }
}
