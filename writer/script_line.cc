#include "writer/script_line.h"

std::string scriptLine(const TendonRecord& record) {
  std::string line = record.numberedName;
  line += ",0,";
  line += std::to_string(record.nS);
  // The target reads the script as a Windows text file on every platform.
  line += "\r\n";
  return line;
}

void writeScriptLine(PlatformFile& scriptFile, std::uint64_t& offset,
                     const TendonRecord& record) {
  const std::string line = scriptLine(record);
  writeAtOffset(scriptFile, offset, line.data(), line.size());
  offset += line.size();
}
