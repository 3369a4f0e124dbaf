/*
 * Finds the title by walking the head of the source line by line until a usable `Project` line or
 * the first `TDN` line. `projectTitleOf` reads the head and hands it to `projectTitleOfText`,
 * which parses without touching the file. A failed or empty read gives "".
 */
#include "readback/project_title.h"

#include <vector>

#include "platform/gbk_text.h"
#include "readback/findings.h"

namespace {

constexpr std::size_t kTitleHead = 64 * 1024;
constexpr std::size_t kLongestTitle = 160;

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string projectTitleOfText(std::string_view head) {
  while (!head.empty()) {
    const std::size_t end = head.find('\n');
    const std::string_view line = trimmed(head.substr(0, end));
    // Without a newline the rest is the last line, and the emptied head ends the loop.
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
    if (line.substr(0, 3) == "TDN") break;
    if (line.substr(0, 7) != "Project") continue;
    std::string_view value = trimmed(line.substr(7));
    // A longer word such as `Projects = 1` leaves `s` in front and is passed over.
    if (value.empty() || value.front() != '=') continue;
    value = trimmed(value.substr(1));
    // The semicolon goes first, since it hides the closing quote: `"A1";` becomes `"A1"`, then
    // `A1`.
    if (!value.empty() && value.back() == ';') value = trimmed(value.substr(0, value.size() - 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    const std::string::size_type zero = value.find('\0');
    return cutText(gbkToUtf8(std::string(value.substr(0, zero))), kLongestTitle);
  }
  return std::string();
}

std::string projectTitleOf(PlatformFile& source) {
  std::vector<char> head(kTitleHead);
  const std::ptrdiff_t got = readAtOffset(source, 0, head.data(), head.size());
  if (got <= 0) return std::string();
  return projectTitleOfText(std::string_view(head.data(), static_cast<std::size_t>(got)));
}
