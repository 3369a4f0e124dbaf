#ifndef TENDON_WRITER_SCRIPT_LINE_H_
#define TENDON_WRITER_SCRIPT_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// The script file's lines (format/script_format.h) on their way out:
// gathered and written in large pieces rather than one system call per
// tendon. The writer owns the file.
struct ScriptWriter {
  PlatformFile file;
  std::uint64_t written = 0;
  std::string pending;
};

// How many bytes of lines are gathered before they go out.
inline constexpr std::size_t kScriptWriteSize = 1 << 16;

// Adds the line of `record` to the script file.
void writeScriptLine(ScriptWriter& script, const TendonRecord& record);

// Writes whatever lines are still pending.
void flushScriptLines(ScriptWriter& script);

#endif  // TENDON_WRITER_SCRIPT_LINE_H_
