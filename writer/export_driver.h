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
  kOutOfMemory,    // memory ran out while the outputs were written
};

struct ExportResult {
  // Per output: did it fail, and why.
  std::array<bool, kOutputFileCount> failed{};
  std::array<OutputProblem, kOutputFileCount> problem{};
  // kIs...: the other file's name (UTF-8 for an output, narrow code page for
  // a source); a failed open or write: the system's words.
  std::array<std::string, kOutputFileCount> detail;
  // A failed open or write: its cause as the file keeps it.
  std::array<FileFault, kOutputFileCount> faults{};
  // An output was refused at its open (`failed` names exactly those):
  // nothing was written; the folder is as it was.
  bool nothingWritten = false;
  // A write failed once all were open: none was put in place; the folder is
  // as it was.
  bool earlierKept = false;
};

bool anyOutputFailed(const ExportResult& result);

// Files a conversion must never write: the source (by its open file) and the
// folder's other sources (by name in the working directory, narrow code page).
struct SourceFiles {
  FileIdentity source;
  std::string sourceName;
  std::vector<std::string> otherNames;
};

// Writes `table` into the four outputs of the working directory, or none when
// any cannot be opened or is another name of a source or of another output.
// The data files and script are written beside those in place and moved in
// only when all four were written whole, the name table's names last: a
// failed write leaves every output as it was; a run cut short leaves each old
// or new, never part of one. `blockWriters` threads write the blocks (0: as
// suits the table); the bytes are the same on any number. Memory that runs
// out while writing fails every output and leaves each as it was (kOutOfMemory);
// throws only when it runs out while they are opened.
ExportResult exportTendons(const TendonTable& table, const SourceFiles& sources = SourceFiles(),
                           unsigned blockWriters = 0);

#endif  // TENDON_WRITER_EXPORT_DRIVER_H_
