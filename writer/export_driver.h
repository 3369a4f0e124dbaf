#ifndef TENDON_WRITER_EXPORT_DRIVER_H_
#define TENDON_WRITER_EXPORT_DRIVER_H_

#include <array>

#include "format/output_files.h"
#include "model/tendon_table.h"
#include "platform/file_cause.h"

struct ExportResult {
  // Set for each file whose open, a write or whose close failed.
  std::array<bool, kOutputFileCount> failed{};
  // Why each failed file failed: the first failure of its handle.
  std::array<FileFault, kOutputFileCount> faults{};
  // Set when an output could not be opened (`failed` then names exactly
  // those): no file was written, and the folder is as it was.
  bool nothingWritten = false;
};

bool anyOutputFailed(const ExportResult& result);

// Writes `table` into the four output files of the working directory, or
// none of them when any cannot be opened. Once all are open, every file
// that can be written is written in full, whatever befalls the others; the
// result tells which could not.
ExportResult exportTendons(const TendonTable& table);

#endif  // TENDON_WRITER_EXPORT_DRIVER_H_
