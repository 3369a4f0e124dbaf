#include "writer/export_driver.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "writer/name_slot.h"
#include "writer/script_line.h"
#include "writer/tendon_block.h"

namespace {

// The name table file is the target's own and only updated; it is created
// empty when the project has none yet.
PlatformFile openNameTable() {
  const std::string name = kOutputFileNames[kNameTableFile];
  PlatformFile file = openForUpdate(name);
  if (!file.failed) return file;
  if (!createIfMissing(name)) return file;
  return openForUpdate(name);
}

// Both name slots of tendon n lie in two runs that never meet (999 tendons
// end at slot 1999, before slot 9000), so each run goes out in one write.
void writeNameSlots(PlatformFile& nameTable, const TendonTable& table) {
  if (table.empty()) return;
  std::vector<char> slots(table.size() * kNameSlotSize);
  for (std::size_t i = 0; i < table.size(); ++i) {
    writeNameSlot(table[i].Name, slots.data() + i * kNameSlotSize);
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
  PlatformFile files[kOutputFileCount] = {
      createForWriting(kOutputFileNames[kTendonData2File]),
      createForWriting(kOutputFileNames[kTendonDataFile]),
      openNameTable(),
  };
  ScriptWriter script;
  script.file = createForWriting(kOutputFileNames[kScriptFile]);
  PlatformFile& data2 = files[kTendonData2File];
  PlatformFile& data = files[kTendonDataFile];

  const double tendonCount = static_cast<double>(table.size());
  writeSlot(data2, 1, tendonCount);
  writeSlot(data, 1, tendonCount);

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
  writeNameSlots(files[kNameTableFile], table);
  flushScriptLines(script);
  files[kScriptFile] = script.file;

  ExportResult result;
  for (int f = 0; f < kOutputFileCount; ++f) {
    closeFile(files[f]);
    result.failed[f] = files[f].failed;
  }
  return result;
}
