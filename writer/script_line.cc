#include "writer/script_line.h"

std::string scriptLine(const TendonRecord& record) {
  std::string line = record.numberedName;
  line += ",0,";
  line += std::to_string(record.nS);
  // The target reads the script as a Windows text file on every platform.
  line += "\r\n";
  return line;
}

namespace {

constexpr std::size_t kScriptWriteSize = 1 << 16;

}  // namespace

void writeScriptLine(ScriptWriter& script, const TendonRecord& record) {
  script.pending += scriptLine(record);
  if (script.pending.size() >= kScriptWriteSize) flushScriptLines(script);
}

void flushScriptLines(ScriptWriter& script) {
  writeAtOffset(script.file, script.written, script.pending.data(), script.pending.size());
  script.written += script.pending.size();
  script.pending.clear();
}
