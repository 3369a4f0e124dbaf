#include "app/conversion.h"

#include <utility>

#include "platform/folder.h"

ConversionResult convertSourceFile(const std::string& path, std::size_t blockSize,
                                   TendonTable* read, const std::vector<std::string>& otherSources) {
  ConversionResult result;
  TendonTable table;
  // One open file for everything read, and for knowing the source among
  // the outputs' other names.
  PlatformFile source = openForReading(path);
  if (!readSourceTable(source, table, result.lines, blockSize)) {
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
  if (read != nullptr) *read = std::move(table);
  return result;
}
