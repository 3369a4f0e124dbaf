#include "app/conversion.h"

#include <future>
#include <new>
#include <utility>

#include "format/name_table_layout.h"
#include "platform/folder.h"
#include "reader/engineering_checks.h"
#include "reader/source_file.h"

ConversionResult convertSourceFile(const std::string& path, std::size_t blockSize,
                                   TendonTable* readTable,
                                   const std::vector<std::string>& otherSources) {
  ConversionResult result;
  TendonTable table;
  // One open file for everything read, and for knowing the source among
  // the outputs' other names.
  PlatformFile source = openForReading(path);
  bool read = false;
  try {
    read = readSourceTable(source, table, result.lines, blockSize);
  } catch (const std::bad_alloc&) {
    // What the reading held is released on the way here: the next folder
    // has the memory again.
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
    // A source with no tendon (UTF-16, lines ending in carriage returns
    // alone, not the project file) would empty the project: nothing is
    // written.
    result.noTendon = true;
    result.whyNoTendon = explainNoTendon(source, result.lines.tendonLines);
  } else {
    const SourceFiles sources{identityOf(source), fileNameOf(path), otherSources};
    // The checks read every point (1.4 ms on the largest project): beside
    // the export, which only reads the table too, once a thread pays.
    constexpr std::size_t kPointsWorthAThread = 100000;
    std::size_t points = 0;
    for (const TendonRecord& record : table) points += static_cast<std::size_t>(record.pointCount);
    if (points >= kPointsWorthAThread) {
      std::future<std::size_t> checks = std::async(std::launch::async, [&] {
        return engineeringChecks(table, result.lines, nameSlotLength).size();
      });
      result.exported = exportTendons(table, sources);
      result.engineeringChecks = checks.get();
    } else {
      result.engineeringChecks = engineeringChecks(table, result.lines, nameSlotLength).size();
      result.exported = exportTendons(table, sources);
    }
  }
  if (readTable != nullptr) *readTable = std::move(table);
  return result;
}
