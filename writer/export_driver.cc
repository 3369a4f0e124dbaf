#include "writer/export_driver.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "format/tendon_data_layout.h"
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
    result.failed[f] = files[f].failed;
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

ExportResult exportTendons(TendonTable table) {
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

  TendonBlock block = makeTendonBlock();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TendonRecord& record = table[i];
    const int tendonNumber = static_cast<int>(i) + 1;
    const std::uint64_t blockOffset = tendonBlockOffset(tendonNumber);

    writeTendonAttributes(record, block);
    writeAtOffset(data2, blockOffset + kAttributesBegin, block.data() + kAttributesBegin,
                  kAttributesEnd - kAttributesBegin);
    writeTendonGeometry(record, tendonNumber, block);
    const std::size_t end = geometryExtentEnd(record);
    writeAtOffset(data, blockOffset + kPointCountOffset, block.data() + kPointCountOffset,
                  end - kPointCountOffset);
    writeScriptLine(script, record);
  }
  // The count goes in only once every block stands: a conversion cut short
  // (killed, power lost) leaves data files whose count slot is still the
  // zero of an emptied file, so they claim no tendon they do not hold.
  const double tendonCount = static_cast<double>(table.size());
  writeSlot(data2, 1, tendonCount);
  writeSlot(data, 1, tendonCount);
  writeNameSlots(nameTable, table);
  flushScriptLines(script);

  PlatformFile* const files[kOutputFileCount] = {&data2, &data, &nameTable, &script.file};
  for (int f = 0; f < kOutputFileCount; ++f) {
    closeFile(*files[f]);
    result.failed[f] = files[f]->failed;
  }
  return result;
}
