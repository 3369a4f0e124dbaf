#ifndef TENDON_APP_CONVERSION_H_
#define TENDON_APP_CONVERSION_H_

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"
#include "writer/export_driver.h"

struct ConversionResult {
  // False when the source could not be read: nothing exported, and
  // `sourceFault` says why.
  bool sourceRead = false;
  FileFault sourceFault;
  // The source gives no tendon: nothing exported, and why.
  bool noTendon = false;
  NoTendonReason whyNoTendon = NoTendonReason::kNoTendonLine;
  SourceLineReport lines;
  // How many places the bridge written differs from the source's
  // (reader/engineering_checks.h); the inspector tells each.
  std::size_t engineeringChecks = 0;
  // False when memory ran out in the checks: the outputs are not affected.
  bool engineeringChecksRan = true;
  ExportResult exported;
};

// Reads the source at `path` and, when it was read whole and gives a
// tendon, exports into the working directory, never over the source or the
// folder's other sources `otherSources` (names in the working directory).
// The one place that knows both reader and writer. Exhausted memory while
// reading is a failed read; while writing, every output failed and each as
// it was; in the checks, checks not made. `blockSize` is the reader's (tests make it
// small); `read`, when given, receives the table, for a judge of the outputs.
ConversionResult convertSourceFile(const std::string& path,
                                   std::size_t blockSize = kSourceReadBlock,
                                   TendonTable* read = nullptr,
                                   const std::vector<std::string>& otherSources = {});

#endif  // TENDON_APP_CONVERSION_H_
