#include "reader/held_number.h"

#include <algorithm>

#include "reader/decimal_parse.h"

namespace {

// Significant digits held of a mantissa: more than any halfway case
// between two doubles holds.
constexpr std::int64_t kSignificantDigits = 800;
// Of an exponent held as it stands: one this long makes any held mantissa
// infinite or zero.
constexpr int kExponentDigits = 9;
// Past this the exponent's value no longer counts; no file holds as many
// digits as could bring it back.
constexpr std::int64_t kExponentCap = 100000000000000000;
// The closing exponent past which any held mantissa is infinite or zero.
constexpr std::int64_t kClosingExponentBound = 100000;

bool keepsRestByte(HeldNumber& n, char c, bool held) {
  n.phase = HeldNumber::kRest;
  // Only whether anything, or one ';' alone, follows the number counts.
  if (held || n.restBytes < 2)
    ++n.restBytes;
  else
    return false;
  if (held || !(n.mantissaCut || n.exponentCut)) return true;
  n.rest += c;
  return false;
}

bool keepsMantissaDigit(HeldNumber& n, char c, bool held, bool integerPart) {
  const bool leadingZero = !n.significant && c == '0';
  if (c != '0') n.significant = true;
  if (held) {
    if (n.significant) ++n.significantHeld;
    return true;
  }
  const bool isDouble = n.kind == HeldNumberKind::kDouble;
  if (leadingZero) {
    // A zero before any other digit changes nothing in the integer part;
    // in the fraction it moves the point.
    if (!integerPart && isDouble) {
      n.mantissaCut = true;
      ++n.leadingZerosDropped;
    }
    return false;
  }
  if (n.significantHeld < kSignificantDigits) {
    ++n.significantHeld;
    return true;
  }
  if (!isDouble) return false;
  n.mantissaCut = true;
  if (integerPart) ++n.integerDigitsDropped;
  if (c != '0') n.nonZeroDropped = true;
  return false;
}

// The mark and sign of an exponent that had no digits: what follows the number.
bool endsExponentMark(HeldNumber& n, char c, bool held) {
  // Held as it stood, or, when it came past the held bytes, as the start
  // of what follows.
  if (n.exponentCut) n.rest = n.exponentMark.substr(0, 2);
  n.restBytes = n.exponentCut ? n.rest.size() : n.exponentMark.size();
  return keepsRestByte(n, c, held);
}

}  // namespace

bool keepsNumberByte(HeldNumber& n, char c) {
  const bool held = n.bytes++ < kHeldNumberBytes;
  const bool digit = isDecimalDigit(c);
  const bool isDouble = n.kind == HeldNumberKind::kDouble;
  switch (n.phase) {
    case HeldNumber::kStart:
      if (c == '+' || c == '-') {
        n.phase = HeldNumber::kSign;
        return true;
      }
      [[fallthrough]];
    case HeldNumber::kSign:
    case HeldNumber::kInteger:
    case HeldNumber::kFraction: {
      const bool integerPart = n.phase != HeldNumber::kFraction;
      if (digit) {
        if (integerPart) n.phase = HeldNumber::kInteger;
        return keepsMantissaDigit(n, c, held, integerPart);
      }
      if (isDouble && c == '.' && integerPart) {
        n.phase = HeldNumber::kFraction;
        n.pointHeld = true;
        return true;
      }
      if (isDouble && (c == 'e' || c == 'E') && n.phase != HeldNumber::kStart &&
          n.phase != HeldNumber::kSign) {
        n.phase = HeldNumber::kExponentMark;
        n.exponentCut = !held;
        n.exponentMark = c;
        return held;
      }
      return keepsRestByte(n, c, held);
    }
    case HeldNumber::kExponentMark:
      if (c == '+' || c == '-') {
        n.phase = HeldNumber::kExponentSign;
        n.exponentNegative = c == '-';
        n.exponentMark += c;
        return !n.exponentCut;
      }
      [[fallthrough]];
    case HeldNumber::kExponentSign:
    case HeldNumber::kExponent:
      if (!digit) {
        if (n.phase == HeldNumber::kExponent) return keepsRestByte(n, c, held);
        return endsExponentMark(n, c, held);
      }
      n.phase = HeldNumber::kExponent;
      if (n.exponentCut) {
        if (n.exponent < kExponentCap) n.exponent = n.exponent * 10 + (c - '0');
        return false;
      }
      if (n.exponentSignificant == 0 && c == '0' && !held) return false;
      if (n.exponentSignificant > 0 || c != '0') ++n.exponentSignificant;
      return held || n.exponentSignificant <= kExponentDigits;
    case HeldNumber::kRest:
      return keepsRestByte(n, c, held);
  }
  return true;
}

std::string heldNumberEnd(const HeldNumber& n) {
  std::string end;
  std::string rest = n.rest;
  if (n.exponentCut &&
      (n.phase == HeldNumber::kExponentMark || n.phase == HeldNumber::kExponentSign)) {
    rest = n.exponentMark.substr(0, 2);
  }
  if (n.kind == HeldNumberKind::kDouble && (n.mantissaCut || n.exponentCut)) {
    if (n.nonZeroDropped) {
      if (!n.pointHeld) end += '.';
      end += '1';
    }
    std::int64_t exponent =
        n.exponentNegative && n.phase >= HeldNumber::kExponent ? -n.exponent : n.exponent;
    if (n.phase < HeldNumber::kExponent || !n.exponentCut) exponent = 0;
    exponent += n.integerDigitsDropped - n.leadingZerosDropped;
    exponent = std::clamp(exponent, -kClosingExponentBound, kClosingExponentBound);
    if (exponent != 0) end += 'e' + std::to_string(exponent);
  }
  return end + rest;
}
