#include "app/conversion.h"

#include <future>
#include <new>
#include <system_error>
#include <utility>

#include "format/name_table_layout.h"
#include "platform/folder.h"
#include "platform/test_hold.h"
#include "reader/engineering_checks.h"
#include "reader/source_file.h"

namespace {

// The checks are notes only: memory that runs out in them costs the
// conversion nothing but the notes, which say so.
std::size_t countChecks(const TendonTable& table, const SourceLineReport& lines, bool& ran) {
  try {
    holdForTest("checks");
    return engineeringChecks(table, lines, nameSlotLength).size();
  } catch (const std::bad_alloc&) {
    ran = false;
    return 0;
  }
}

// Memory that runs out while the outputs are opened: none written, every
// one as it was.
ExportResult exportOrFail(const TendonTable& table, const SourceFiles& sources) {
  try {
    return exportTendons(table, sources);
  } catch (const std::bad_alloc&) {
    ExportResult failed;
    for (int f = 0; f < kOutputFileCount; ++f) {
      failed.failed[f] = true;
      failed.problem[f] = OutputProblem::kOutOfMemory;
      failed.faults[f] = {FileFailure::kOutOfMemory, 0};
    }
    failed.earlierKept = true;
    return failed;
  }
}

// The checks read every point (1.4 ms on the largest project): beside the
// export, which only reads the table too, once a thread pays, and after it
// when no thread can start.
void exportAndCheck(const TendonTable& table, const SourceFiles& sources,
                    ConversionResult& result) {
  constexpr std::size_t kPointsWorthAThread = 100000;
  std::size_t points = 0;
  for (const TendonRecord& record : table) points += static_cast<std::size_t>(record.pointCount);
  if (points < kPointsWorthAThread) {
    result.engineeringChecks = countChecks(table, result.lines, result.engineeringChecksRan);
    result.exported = exportOrFail(table, sources);
    return;
  }
  const auto check = [&] { return countChecks(table, result.lines, result.engineeringChecksRan); };
  std::future<std::size_t> checks;
  try {
    holdForTest("checks thread");
    checks = std::async(std::launch::async, check);
  } catch (const std::system_error&) {
    checks = std::async(std::launch::deferred, check);
  }
  result.exported = exportOrFail(table, sources);
  result.engineeringChecks = checks.get();
}

}  // namespace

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
    exportAndCheck(table, {identityOf(source), fileNameOf(path), otherSources}, result);
  }
  if (readTable != nullptr) *readTable = std::move(table);
  return result;
}
