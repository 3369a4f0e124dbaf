#ifndef TENDON_WRITER_EXPORT_DRIVER_H_
#define TENDON_WRITER_EXPORT_DRIVER_H_

#include <array>
#include <string>
#include <vector>

#include "format/output_files.h"
#include "model/tendon_table.h"
#include "platform/file_cause.h"
#include "platform/file_io.h"

// Why an output failed.
enum class OutputProblem {
  kNone,
  kOpen,           // it could not be opened (held, read-only, no regular file, ...)
  kIsSource,       // it is another name of the source file
  kIsOtherSource,  // ... of another source file of the folder
  kIsOtherOutput,  // ... of another output
  kHasOtherName,   // it is written in place and has another name elsewhere
  kInUse,          // another conversion of the folder is writing it
  kBesideBlocked,  // the new file beside it could not be made
  kWrite,          // a write, its growth or its close failed
  kReplace,        // it was written but could not be put in place
};

struct ExportResult {
  // Set for each file that failed, and why.
  std::array<bool, kOutputFileCount> failed{};
  std::array<OutputProblem, kOutputFileCount> problem{};
  // For kIs...: the other file's name (UTF-8 for an output, the narrow code
  // page for a source file); for a failed open or write, the system's words.
  std::array<std::string, kOutputFileCount> detail;
  // For a failed open or write, its cause as the file keeps it.
  std::array<FileFault, kOutputFileCount> faults{};
  // An output was refused at its open (`failed` then names exactly those):
  // nothing was written, and the folder is as it was.
  bool nothingWritten = false;
  // A write failed once all were open: every output was still written as
  // far as it could be beside the one in place, and then none was put in
  // place; the folder is as it was.
  bool earlierKept = false;
};

bool anyOutputFailed(const ExportResult& result);

// The files of the folder that a conversion must never write: the source,
// as its open file tells it, and the folder's other source files by their
// names in the working directory (narrow code page).
struct SourceFiles {
  FileIdentity source;
  std::string sourceName;
  std::vector<std::string> otherNames;
};

// Writes `table` into the four output files of the working directory, or
// none of them when any cannot be opened or is another name of a source
// file or of another output. The data files and the script are written
// beside those in place and put in their places only when all four were
// written whole, the name table's new names last, so that a failed write
// leaves every output as it was and a conversion cut short leaves each
// output old or new, never part of one. The tendon blocks are written on
// `blockWriters` threads, or on as many as suit the table when 0
// (blockWritersFor); the bytes are the same on any number. The result tells
// which failed.
ExportResult exportTendons(const TendonTable& table, const SourceFiles& sources = SourceFiles(),
                           unsigned blockWriters = 0);

#endif  // TENDON_WRITER_EXPORT_DRIVER_H_
