// Arbitrary bytes as a source, read by the fast reader and by the plain
// reference reader (tests/reference_reader.h): the tables must agree field
// by field, doubles bit for bit, and each line's verdict must be the
// reference's. The fast reader reads each input whole from memory, and once
// more in a shape the input chooses:
// - fed in pieces of sizes taken from the input;
// - as separate pieces of whole lines, merged in order;
// - as a file (platform/file_io_memory.cc) in blocks of 1, 7, 64, 4096 bytes
//   or the product's 64 KiB, by one reader;
// - as a file read in pieces on threads, as a large source is, the size
//   past which a source is cut made small enough that any input is.
// Replaying kept inputs (tests/CMakeLists.txt sets TENDON_FUZZ_EVERY_SHAPE)
// reads every input in every shape. Each token is also read as a decimal
// by the fast parser and by strtod, which must agree.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/memory_files.h"
#include "reader/decimal_parse.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"
#include "reader/token_scan.h"
#include "tests/reference_reader.h"
#include "tests/source_pieces_support.h"

namespace {

const char kSourceName[] = "model.dbs";

void check(bool condition, const char* what, const std::string& detail) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
    std::abort();
  }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The ways of reading a source besides reading it whole from memory.
enum class Shape { kFedInPieces, kMergedPieces, kFile, kFileInPieces };
constexpr int kShapes = 4;

struct Reading {
  TendonTable table;
  SourceLineReport lines;
  std::string how;
};

Reading readInShape(const std::string& source, Shape shape, std::uint64_t random) {
  const auto next = [&random] {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    return random >> 33;
  };
  Reading reading;
  switch (shape) {
    case Shape::kFedInPieces: {
      reading.how = "fed in pieces";
      // Fed in other pieces again when the report is read again.
      readWholeSource(
          [&](SourceReaderState& reader) {
            for (std::size_t at = 0; at < source.size();) {
              const std::size_t piece = std::min<std::size_t>(1 + next() % 97, source.size() - at);
              reader.feed(source.data() + at, piece);
              at += piece;
            }
            return true;
          },
          reading.table, &reading.lines);
      return reading;
    }
    case Shape::kMergedPieces: {
      reading.how = "read as merged pieces";
      std::vector<std::size_t> cuts;
      for (int p = 0; p < 4 && !source.empty(); ++p) cuts.push_back(next() % source.size());
      std::sort(cuts.begin(), cuts.end());
      reading.table = readTendonTableInPieces(source, cuts, &reading.lines);
      return reading;
    }
    case Shape::kFile:
    case Shape::kFileInPieces: {
      const std::size_t blockSizes[] = {kSourceReadBlock, 1, 7, 64, 4096};
      const std::size_t blockSize = blockSizes[next() % 5];
      const bool inPieces = shape == Shape::kFileInPieces;
      const unsigned threads = inPieces ? 2 + static_cast<unsigned>(next() % 3) : 1;
      // Small enough that this input is cut into pieces.
      const std::uint64_t smallestInPieces = inPieces ? 2 : kSmallestSourceInPieces;
      reading.how = std::string(inPieces ? "read as a file in pieces on " +
                                               std::to_string(threads) + " threads"
                                         : "read as a file") +
                    " in blocks of " + std::to_string(blockSize);
      resetMemoryFiles();
      putMemoryFile(kSourceName, source);
      const bool read = readSourceTable(kSourceName, reading.table, reading.lines, blockSize,
                                        threads, smallestInPieces);
      check(read, "a source in memory is read", reading.how);
      resetMemoryFiles();
      return reading;
    }
  }
  return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const TendonTable reference = referenceReadTendons(source);
  const SourceLineReport referenceLines = referenceLineReport(source, reference);

  SourceLineReport lines;
  const std::string whole = tableDifference(readTendonTableFromText(source, &lines), reference);
  check(whole.empty(), "the source read whole reads as the reference", whole);
  const std::string told = lineVerdictDifference(lines, referenceLines);
  check(told.empty(), "the source read whole tells its lines as the reference", told);

  static const bool everyShape = std::getenv("TENDON_FUZZ_EVERY_SHAPE") != nullptr;
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  for (int shape = 0; shape < kShapes; ++shape) {
    if (!everyShape && shape != static_cast<int>(hash % kShapes)) continue;
    const Reading reading = readInShape(source, static_cast<Shape>(shape), hash >> 8);
    const std::string table = tableDifference(reading.table, reference);
    check(table.empty(), ("the source " + reading.how + " reads as the reference").c_str(), table);
    // However it is cut, a source tells its lines as when read whole.
    const std::string same = lineReportDifference(reading.lines, lines);
    check(same.empty(), ("the source " + reading.how + " tells its lines as read whole").c_str(),
          same);
  }

  std::size_t at = 0;
  for (int tokens = 0; tokens < 256; ++tokens) {
    const std::string_view token = nextToken(source, at);
    if (token.empty()) break;
    const std::string text(token);
    check(sameBits(parseDecimalDouble(token), referenceDecimal(text)),
          "a token reads as the same decimal as strtod gives", text);
  }
  return 0;
}
