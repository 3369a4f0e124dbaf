#include "reader/tendon_prefix.h"

namespace {

constexpr std::string_view kPrefixStart = "TDN[";
constexpr std::size_t kMaxDigits = 3;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

TendonPrefixMatch findTendonPrefix(std::string_view token) {
  TendonPrefixMatch match;
  std::size_t from = 0;
  while (true) {
    const std::size_t start = token.find(kPrefixStart, from);
    if (start == std::string_view::npos) return match;
    // The digits are never followed by another digit in a match, so the
    // whole run of digits must be 1 to 3 long and then "].".
    std::size_t at = start + kPrefixStart.size();
    int number = 0;
    std::size_t digits = 0;
    while (at < token.size() && isDigit(token[at]) && digits <= kMaxDigits) {
      number = number * 10 + (token[at] - '0');
      ++digits;
      ++at;
    }
    if (digits >= 1 && digits <= kMaxDigits && at + 1 < token.size() &&
        token[at] == ']' && token[at + 1] == '.') {
      match.found = true;
      match.position = start;
      match.length = at + 2 - start;
      match.tendonNumber = number;
      return match;
    }
    from = start + 1;
  }
}
