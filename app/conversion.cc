#include "app/conversion.h"

#include <new>
#include <utility>

#include "platform/folder.h"

ConversionResult convertSourceFile(const std::string& path, std::size_t blockSize,
                                   TendonTable* readTable, const std::vector<std::string>& otherSources) {
  ConversionResult result;
  TendonTable table;
  // One open file for everything read, and for knowing the source among
  // the outputs' other names.
  PlatformFile source = openForReading(path);
  bool read = false;
  try {
    read = readSourceTable(source, table, result.lines, blockSize);
  } catch (const std::bad_alloc&) {
    // Whatever the reading held is released on the way here: the next
    // folder has the memory again.
    result.sourceFault = {FileFailure::kOutOfMemory, 0};
    result.lines = SourceLineReport();
    return result;
  }
  if (!read) {
    result.sourceFault = faultOf(source);
    return result;
  }
  result.sourceRead = true;
  if (table.empty()) {
    // A source that gives no tendon (saved as UTF-16, lines ending in
    // carriage returns alone, not the project file at all) would empty the
    // project's tendons: nothing is written.
    result.noTendon = true;
    result.whyNoTendon = explainNoTendon(source, result.lines.tendonLines);
  } else {
    result.exported = exportTendons(table, {identityOf(source), fileNameOf(path), otherSources});
  }
  if (readTable != nullptr) *readTable = std::move(table);
  return result;
}
