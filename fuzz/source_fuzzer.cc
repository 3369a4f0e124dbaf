// Arbitrary bytes as a source, through the reader and the export into files
// held in memory (platform/file_io_memory.cc), checked against the bytes
// tests/expected_outputs builds from the formats' formulas, independently
// of the writer. Before the run each output is missing, empty or of older
// bytes; the source is read in blocks of a size the input chooses, so that
// lines cross blocks. After the run:
// - every output that is not reported holds exactly its expected bytes;
// - a failure planned for one output is reported for that file alone: at an
//   open (or the making of a missing output or of the file written beside
//   it), nothing is written and every output is as it was, a missing one
//   still missing; at a write or close before the new files are put in
//   place (a data file, the script, the name table's growth), every output
//   is as it was too; at a later write or close of the name table, every
//   other file is written in full; no file written beside an output is left;
// - a source that gives no tendon is not exported: every output is as it
//   was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/conversion.h"
#include "format/name_table_layout.h"
#include "format/output_files.h"
#include "platform/memory_files.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"
#include "tests/expected_outputs.h"
#include "tests/reference_reader.h"

namespace {

constexpr std::size_t kNameTableSize = 200000;
// More than a tendon block, so that an older data file left uncut shows.
constexpr std::size_t kOlderOutputSize = 90000;
const char kSourceName[] = "project/model.dbs";

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

std::string bytePattern(std::size_t size, int step, int start) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * step + start);
  return bytes;
}

bool holds(const std::string& name, const ExpectedBytes& expected) {
  const SparseBytes* written = memoryFileBytes(name);
  return written != nullptr && written->sameBytes(expected.sparse());
}

// What stands in an output's place before the run.
enum class Before { kNothing, kEmptyFile, kOlderBytes };

// What the input's bytes choose besides the source itself.
struct RunPlan {
  Before before[kOutputFileCount] = {};
  std::size_t blockSize = kSourceReadBlock;
  bool fails = false;
  int file = 0;
  MemoryOperation operation = MemoryOperation::kOpen;
  int nth = 1;
};

RunPlan planFor(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  RunPlan plan;
  for (int f = 0; f < kOutputFileCount; ++f) {
    plan.before[f] = static_cast<Before>((hash >> (16 + 2 * f)) % 3);
  }
  const std::size_t blockSizes[] = {kSourceReadBlock, 1, 7, 64, 4096};
  plan.blockSize = blockSizes[(hash >> 1) % 5];
  plan.fails = (hash >> 4) % 3 != 0;
  plan.file = static_cast<int>((hash >> 6) % kOutputFileCount);
  plan.operation = static_cast<MemoryOperation>((hash >> 8) % 4);
  // Each output is opened and closed once; only writes come several times.
  if (plan.operation == MemoryOperation::kWrite) plan.nth = 1 + static_cast<int>((hash >> 10) % 3);
  return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string nameTableBytes = bytePattern(kNameTableSize, 7, 3);
  static const std::string olderBytes = bytePattern(kOlderOutputSize, 13, 5);
  const std::string source(reinterpret_cast<const char*>(data), size);
  const RunPlan plan = planFor(data, size);
  resetMemoryFiles();
  putMemoryFile(kSourceName, source);
  OutputBefore before[kOutputFileCount];
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (plan.before[f] == Before::kNothing) continue;
    before[f].exists = true;
    if (plan.before[f] == Before::kOlderBytes) {
      before[f].bytes = f == kNameTableFile ? nameTableBytes : olderBytes;
    }
    putMemoryFile(kOutputFileNames[f], before[f].bytes);
  }
  // The data files and the script are written, closed and made under the
  // names beside them; only their opens come under their own names.
  const bool besideIt =
      kOutputReplacementNames[plan.file] != nullptr && plan.operation != MemoryOperation::kOpen;
  if (plan.fails) {
    failMemoryOperation(besideIt ? kOutputReplacementNames[plan.file] : kOutputFileNames[plan.file],
                        plan.operation, plan.nth);
  }

  // The table the export must have written, as the conversion read it; the
  // reference fuzzer judges the reader in one shape an input, so these
  // blocks are held to the whole.
  TendonTable table;
  const ConversionResult result = convertSourceFile(kSourceName, plan.blockSize, &table);
  check(result.sourceRead, "a readable source is read");
  check(tableDifference(table, readTendonTableFromText(source)).empty(),
        "the source read in blocks reads as the source read whole");
  check(table.size() <= 999, "at most 999 tendons");
  check(result.noTendon == table.empty(), "nothing is exported exactly when no tendon is given");
  const bool failed = memoryFailureHappened();
  const bool refusedAtOpen = failed && (plan.operation == MemoryOperation::kOpen ||
                                        plan.operation == MemoryOperation::kCreate);
  check(result.exported.nothingWritten == refusedAtOpen,
        "nothing is written exactly when an output could not be opened");
  for (int f = 0; f < kOutputFileCount; ++f) {
    check(result.exported.failed[f] == (failed && f == plan.file),
          "exactly the file whose failure was planned is reported");
  }
  // The name table's first write is its growth when it must grow.
  const bool grows = before[kNameTableFile].bytes.size() < nameTableSizeFor(table.size());
  const bool beforeInPlace =
      besideIt || (plan.file == kNameTableFile && plan.operation == MemoryOperation::kWrite &&
                   grows && plan.nth == 1);
  check(result.exported.earlierKept == (failed && !refusedAtOpen && beforeInPlace),
        "the earlier outputs are kept exactly when a write fails before any is put in place");
  for (const char* beside : kOutputReplacementNames) {
    check(beside == nullptr || !memoryFileExists(beside),
          "no file written beside an output is left");
  }

  const bool leftAsItWas =
      result.noTendon || result.exported.nothingWritten || result.exported.earlierKept;
  for (int f = 0; f < kOutputFileCount; ++f) {
    // A file whose write or close failed may hold anything.
    if (result.exported.failed[f] && !leftAsItWas) continue;
    const std::string name = kOutputFileNames[f];
    const std::optional<ExpectedBytes> expected =
        expectedOutputAfterExport(f, table, before[f], leftAsItWas);
    if (expected) {
      check(holds(name, *expected),
            leftAsItWas ? "an output keeps its bytes when nothing is written"
                        : "an output that is not reported holds its expected bytes");
    } else {
      check(!memoryFileExists(name), "an output that did not exist is not left behind");
    }
  }
  // Nothing of this run outlives it, for libFuzzer's leak check.
  resetMemoryFiles();
  return 0;
}
