#include "writer/export_driver.h"

#include <new>
#include <string>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "platform/file_cause.h"
#include "platform/test_hold.h"
#include "writer/script_line.h"
#include "writer/tendon_block.h"

namespace {

bool isReplaced(int f) { return kOutputReplacementNames[f] != nullptr; }

// Keeps the first cause of an output's failure.
void fail(ExportResult& result, int f, OutputProblem problem, std::string detail = std::string()) {
  if (result.failed[f]) return;
  result.failed[f] = true;
  result.problem[f] = problem;
  result.detail[f] = std::move(detail);
}

// ... where `file` itself failed: with its cause.
void failWith(ExportResult& result, int f, OutputProblem problem, const PlatformFile& file) {
  if (!result.failed[f]) result.faults[f] = faultOf(file);
  fail(result, f, problem, systemErrorText(file));
}

// The name table is updated in place; each other output has its file in place
// (opened to be checked, never written) and the new file that replaces it.
struct Outputs {
  PlatformFile inPlace[kOutputFileCount];
  PlatformFile replacement[kOutputFileCount];
  bool nameTableCreated = false;
  std::uint64_t nameTableSize = 0;
};

// Refuses each output that is another name of the source, of another output,
// or (looked for only when an output has several names) of another source.
void refuseOtherNames(Outputs& outputs, const SourceFiles& sources, ExportResult& result) {
  FileIdentity identities[kOutputFileCount];
  bool severalNames = false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    identities[f] = identityOf(outputs.inPlace[f]);
    severalNames = severalNames || (identities[f].known && identities[f].names > 1);
  }
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (identities[f].sameAs(sources.source)) {
      fail(result, f, OutputProblem::kIsSource, sources.sourceName);
    }
    for (int g = 0; g < kOutputFileCount; ++g) {
      if (g != f && identities[f].sameAs(identities[g])) {
        fail(result, f, OutputProblem::kIsOtherOutput, kOutputFileNames[g]);
      }
    }
  }
  if (!severalNames) return;
  for (const std::string& name : sources.otherNames) {
    PlatformFile other = openForReading(name);
    const FileIdentity identity = identityOf(other);
    for (int f = 0; f < kOutputFileCount; ++f) {
      if (identities[f].sameAs(identity)) fail(result, f, OutputProblem::kIsOtherSource, name);
    }
  }
  // Written in place, the name table would change its other names' file too
  // (a project copied with links); replacing parts the others from theirs.
  if (identities[kNameTableFile].names > 1) {
    fail(result, kNameTableFile, OutputProblem::kHasOtherName);
  }
}

// Removed while its lock is held: a second conversion that took the lock
// once it was given up would write a name table that is then removed.
void removeNameTableWeMade(PlatformFile& nameTable) {
  const bool removed = removeCreatedOutput(kOutputFileNames[kNameTableFile]);
  holdForTest("undo");
  closeFile(nameTable);
  // A system that removes no open file: then at least after the close.
  if (!removed) removeCreatedOutput(kOutputFileNames[kNameTableFile]);
}

// Opens, checks and locks every output before anything is written. Returns
// false when any failed, with the files this run made removed again.
bool openAllOutputs(Outputs& outputs, const SourceFiles& sources, ExportResult& result) {
  for (int f = 0; f < kOutputFileCount; ++f) {
    PlatformFile& file = outputs.inPlace[f];
    file = isReplaced(f) ? openOutputToReplace(kOutputFileNames[f])
                         : openOutputKeepingBytes(kOutputFileNames[f], outputs.nameTableCreated);
    // An output that is not there yet is simply made new.
    if (file.failed() && !(isReplaced(f) && file.failure() == FileFailure::kMissing)) {
      failWith(result, f, OutputProblem::kOpen, file);
    }
  }
  PlatformFile& nameTable = outputs.inPlace[kNameTableFile];
  if (!result.failed[kNameTableFile] && !lockOutputs(nameTable)) {
    fail(result, kNameTableFile, OutputProblem::kInUse);
  }
  refuseOtherNames(outputs, sources, result);
  if (!anyOutputFailed(result) && !fileSizeOf(nameTable, outputs.nameTableSize)) {
    failWith(result, kNameTableFile, OutputProblem::kOpen, nameTable);
  }
  // Only now, with the lock held, can a file under a replacement's name be
  // nothing but what a run cut short left there.
  for (int f = 0; f < kOutputFileCount && !anyOutputFailed(result); ++f) {
    if (!isReplaced(f)) continue;
    PlatformFile* const old = outputs.inPlace[f].failed() ? nullptr : &outputs.inPlace[f];
    outputs.replacement[f] = createReplacement(kOutputReplacementNames[f], old);
    if (outputs.replacement[f].failed()) {
      failWith(result, f, OutputProblem::kBesideBlocked, outputs.replacement[f]);
    }
  }
  if (!anyOutputFailed(result)) return true;
  for (int f = 0; f < kOutputFileCount; ++f) {
    // One that cannot be removed stays; the next run removes it.
    if (isReplaced(f) && !outputs.replacement[f].failed()) {
      closeFile(outputs.replacement[f]);
      removeCreatedOutput(kOutputReplacementNames[f]);
    }
  }
  if (outputs.nameTableCreated) removeNameTableWeMade(nameTable);
  closeFile(nameTable);
  result.nothingWritten = true;
  return false;
}

// Made before anything is put in place, so that no memory is wanted after.
std::vector<char> encodeNameSlots(const TendonTable& table) {
  std::vector<char> slots(table.size() * kNameSlotSize);
  for (std::size_t i = 0; i < table.size(); ++i) {
    encodeNameSlot(table[i].Name, slots.data() + i * kNameSlotSize);
  }
  return slots;
}

// Each of the two runs of name slots (format/name_table_layout.h) goes out in
// one write.
void writeNameSlots(PlatformFile& nameTable, const std::vector<char>& slots) {
  if (slots.empty()) return;
  writeAtOffset(nameTable, secondNameSlotOffset(1), slots.data(), slots.size());
  writeAtOffset(nameTable, firstNameSlotOffset(1), slots.data(), slots.size());
}

// What stands beside the outputs (the new files, or once they are in place
// the earlier ones), if anything.
void removeWhatStandsBeside() {
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (isReplaced(f)) removeCreatedOutput(kOutputReplacementNames[f]);
  }
}

// After a failed write: the new files go, and the name table is as it was.
void keepEarlierOutputs(Outputs& outputs, ExportResult& result) {
  removeWhatStandsBeside();
  PlatformFile& nameTable = outputs.inPlace[kNameTableFile];
  if (outputs.nameTableCreated) {
    removeNameTableWeMade(nameTable);
  } else {
    cutOutput(nameTable, outputs.nameTableSize);
    closeFile(nameTable);
  }
  result.earlierKept = true;
}

// Puts the new files in place. When one cannot be (a folder where only a
// file's owner may replace it), those moved are put back and false returned:
// every output as it was. Where an old file could not be kept to put back,
// the outputs left from the earlier conversion are failed instead.
bool putInPlace(Outputs& outputs, ExportResult& result) {
  enum class Moved { kNot, kOldKept, kIntoNothing, kOverOld };
  Moved moved[kOutputFileCount] = {};
  bool anyFailed = false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (!isReplaced(f)) continue;
    const bool hadOld = !outputs.inPlace[f].failed();
    // Closed first: Windows replaces no file that is open.
    outputs.inPlace[f] = PlatformFile();
    const Replacement replaced = replaceOutput(kOutputReplacementNames[f], kOutputFileNames[f]);
    if (!replaced.done) {
      result.faults[f] = {failureKindOf(causeOfSystemError(replaced.systemError)),
                          replaced.systemError};
      fail(result, f, OutputProblem::kReplace);
      anyFailed = true;
    } else {
      moved[f] = replaced.oldKept ? Moved::kOldKept
                 : hadOld         ? Moved::kOverOld
                                  : Moved::kIntoNothing;
    }
  }
  bool back[kOutputFileCount] = {};
  bool allBack = true;
  for (int f = 0; f < kOutputFileCount && anyFailed; ++f) {
    // The same exchange puts the old file back; a file that went where
    // nothing stood goes back to its name beside it.
    if (moved[f] == Moved::kOldKept) {
      back[f] = replaceOutput(kOutputReplacementNames[f], kOutputFileNames[f]).done;
    } else if (moved[f] == Moved::kIntoNothing) {
      back[f] = replaceOutput(kOutputFileNames[f], kOutputReplacementNames[f]).done;
    }
    allBack = allBack && (moved[f] == Moved::kNot || back[f]);
  }
  if (anyFailed && allBack) return false;
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (back[f]) fail(result, f, OutputProblem::kReplace);
  }
  return true;
}

}  // namespace

bool anyOutputFailed(const ExportResult& result) {
  for (bool failed : result.failed) {
    if (failed) return true;
  }
  return false;
}

namespace {

// Writes the data files and the script beside those in place and grows the
// name table in place; false, with each failed output in `result`, when a
// write, a growth or a close failed.
bool writeBeside(const TendonTable& table, unsigned blockWriters, Outputs& outputs,
                 ExportResult& result) {
  PlatformFile& attributeData = outputs.replacement[kAttributeDataFile];
  PlatformFile& data = outputs.replacement[kTendonDataFile];
  ScriptWriter script;
  script.file = std::move(outputs.replacement[kScriptFile]);

  const unsigned writers = blockWriters != 0 ? blockWriters : blockWritersFor(table.size());
  writeTendonBlocks(table, writers, attributeData, data);
  for (const TendonRecord& record : table) writeScriptLine(script, record);
  writeTendonCount(attributeData, table.size());
  writeTendonCount(data, table.size());
  flushScriptLines(script);
  // Grown before anything is put in place, so its names, written last, need
  // no more room; a failed growth is undone with the rest without failing
  // the handle that undoes it.
  PlatformFile growing = PlatformFile::borrow(outputs.inPlace[kNameTableFile]);
  growOutput(growing, nameTableSizeFor(table.size()));
  PlatformFile* const written[kOutputFileCount] = {&attributeData, &data, &growing, &script.file};
  for (int f = 0; f < kOutputFileCount; ++f) {
    // A write that the system deferred and then lost shows at the close.
    if (isReplaced(f)) closeFile(*written[f]);
    if (written[f]->failed()) failWith(result, f, OutputProblem::kWrite, *written[f]);
  }
  return !anyOutputFailed(result);
}

// Memory ran out while the outputs were written: every one failed, none put
// in place.
void failForMemory(Outputs& outputs, ExportResult& result) {
  // Closed first: Windows removes no file that is open.
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (isReplaced(f)) outputs.replacement[f] = PlatformFile();
  }
  for (int f = 0; f < kOutputFileCount; ++f) {
    result.faults[f] = {FileFailure::kOutOfMemory, 0};
    fail(result, f, OutputProblem::kOutOfMemory);
  }
  keepEarlierOutputs(outputs, result);
}

}  // namespace

ExportResult exportTendons(const TendonTable& table, const SourceFiles& sources,
                           unsigned blockWriters) {
  ExportResult result;
  Outputs outputs;
  holdForTest("open");
  if (!openAllOutputs(outputs, sources, result)) return result;
  bool written = false;
  std::vector<char> names;
  try {
    holdForTest("write");
    written = writeBeside(table, blockWriters, outputs, result);
    if (written) names = encodeNameSlots(table);
  } catch (const std::bad_alloc&) {
    failForMemory(outputs, result);
    return result;
  }
  if (!written) {
    keepEarlierOutputs(outputs, result);
    return result;
  }

  holdForTest("replace");
  if (!putInPlace(outputs, result)) {
    keepEarlierOutputs(outputs, result);
    return result;
  }
  PlatformFile& nameTable = outputs.inPlace[kNameTableFile];
  writeNameSlots(nameTable, names);
  // After the names, which should follow the data files soon; removing may
  // take a while. Still under the lock.
  removeWhatStandsBeside();
  closeFile(nameTable);
  if (nameTable.failed()) {
    failWith(result, kNameTableFile, OutputProblem::kWrite, nameTable);
  }
  return result;
}
