#include "reader/source_file.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "platform/process.h"
#include "reader/source_pieces.h"
#include "reader/source_reader.h"

bool readSourceTable(const std::string& path, TendonTable& table, SourceLineReport& lines,
                     std::size_t blockSize, unsigned mostThreads, std::uint64_t smallestInPieces) {
  PlatformFile file = openForReading(path);
  return !file.failed() &&
         readSourceTable(file, table, lines, blockSize, mostThreads, smallestInPieces);
}

bool readSourceTable(PlatformFile& file, TendonTable& table, SourceLineReport& lines,
                     std::size_t blockSize, unsigned mostThreads, std::uint64_t smallestInPieces) {
  if (file.failed()) return false;
  // A piece holds only its own tendons, so pieces cost little memory, and
  // two pieces a thread even out threads that run slower than others.
  constexpr unsigned kPiecesPerThread = 2;
  std::uint64_t size = 0;
  // The cores are asked for only when the size could use them: the system
  // answers from a file of its own, a cost a small source need not pay.
  const bool large = fileSizeOf(file, size) && size >= smallestInPieces;
  const unsigned threadsHere =
      large ? std::min(std::thread::hardware_concurrency(), mostThreads) : 1;
  if (large && threadsHere >= 2) {
    // A thread for each half of the threshold, so that each has a piece
    // worth its start.
    const std::size_t threads = std::min<std::uint64_t>(
        threadsHere, size / std::max<std::uint64_t>(smallestInPieces / 2, 1));
    // The points a thread keeps take about a quarter of the bytes it reads
    // (24 bytes a point, from three lines of some 34 bytes); room for twice
    // that, since a heap that outgrows its room grows a tendon at a time,
    // each step holding up every thread's page faults (on the largest
    // project 40 to 250 steps with room for a quarter, none with a half),
    // and room never touched costs no memory.
    reserveHeapForThreads(size / threads / 2);
    // A quarter of the block per piece, so that the threads together hold
    // no more read buffers than a few single readers: every byte a thread
    // touches stays with the process until it ends, and the largest
    // projects' points take most of its memory already.
    bool tooManyPoints = false;
    if (readSourceTableInPieces(file, size, threads * kPiecesPerThread, threads,
                                std::max<std::size_t>(blockSize / 4, 1), table, lines,
                                &tooManyPoints)) {
      return true;
    }
    if (!tooManyPoints) return false;
  }
  // Left uninitialised: a small file touches only the pages it fills.
  const std::unique_ptr<char[]> block(new char[blockSize]);
  const auto feed = [&](SourceReaderState& into) {
    return readRangeInBlocks(file, 0, UINT64_MAX, block.get(), blockSize,
                             [&](const char* data, std::size_t size) { into.feed(data, size); });
  };
  return readWholeSource(feed, table, &lines);
}

NoTendonReason explainNoTendon(PlatformFile& file, std::int64_t tendonLines) {
  constexpr std::size_t kLookedAt = 64 << 10;
  std::string start(kLookedAt, '\0');
  const std::ptrdiff_t got = readAtOffset(file, 0, &start[0], start.size());
  start.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return noTendonReasonOf(start, tendonLines);
}
