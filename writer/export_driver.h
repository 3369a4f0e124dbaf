#ifndef TENDON_WRITER_EXPORT_DRIVER_H_
#define TENDON_WRITER_EXPORT_DRIVER_H_

#include <array>

#include "model/tendon_table.h"

// The four output files, in the order they are opened, closed and reported.
enum OutputFileIndex {
  kTendonData2File,
  kTendonDataFile,
  kNameTableFile,
  kScriptFile,
  kOutputFileCount,
};

// File names in UTF-8, relative to the working directory.
inline constexpr const char* kOutputFileNames[kOutputFileCount] = {
    "prestress2.dat",
    "prestress.dat",
    "TextRec.dat",
    "\xE7\xA0\xBC\xE6\x99\xBA\xE8\x83\xBD\xE5\x8C\x96\xE9\x92\xA2\xE6\x9D\x9F\xE8\x84\x9A\xE6\x9C\xAC.txt",  // 砼智能化钢束脚本.txt
};

struct ExportResult {
  // Set for each file whose open, a write or whose close failed.
  std::array<bool, kOutputFileCount> failed{};
};

bool anyOutputFailed(const ExportResult& result);

// Writes `table` into the four output files of the working directory. Every
// file that can be written is written in full, whatever befalls the others;
// the result tells which could not.
ExportResult exportTendons(TendonTable table);

#endif  // TENDON_WRITER_EXPORT_DRIVER_H_
