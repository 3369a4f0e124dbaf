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
  // False when the source file could not be read; nothing was exported,
  // and `sourceFault` says why.
  bool sourceRead = false;
  FileFault sourceFault;
  // The source gives no tendon: nothing was exported, and why.
  bool noTendon = false;
  NoTendonReason whyNoTendon = NoTendonReason::kNoTendonLine;
  // How the source's lines were read.
  SourceLineReport lines;
  // How many places the bridge written will differ from the source's
  // (reader/engineering_checks.h); the inspector tells each.
  std::size_t engineeringChecks = 0;
  ExportResult exported;
};

// One conversion: reads the source file at `path` (reader/) and, when it
// could be read whole and gives at least one tendon, exports its tendons
// into the working directory (writer/), never over the source itself or
// the folder's other source files `otherSources` (names in the working
// directory). The one place that knows both. `blockSize` is the reader's;
// tests make it small. `read`, when given, receives the table as read, so
// that a judge of the outputs need not read the source again.
ConversionResult convertSourceFile(const std::string& path,
                                   std::size_t blockSize = kSourceReadBlock,
                                   TendonTable* read = nullptr,
                                   const std::vector<std::string>& otherSources = {});

#endif  // TENDON_APP_CONVERSION_H_
