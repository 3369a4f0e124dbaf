/*
 * Collects findings with exact counts but a bounded list, and shapes the texts that go with them.
 * add and addAll work on the same pair, kept_ and counts_, so the list may hold fewer than total()
 * says. The text functions below are independent of it: they cut or round values for display.
 */
#include "readback/findings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

#include "platform/gbk_text.h"
#include "readback/audit_texts.h"

const char* findingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kDamaged:
      return "damaged";
    case FindingKind::kMismatch:
      return "mismatch";
    case FindingKind::kLost:
      return "lost";
    // Leaves the switch for the return below, which also gives a value outside the enum a name.
    case FindingKind::kNotice:
      break;
  }
  return "notice";
}

void Findings::add(Finding finding) {
  std::uint64_t& count = counts_[static_cast<int>(finding.kind)];
  // Compares the count before this finding, so the 1000th of a kind is kept and the 1001st is only
  // counted. Findings counted through countOnly use up the same room.
  if (count++ < kKeptPerKind) kept_.push_back(std::move(finding));
}

void Findings::addAll(const Findings& other) {
  for (int k = 0; k < kFindingKinds; ++k) {
    // Those the other kept go through add; those it only counted, straight
    // into the count.
    std::uint64_t keptOfKind = 0;
    for (const Finding& f : other.kept_) keptOfKind += static_cast<int>(f.kind) == k ? 1 : 0;
    // Example: `other` has 1500 of a kind, 1000 of them kept, and this one has 300. add keeps 700
    // more and brings the count to 1300; the 500 counted only make it 1800.
    const std::uint64_t countedOnly = other.counts_[k] - keptOfKind;
    for (const Finding& f : other.kept_) {
      if (static_cast<int>(f.kind) == k) add(f);
    }
    counts_[k] += countedOnly;
  }
}

std::uint64_t Findings::total() const {
  std::uint64_t sum = 0;
  for (std::uint64_t c : counts_) sum += c;
  return sum;
}

void Findings::sortByLine() {
  std::stable_sort(kept_.begin(), kept_.end(), [](const Finding& a, const Finding& b) {
    const std::int64_t la = a.line == 0 ? INT64_MAX : a.line;
    const std::int64_t lb = b.line == 0 ? INT64_MAX : b.line;
    return la < lb;
  });
}

std::string shortestText(double value) {
  char text[64];
  // to_chars writes no terminating zero, so the text's end is taken from the returned pointer.
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

std::string readableText(double value) {
  constexpr int kReadableDigits = 10;
  char text[64];
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::general, kReadableDigits);
  return std::string(text, written.ptr);
}

std::string shownText(const std::string& gbk, const Language& say) {
  return shownText(gbk, gbk.size(), say);
}

std::string shownText(const std::string& gbk, std::size_t wholeBytes, const Language& say) {
  constexpr std::size_t kShownBytes = 100;
  // Tests the whole length, not gbk.size(), because `gbk` may hold just the beginning of a longer
  // text.
  if (wholeBytes <= kShownBytes) return gbkToUtf8(gbk);
  const std::size_t end = gbkCharacterCut(gbk, kShownBytes);
  return cutTextShownText(say, gbkToUtf8(gbk.substr(0, end)), wholeBytes);
}

std::string cutText(const std::string& utf8, std::size_t mostBytes) {
  if (utf8.size() <= mostBytes) return utf8;
  // Steps back over continuation bytes (10xxxxxx), so a character across the limit is dropped
  // whole: two three-byte characters cut to 4 bytes leave 3. The "…" comes on top of mostBytes.
  std::size_t end = mostBytes;
  while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) --end;
  return utf8.substr(0, end) + "…";
}
