#ifndef TENDON_WRITER_SCRIPT_LINE_H_
#define TENDON_WRITER_SCRIPT_LINE_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// The script's lines (format/script_format.h), gathered and written in large
// pieces rather than one system call per tendon, each after the ones before.
// A failed write is kept in `file`.
class ScriptWriter {
 public:
  PlatformFile file;
  // Adds the line of `record`.
  void add(const TendonRecord& record);
  // Writes whatever lines are still pending.
  void flush();

 private:
  std::uint64_t written_ = 0;
  std::string pending_;
};

// How many bytes of lines are gathered before they go out.
inline constexpr std::size_t kScriptWriteSize = 1 << 16;

// Adds the line of `record`.
inline void writeScriptLine(ScriptWriter& script, const TendonRecord& record) {
  script.add(record);
}

// Writes whatever lines are still pending.
inline void flushScriptLines(ScriptWriter& script) { script.flush(); }

#endif  // TENDON_WRITER_SCRIPT_LINE_H_
