#include "readback/findings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <utility>

const char* findingKindName(FindingKind kind) {
  switch (kind) {
    case FindingKind::kDamaged:
      return "damaged";
    case FindingKind::kMismatch:
      return "mismatch";
    case FindingKind::kLost:
      return "lost";
    case FindingKind::kNotice:
      break;
  }
  return "notice";
}

void Findings::add(Finding finding) {
  std::uint64_t& count = counts_[static_cast<int>(finding.kind)];
  if (count++ < kKeptPerKind) kept_.push_back(std::move(finding));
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
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
