/*
 * Gathers script lines in memory and writes them out one after another.
 */
#include "writer/script_line.h"

#include "format/script_format.h"

void ScriptWriter::add(const TendonRecord& record) {
  pending_ += scriptLine(record);
  // Tested after appending, so pieces end on whole lines and may exceed the limit.
  if (pending_.size() >= kScriptWriteSize) flush();
}

void ScriptWriter::flush() {
  writeAtOffset(file, written_, pending_.data(), pending_.size());
  written_ += pending_.size();
  pending_.clear();
}
