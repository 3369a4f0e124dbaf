#ifndef TENDON_WRITER_SCRIPT_LINE_H_
#define TENDON_WRITER_SCRIPT_LINE_H_

#include <cstdint>
#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// One line of the tendon script file: numbered name, ",0,", nS in decimal,
// CR LF. The name is written as its bytes stand, without quoting.
std::string scriptLine(const TendonRecord& record);

// The script file's lines on their way out: gathered and written in large
// pieces rather than one system call per tendon.
struct ScriptWriter {
  PlatformFile file;
  std::uint64_t written = 0;
  std::string pending;
};

// Adds the line of `record` to the script file.
void writeScriptLine(ScriptWriter& script, const TendonRecord& record);

// Writes whatever lines are still pending.
void flushScriptLines(ScriptWriter& script);

#endif  // TENDON_WRITER_SCRIPT_LINE_H_
