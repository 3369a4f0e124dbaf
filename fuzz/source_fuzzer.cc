// Arbitrary bytes as a source project file, through the reader and the
// export into files held in memory (platform/file_io_memory.cc), checked
// after each run against the bytes that tests/expected_outputs builds from
// the formats' formulas, independently of the writer:
// - every output that is not reported holds exactly its expected bytes;
// - a failure planned for one output (its n-th open, write or close, or the
//   creation of a missing "TextRec.dat") is reported for that file alone,
//   and every other file is still written in full;
// - the source is read in blocks of a size taken from the input, so that
//   lines cross blocks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/conversion.h"
#include "format/output_files.h"
#include "platform/memory_files.h"
#include "reader/source_reader.h"
#include "tests/expected_outputs.h"

namespace {

constexpr std::size_t kNameTableSize = 200000;
const char kSourceName[] = "project/model.dbs";

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

std::string nameTablePattern() {
  std::string bytes(kNameTableSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

bool holds(const std::string& name, const ExpectedBytes& expected) {
  const SparseBytes* written = memoryFileBytes(name);
  return written != nullptr && written->sameBytes(expected.sparse());
}

// What the input's bytes choose besides the source itself.
struct RunPlan {
  bool nameTableExists = true;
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
  plan.nameTableExists = hash % 2 == 0;
  const std::size_t blockSizes[] = {kSourceReadBlock, 1, 7, 64, 4096};
  plan.blockSize = blockSizes[(hash >> 1) % 5];
  plan.fails = (hash >> 4) % 3 != 0;
  plan.file = static_cast<int>((hash >> 6) % kOutputFileCount);
  plan.operation = static_cast<MemoryOperation>((hash >> 8) % 4);
  plan.nth = 1 + static_cast<int>((hash >> 10) % 3);
  // A missing name table fails its first open by nature and is then made:
  // a planned failure of that open would be no failure at all.
  if (plan.file == kNameTableFile && !plan.nameTableExists &&
      plan.operation == MemoryOperation::kOpen && plan.nth == 1) {
    plan.nth = 2;
  }
  return plan;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string pattern = nameTablePattern();
  const std::string source(reinterpret_cast<const char*>(data), size);
  const RunPlan plan = planFor(data, size);
  resetMemoryFiles();
  putMemoryFile(kSourceName, source);
  if (plan.nameTableExists) putMemoryFile(kOutputFileNames[kNameTableFile], pattern);
  if (plan.fails) failMemoryOperation(kOutputFileNames[plan.file], plan.operation, plan.nth);

  const ConversionResult result = readSourceTendons(kSourceName, plan.blockSize);
  check(result.sourceRead, "a readable source is read");
  // The table the export must have written (the reference fuzzer judges
  // the reader itself).
  const TendonTable table = readTendonTableFromText(source);
  const bool failed = memoryFailureHappened();
  for (int f = 0; f < kOutputFileCount; ++f) {
    check(result.exported.failed[f] == (failed && f == plan.file),
          "exactly the file whose failure was planned is reported");
  }

  check(table.size() <= 999, "at most 999 tendons");
  const std::string before = plan.nameTableExists ? pattern : std::string();
  const ExpectedBytes expected[kOutputFileCount] = {
      expectedTendonDataBytes(table, false), expectedTendonDataBytes(table, true),
      expectedNameTableBytes(table, before), ExpectedBytes()};
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (result.exported.failed[f]) continue;
    const std::string name = kOutputFileNames[f];
    if (f == kScriptFile) {
      check(memoryFileRange(name, 0, static_cast<std::size_t>(memoryFileSize(name))) ==
                expectedScriptFile(table),
            "the script holds one line per tendon");
    } else {
      check(holds(name, expected[f]), "an output that is not reported holds its expected bytes");
    }
  }
  if (failed && plan.file == kNameTableFile && plan.operation == MemoryOperation::kCreate) {
    check(!memoryFileExists(kOutputFileNames[kNameTableFile]),
          "a name table that could not be made does not exist");
  }
  // Nothing of this run outlives it, so libFuzzer's leak check has nothing
  // to look into.
  resetMemoryFiles();
  return 0;
}
