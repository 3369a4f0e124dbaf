#include "format/script_format.h"

std::string scriptLine(const TendonRecord& record) {
  std::string line = record.numberedName;
  line += kScriptFieldSeparator;
  line += std::to_string(record.nS);
  // The target reads the script as a Windows text file on every platform.
  line += kScriptLineEnd;
  return line;
}

bool parseScriptLine(std::string_view line, ScriptLineFields& fields) {
  const std::size_t separator = line.rfind(kScriptFieldSeparator);
  if (separator == std::string_view::npos) {
    fields.numberedName = line;
    fields.strands = {};
    return false;
  }
  fields.numberedName = line.substr(0, separator);
  fields.strands = line.substr(separator + kScriptFieldSeparator.size());
  return true;
}
