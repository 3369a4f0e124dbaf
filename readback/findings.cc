#include "readback/findings.h"

#include <charconv>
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

std::string shortestText(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}
