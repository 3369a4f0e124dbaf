#include "writer/export_driver.h"

#include <string>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "platform/file_io.h"
#include "writer/script_line.h"
#include "writer/tendon_block.h"

namespace {

// Every output is opened before any is emptied, so that one that cannot be
// (held by another program, a folder in its place) leaves the project as
// it was rather than half old, half new. Returns false, with the files that
// this run made removed again, when any open failed.
bool openAllOutputs(PlatformFile (&files)[kOutputFileCount], ExportResult& result) {
  bool created[kOutputFileCount] = {};
  for (int f = 0; f < kOutputFileCount; ++f) {
    files[f] = openOutputKeepingBytes(kOutputFileNames[f], created[f]);
    result.failed[f] = files[f].failed();
    result.faults[f] = faultOf(files[f]);
  }
  if (!anyOutputFailed(result)) return true;
  for (int f = 0; f < kOutputFileCount; ++f) {
    closeFile(files[f]);
    // One that cannot be removed stays behind empty; nothing better is
    // left to do with it.
    if (created[f]) removeCreatedOutput(kOutputFileNames[f]);
  }
  result.nothingWritten = true;
  return false;
}

// The two runs of name slots never meet (format/name_table_layout.h), so
// each run goes out in one write.
void writeNameSlots(PlatformFile& nameTable, const TendonTable& table) {
  if (table.empty()) return;
  std::vector<char> slots(table.size() * kNameSlotSize);
  for (std::size_t i = 0; i < table.size(); ++i) {
    encodeNameSlot(table[i].Name, slots.data() + i * kNameSlotSize);
  }
  writeAtOffset(nameTable, secondNameSlotOffset(1), slots.data(), slots.size());
  writeAtOffset(nameTable, firstNameSlotOffset(1), slots.data(), slots.size());
}

}  // namespace

bool anyOutputFailed(const ExportResult& result) {
  for (bool failed : result.failed) {
    if (failed) return true;
  }
  return false;
}

ExportResult exportTendons(const TendonTable& table) {
  ExportResult result;
  PlatformFile opened[kOutputFileCount];
  if (!openAllOutputs(opened, result)) return result;
  // The name table is the target's own and only updated; the others are
  // written anew.
  PlatformFile data2 = std::move(opened[kTendonData2File]);
  PlatformFile data = std::move(opened[kTendonDataFile]);
  PlatformFile nameTable = std::move(opened[kNameTableFile]);
  ScriptWriter script;
  script.file = std::move(opened[kScriptFile]);
  emptyOutput(data2);
  emptyOutput(data);
  emptyOutput(script.file);

  TendonBlockBuffers blocks;
  for (std::size_t i = 0; i < table.size(); ++i) {
    writeTendonBlock(table[i], static_cast<int>(i) + 1, blocks, data2, data);
    writeScriptLine(script, table[i]);
  }
  // The count goes in only once every block stands: a conversion cut short
  // (killed, power lost) leaves data files whose count slot is still the
  // zero of an emptied file, so they claim no tendon they do not hold.
  writeTendonCount(data2, table.size());
  writeTendonCount(data, table.size());
  writeNameSlots(nameTable, table);
  flushScriptLines(script);

  PlatformFile* const files[kOutputFileCount] = {&data2, &data, &nameTable, &script.file};
  for (int f = 0; f < kOutputFileCount; ++f) {
    closeFile(*files[f]);
    result.failed[f] = files[f]->failed();
    result.faults[f] = faultOf(*files[f]);
  }
  return result;
}
