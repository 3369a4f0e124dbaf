#include "reader/held_key.h"

#include "reader/decimal_parse.h"
#include "reader/source_keys.h"

namespace {

// Significant digits past which an index is too large for 32 bits however
// it goes on: more of them change nothing read.
constexpr std::size_t kIndexDigitsThatMatter = 11;

// Notes byte `c` of a point index text, at `at` from its start.
void noteIndexByte(KeyRest& rest, std::size_t at, char c) {
  if (at == 0 && (c == '+' || c == '-')) {
    rest.index += c;
    return;
  }
  if (!isDecimalDigit(c)) {
    rest.indexOnlyDigits = false;
    rest.indexDigitsEnded = true;
    return;
  }
  if (rest.indexDigitsEnded) return;
  rest.indexDigits = true;
  const std::size_t sign = !rest.index.empty() && !isDecimalDigit(rest.index[0]) ? 1 : 0;
  const bool leadingZero = c == '0' && rest.index.size() == sign;
  if (!leadingZero && rest.index.size() - sign < kIndexDigitsThatMatter) rest.index += c;
}

}  // namespace

void noteKeyByte(KeyRest& rest, char c) {
  const std::size_t at = rest.bytes++;
  rest.hash = keyHashStep(rest.hash, c);
  if (c == '=') rest.equals = true;
  // The byte three back is now known to be no part of the last three: of
  // the index text when it is at the sixth byte or later.
  if (at >= kPointIndexStart + kPointKeyTail) {
    noteIndexByte(rest, at - kPointKeyTail - kPointIndexStart, rest.last[0]);
  }
  rest.last[0] = rest.last[1];
  rest.last[1] = rest.last[2];
  rest.last[2] = c;
}

std::uint64_t wholeKeyHash(const HeldKey& key) {
  if (key.rest != nullptr) return key.rest->hash;
  std::uint64_t hash = kKeyHashStart;
  for (char c : key.text) hash = keyHashStep(hash, c);
  return hash;
}

bool readPointIndex(const HeldKey& key, std::int32_t& index) {
  if (key.rest == nullptr) return parseDecimalInt(pointIndexText(key.text), index);
  // All zeros: one stands for them.
  const KeyRest& rest = *key.rest;
  const bool onlyZeros =
      rest.indexDigits && (rest.index.empty() || !isDecimalDigit(rest.index.back()));
  return parseDecimalInt(onlyZeros ? rest.index + '0' : rest.index, index);
}

bool isPlainPointKey(const HeldKey& key) {
  if (key.rest != nullptr) {
    const KeyRest& rest = *key.rest;
    const char axis = rest.last[2];
    return key.text[kPointIndexStart - 1] == '[' && rest.indexDigits && rest.indexOnlyDigits &&
           rest.last[0] == ']' && rest.last[1] == '.' &&
           (axis == 'X' || axis == 'Y' || axis == 'Z' || axis == 'z');
  }
  const std::string_view text = key.text;
  if (text.size() < kPointIndexStart + kPointKeyTail + 1 || text[kPointIndexStart - 1] != '[') {
    return false;
  }
  std::string_view index = pointIndexText(text);
  if (index.front() == '+' || index.front() == '-') index.remove_prefix(1);
  if (index.empty()) return false;
  for (char c : index) {
    if (!isDecimalDigit(c)) return false;
  }
  const char axis = text.back();
  return text[text.size() - 3] == ']' && text[text.size() - 2] == '.' &&
         (axis == 'X' || axis == 'Y' || axis == 'Z' || axis == 'z');
}
