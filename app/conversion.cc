#include "app/conversion.h"

#include <new>
#include <utility>

ConversionResult convertSourceFile(const std::string& path, std::size_t blockSize,
                                   TendonTable* readTable) {
  ConversionResult result;
  TendonTable table;
  bool read = false;
  try {
    read = readSourceTable(path, table, result.lines, blockSize);
  } catch (const std::bad_alloc&) {
    // Whatever the reading held is released on the way here: the next
    // folder has the memory again.
    result.outOfMemory = true;
    result.lines = SourceLineReport();
    return result;
  }
  if (!read) {
    result.sourceFailure = openForReading(path).failure();
    return result;
  }
  result.sourceRead = true;
  if (table.empty()) {
    // A source that gives no tendon (saved as UTF-16, lines ending in
    // carriage returns alone, not the project file at all) would empty the
    // project's tendons: nothing is written.
    result.noTendon = true;
    result.whyNoTendon = explainNoTendon(path, result.lines.tendonLines);
  } else {
    result.exported = exportTendons(table);
  }
  if (readTable != nullptr) *readTable = std::move(table);
  return result;
}
