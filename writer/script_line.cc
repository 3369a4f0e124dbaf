/*
 * Gathers script lines in memory and writes them in pieces; the last piece needs a closing
 * flushScriptLines.
 */
#include "writer/script_line.h"

#include "format/script_format.h"

void writeScriptLine(ScriptWriter& script, const TendonRecord& record) {
  script.pending += scriptLine(record);
  if (script.pending.size() >= kScriptWriteSize) flushScriptLines(script);
}

void flushScriptLines(ScriptWriter& script) {
  writeAtOffset(script.file, script.written, script.pending.data(), script.pending.size());
  // Advance before clear(), which zeroes the size.
  script.written += script.pending.size();
  script.pending.clear();
}
