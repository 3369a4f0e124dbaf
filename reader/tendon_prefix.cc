#include "reader/tendon_prefix.h"

#include <cstring>

namespace {

constexpr std::string_view kPrefixStart = "TDN[";
constexpr std::size_t kMaxDigits = 3;

bool isDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the digits and "]." after "TDN[" at `start` make a prefix; fills
// `match` when they do.
bool matchPrefixAt(std::string_view token, std::size_t start, TendonPrefixMatch& match) {
  // "]." must follow the digits, so the whole run is 1 to 3 long.
  std::size_t at = start + kPrefixStart.size();
  int number = 0;
  std::size_t digits = 0;
  while (at < token.size() && isDigit(token[at]) && digits <= kMaxDigits) {
    number = number * 10 + (token[at] - '0');
    ++digits;
    ++at;
  }
  if (digits < 1 || digits > kMaxDigits || at + 1 >= token.size() || token[at] != ']' ||
      token[at + 1] != '.') {
    return false;
  }
  match.found = true;
  match.position = start;
  match.length = at + 2 - start;
  match.digitCount = digits;
  match.tendonNumber = number;
  return true;
}

}  // namespace

TendonPrefixMatch findTendonPrefix(std::string_view token) {
  TendonPrefixMatch match;
  // Nearly every token starts with its prefix; look there before searching.
  if (token.size() >= kPrefixStart.size() &&
      std::memcmp(token.data(), kPrefixStart.data(), kPrefixStart.size()) == 0 &&
      matchPrefixAt(token, 0, match)) {
    return match;
  }
  for (std::size_t from = 1;; ++from) {
    const std::size_t start = token.find(kPrefixStart, from);
    if (start == std::string_view::npos) return match;
    if (matchPrefixAt(token, start, match)) return match;
    from = start;
  }
}
