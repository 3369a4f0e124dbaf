#include "writer/tendon_block.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>

#include "format/slot_coding.h"
#include "format/tendon_block_coding.h"

namespace {

// Reused from tendon to tendon, one per data file so neither file's bytes
// pass through the other's. "prestress.dat"'s holds the blocks of one write,
// each at its distance from the first's start, and grows only as far as they
// reach (short tendons never touch a whole block's memory); the room for a
// whole gathering is taken once, when a second block joins.
struct BlockBuffers {
  std::vector<char> data;
  std::vector<char> attributeData = std::vector<char>(kAttributesEnd);
};

// Writes the blocks of tendons [first, last) of `table`, in order.
void writeTendonRun(const TendonTable& table, std::size_t first, std::size_t last,
                    PlatformFile& attributeData, PlatformFile& data) {
  BlockBuffers buffers;
  for (std::size_t next = first; next < last;) {
    const std::uint64_t base = tendonBlockOffset(static_cast<int>(next) + 1);
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t i = next;
    for (; i < last; ++i) {
      const int n = static_cast<int>(i) + 1;
      const std::size_t at = static_cast<std::size_t>(tendonBlockOffset(n) - base);
      const BlockExtent reach = tendonDataExtent(writtenPointCount(table[i].pointCount));
      const bool apart = at + reach.begin - end >= kMostGapWritten;
      if (i > next && (apart || at + reach.end > kMostGatheredBytes)) break;
      encodeTendonAttributes(table[i], buffers.attributeData.data());
      writeAtOffset(attributeData, tendonBlockOffset(n) + kAttributeDataExtent.begin,
                    buffers.attributeData.data() + kAttributeDataExtent.begin,
                    kAttributeDataExtent.end - kAttributeDataExtent.begin);
      if (buffers.data.size() < at + reach.end) {
        if (i > next) buffers.data.reserve(kMostGatheredBytes);
        buffers.data.resize(at + reach.end);
      }
      // The gap may hold bytes of blocks gathered before; an extent never
      // does: all its slots are encoded, and the bytes between them, at the
      // same place in every block, are never written.
      if (i > next) {
        std::fill(buffers.data.begin() + end, buffers.data.begin() + at + reach.begin, 0);
      }
      const BlockExtent extent = encodeTendonBlock(table[i], n, buffers.data.data() + at);
      if (i == next) begin = extent.begin;
      end = at + extent.end;
    }
    writeAtOffset(data, base + begin, buffers.data.data() + begin, end - begin);
    next = i;
  }
}

}  // namespace

void writeTendonCount(PlatformFile& file, std::size_t count) {
  char bytes[kSlotSize];
  // The slot coding takes a double, hence the cast.
  encodeSlot(bytes, static_cast<double>(count));
  writeAtOffset(file, kTendonCountOffset, bytes, kSlotSize);
}

unsigned blockWritersFor(std::size_t tendons) {
  const std::size_t runs = tendons / kLeastTendonsPerBlockWriter;
  if (runs < 2) return 1;
  // The cores are asked for only when of use: the system answers from a file.
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({runs, cores, kMostBlockWriters}));
}

void writeTendonBlocks(const TendonTable& table, unsigned writers, PlatformFile& attributeData,
                       PlatformFile& data) {
  const std::size_t runs = std::max<std::size_t>(1, std::min<std::size_t>(writers, table.size()));
  if (runs == 1) {
    writeTendonRun(table, 0, table.size(), attributeData, data);
    return;
  }
  // Each run writes through handles of its own, so its failures stay its own
  // until every thread has ended.
  struct Run {
    PlatformFile attributeData;
    PlatformFile data;
    std::exception_ptr failure;
  };
  std::vector<Run> written(runs);
  const auto writeRun = [&](std::size_t r) {
    Run& run = written[r];
    run.attributeData = PlatformFile::borrow(attributeData);
    run.data = PlatformFile::borrow(data);
    try {
      writeTendonRun(table, table.size() * r / runs, table.size() * (r + 1) / runs,
                     run.attributeData, run.data);
    } catch (...) {
      // Exhausted memory, raised again here once every thread has ended.
      run.failure = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(runs - 1);
  for (std::size_t r = 1; r < runs; ++r) {
    try {
      threads.emplace_back(writeRun, r);
    } catch (const std::system_error&) {
      writeRun(r);
    }
  }
  writeRun(0);
  for (std::thread& thread : threads) thread.join();
  for (const Run& run : written) {
    if (run.failure) std::rethrow_exception(run.failure);
    attributeData.takeFailureOf(run.attributeData);
    data.takeFailureOf(run.data);
  }
}
