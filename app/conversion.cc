#include "app/conversion.h"

#include <utility>

#include "reader/engineering_checks.h"

ConversionResult convertSourceFile(const std::string& path, std::size_t blockSize,
                                   TendonTable* read) {
  ConversionResult result;
  TendonTable table;
  if (!readSourceTable(path, table, result.lines, blockSize)) return result;
  result.sourceRead = true;
  if (table.empty()) {
    // A source that gives no tendon (saved as UTF-16, lines ending in
    // carriage returns alone, not the project file at all) would empty the
    // project's tendons: nothing is written.
    result.noTendon = true;
    result.whyNoTendon = explainNoTendon(path, result.lines.tendonLines);
  } else {
    result.engineeringChecks = engineeringChecks(table, result.lines).size();
    result.exported = exportTendons(table);
  }
  if (read != nullptr) *read = std::move(table);
  return result;
}
