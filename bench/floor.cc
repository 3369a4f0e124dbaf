// The physical limit for one conversion on this machine: only what any
// conversion must do. It reads the source once, touching every byte (a
// count of line feeds), then opens the four outputs as a conversion must
// (the name table made where missing and locked, the others written as new
// files beside those in place and put in their places once written) and
// writes them with the sizes and written ranges that the conversion of that
// workload gives, without parsing anything.
//   floor [--parallel] FOLDER      (FOLDER holds model.dbs and shape.txt)
// On one thread it reads the source in the reader's blocks and writes the
// tendon blocks in order. With --parallel, the same work shared over every
// core: the source read in one slice a thread, at offsets, and the tendon
// blocks of both data files written in one run of whole tendons a thread;
// the files opened and closed on one thread, and one thread for a source
// below kLeastParallelSource or fewer than kLeastParallelTendons tendons.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "format/output_files.h"
#include "format/tendon_data_layout.h"
#include "platform/file_io.h"
#include "platform/folder.h"
#include "writer/tendon_block.h"

namespace {

// The fastest block measured here: the kernel copies into 64 KiB blocks
// several times faster than into 128 KiB ones (100 MB: 11 ms against 44-70
// ms), and the floor is the fastest reading there is.
constexpr std::size_t kReadBlock = 64 << 10;

// Below these, threads cost more than they could save.
constexpr std::uint64_t kLeastParallelSource = 1 << 20;
constexpr int kLeastParallelTendons = 64;

std::size_t countLineFeeds(const char* at, std::size_t size) {
  std::size_t lineFeeds = 0;
  const char* const end = at + size;
  while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
    ++lineFeeds;
    ++at;
  }
  return lineFeeds;
}

// Runs `work(t)` for t in [0, threads): t = 0 on this thread, the others on
// threads of their own.
template <typename Work>
void onThreads(unsigned threads, Work&& work) {
  std::vector<std::thread> running;
  for (unsigned t = 1; t < threads; ++t) running.emplace_back(work, t);
  work(0u);
  for (std::thread& thread : running) thread.join();
}

// The source's line feeds, read in the reader's blocks on one thread, or on
// `threads` threads, one slice of the file each.
std::size_t readSource(PlatformFile& source, unsigned threads, bool& failed) {
  std::uint64_t size = 0;
  if (threads <= 1 || !fileSizeOf(source, size) || size < kLeastParallelSource) {
    std::vector<char> block(kReadBlock);
    std::size_t lineFeeds = 0;
    failed = !readInBlocks(source, block.data(), block.size(), [&](const char* at, std::size_t n) {
      lineFeeds += countLineFeeds(at, n);
    });
    return lineFeeds;
  }
  std::atomic<std::size_t> lineFeeds{0};
  std::atomic<bool> anyFailed{false};
  onThreads(threads, [&](unsigned t) {
    PlatformFile own = PlatformFile::borrow(source);
    std::vector<char> block(kReadBlock);
    std::size_t here = 0;
    if (!readRangeInBlocks(own, size * t / threads, size * (t + 1) / threads, block.data(),
                           block.size(),
                           [&](const char* at, std::size_t n) { here += countLineFeeds(at, n); })) {
      anyFailed = true;
    }
    lineFeeds += here;
  });
  failed = anyFailed;
  return lineFeeds;
}

// The ranges of the tendon blocks that the converter writes into both data
// files, tendons [first, last], in order: each block's attribute extent in
// "prestress2.dat", and in "prestress.dat" the blocks' extents gathered as
// the converter gathers them (writer/tendon_block.h).
void writeTendonBlocks(PlatformFile& attributeData, PlatformFile& data, int first, int last,
                       int points, const std::vector<char>& bytes) {
  const BlockExtent attributeExtent = kAttributeDataExtent;
  const BlockExtent extent = tendonDataExtent(points);
  const bool gathered = kTendonBlockSize - extent.end + extent.begin < kMostGapWritten;
  const int perWrite = gathered ? static_cast<int>(kMostGatheredBytes / kTendonBlockSize) : 1;
  for (int n = first; n <= last; n += perWrite) {
    const int end = std::min(last, n + perWrite - 1);
    for (int m = n; m <= end; ++m) {
      writeAtOffset(attributeData, tendonBlockOffset(m) + attributeExtent.begin, bytes.data(),
                    attributeExtent.end - attributeExtent.begin);
    }
    writeAtOffset(data, tendonBlockOffset(n) + extent.begin, bytes.data(),
                  tendonBlockOffset(end) + extent.end - tendonBlockOffset(n) - extent.begin);
  }
}

// What the generator wrote of the workload's conversion.
struct Shape {
  int tendons = 0;
  int points = 0;
  std::size_t scriptBytes = 0;
};

// The four outputs, opened as a conversion must: the files in place checked
// and the name table locked, the data files and the script made beside
// them. `outputs` holds what is written; `inPlace` the files it replaces.
struct Outputs {
  PlatformFile inPlace[kOutputFileCount];
  PlatformFile outputs[kOutputFileCount];
};

void openOutputs(Outputs& opened) {
  for (int f = 0; f < kOutputFileCount; ++f) {
    bool created = false;
    if (kOutputReplacementNames[f] == nullptr) {
      opened.inPlace[f] = openOutputKeepingBytes(kOutputFileNames[f], created);
      lockOutputs(opened.inPlace[f]);
      opened.outputs[f] = std::move(opened.inPlace[f]);
    } else {
      opened.inPlace[f] = openOutputToReplace(kOutputFileNames[f]);
      identityOf(opened.inPlace[f]);
      opened.outputs[f] = createReplacement(
          kOutputReplacementNames[f], opened.inPlace[f].failed() ? nullptr : &opened.inPlace[f]);
    }
  }
}

// The tendon blocks of both data files, on one thread, or on one thread for
// each run of whole tendons; false when a write failed.
bool writeAllTendonBlocks(PlatformFile& attributeData, PlatformFile& data, const Shape& shape,
                          unsigned cores, const std::vector<char>& bytes) {
  const unsigned writers = shape.tendons < kLeastParallelTendons
                               ? 1
                               : std::min<unsigned>(cores, static_cast<unsigned>(shape.tendons));
  std::atomic<bool> writeFailed{false};
  onThreads(writers, [&](unsigned t) {
    PlatformFile ownAttributes = PlatformFile::borrow(attributeData);
    PlatformFile own = PlatformFile::borrow(data);
    const int first = static_cast<int>(shape.tendons * static_cast<std::int64_t>(t) / writers) + 1;
    const int last = static_cast<int>(shape.tendons * static_cast<std::int64_t>(t + 1) / writers);
    writeTendonBlocks(ownAttributes, own, first, last, shape.points, bytes);
    if (ownAttributes.failed() || own.failed()) writeFailed = true;
  });
  return !writeFailed;
}

// Closes the files written beside those in place and puts them in their
// places; false when a close or a replacement failed.
bool putInPlace(Outputs& opened) {
  bool done = true;
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (kOutputReplacementNames[f] == nullptr) continue;
    closeFile(opened.outputs[f]);
    opened.inPlace[f] = PlatformFile();
    const Replacement replaced = replaceOutput(kOutputReplacementNames[f], kOutputFileNames[f]);
    done = done && !opened.outputs[f].failed() && replaced.done;
    if (replaced.oldKept) removeCreatedOutput(kOutputReplacementNames[f]);
  }
  return done;
}

// Writes the outputs of the workload's conversion; false when anything
// failed.
bool writeOutputs(const Shape& shape, unsigned cores) {
  Outputs opened;
  openOutputs(opened);
  PlatformFile& attributeData = opened.outputs[kAttributeDataFile];
  PlatformFile& data = opened.outputs[kTendonDataFile];
  PlatformFile& names = opened.outputs[kNameTableFile];
  PlatformFile& script = opened.outputs[kScriptFile];

  const std::vector<char> bytes(kMostGatheredBytes, 1);
  bool done = writeAllTendonBlocks(attributeData, data, shape, cores, bytes);
  writeAtOffset(attributeData, kTendonCountOffset, bytes.data(), kSlotSize);
  writeAtOffset(data, kTendonCountOffset, bytes.data(), kSlotSize);
  const std::vector<char> lines(shape.scriptBytes, 's');
  writeAtOffset(script, 0, lines.data(), lines.size());
  growOutput(names, nameTableSizeFor(static_cast<std::size_t>(shape.tendons)));
  done = putInPlace(opened) && done;
  const std::vector<char> slots(kNameSlotSize * static_cast<std::size_t>(shape.tendons), 'n');
  writeAtOffset(names, secondNameSlotOffset(1), slots.data(), slots.size());
  writeAtOffset(names, firstNameSlotOffset(1), slots.data(), slots.size());
  closeFile(names);
  return done && !names.failed();
}

}  // namespace

int main(int argc, char** argv) {
  const bool parallel = argc == 3 && std::string(argv[1]) == "--parallel";
  if (argc != 2 && !parallel) {
    std::cerr << "usage: floor [--parallel] FOLDER\n";
    return 2;
  }
  const std::string folder = argv[argc - 1];
  Shape shape;
  std::ifstream shapeFile(folder + "/shape.txt");
  if (!(shapeFile >> shape.tendons >> shape.points >> shape.scriptBytes)) {
    std::cerr << "no shape.txt in " << folder << "\n";
    return 1;
  }
  const unsigned cores = parallel ? std::max(1u, std::thread::hardware_concurrency()) : 1;

  // The outputs are opened by their bare names, as the converter opens
  // them, in the folder.
  if (!changeWorkingDirectory(folder)) {
    std::cerr << "cannot enter " << folder << "\n";
    return 1;
  }
  PlatformFile source = openForReading("model.dbs");
  bool failed = source.failed();
  bool readFailed = false;
  const std::size_t lineFeeds = readSource(source, cores, readFailed);
  closeFile(source);
  // As a conversion must: the files in place checked and the name table
  // locked, the data files and the script written beside them, the name
  // table grown, then the new files put in place and the names written.
  failed = !writeOutputs(shape, cores) || failed || readFailed;
  std::printf("%zu\n", lineFeeds);
  return failed ? 1 : 0;
}
