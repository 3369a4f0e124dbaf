#include "format/script_format.h"

std::string scriptLine(const TendonRecord& record) {
  std::string line = record.numberedName;
  line += kScriptFieldSeparator;
  line += std::to_string(record.nS);
  // The target reads the script as a Windows text file on every platform.
  line += kScriptLineEnd;
  return line;
}

namespace {

// Where the last separator starts, found by its first byte: comparing the
// whole separator makes a call at each byte, and the name may be megabytes.
std::size_t lastSeparator(std::string_view line) {
  const std::string_view mark = kScriptFieldSeparator;
  if (line.size() < mark.size()) return std::string_view::npos;
  for (std::size_t at = line.size() - mark.size() + 1; at-- > 0;) {
    if (line[at] != mark[0]) continue;
    std::size_t matched = 1;
    while (matched < mark.size() && line[at + matched] == mark[matched]) ++matched;
    if (matched == mark.size()) return at;
  }
  return std::string_view::npos;
}

}  // namespace

bool parseScriptLine(std::string_view line, ScriptLineFields& fields) {
  const std::size_t separator = lastSeparator(line);
  if (separator == std::string_view::npos) {
    fields.numberedName = line;
    fields.strands = {};
    return false;
  }
  fields.numberedName = line.substr(0, separator);
  fields.strands = line.substr(separator + kScriptFieldSeparator.size());
  return true;
}
