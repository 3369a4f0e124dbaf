// The physical limit for one conversion on this machine: only what any
// conversion must do. It reads the source once in the reader's blocks,
// touching every byte (a count of line feeds), then opens the four outputs
// as a conversion must (the name table made where missing and locked, the
// others written as new files beside those in place and put in their
// places once written) and writes them with the sizes and written ranges
// that the conversion of that workload gives, without parsing anything.
//   floor FOLDER      (FOLDER holds model.dbs and shape.txt)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "format/output_files.h"
#include "format/tendon_data_layout.h"
#include "platform/file_io.h"
#include "platform/folder.h"

namespace {

// The fastest block measured here: the kernel copies into 64 KiB blocks
// several times faster than into 128 KiB ones (100 MB: 11 ms against 44-70
// ms), and the floor is the fastest reading there is.
constexpr std::size_t kReadBlock = 64 << 10;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: floor FOLDER\n";
    return 2;
  }
  const std::string folder = argv[1];
  int tendons = 0;
  int points = 0;
  std::size_t scriptBytes = 0;
  std::ifstream shape(folder + "/shape.txt");
  if (!(shape >> tendons >> points >> scriptBytes)) {
    std::cerr << "no shape.txt in " << folder << "\n";
    return 1;
  }

  // The outputs are opened by their bare names, as the converter opens
  // them, in the folder.
  if (!changeWorkingDirectory(folder)) {
    std::cerr << "cannot enter " << folder << "\n";
    return 1;
  }
  PlatformFile source = openForReading("model.dbs");
  std::vector<char> block(kReadBlock);
  std::size_t lineFeeds = 0;
  readInBlocks(source, block.data(), block.size(), [&](const char* at, std::size_t size) {
    const char* const end = at + size;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
      ++lineFeeds;
      ++at;
    }
  });
  closeFile(source);

  // As a conversion must: the files in place checked and the name table
  // locked, the data files and the script written beside them, the name
  // table grown, then the new files put in place and the names written.
  PlatformFile inPlace[kOutputFileCount];
  PlatformFile outputs[kOutputFileCount];
  for (int f = 0; f < kOutputFileCount; ++f) {
    bool created = false;
    if (kOutputReplacementNames[f] == nullptr) {
      inPlace[f] = openOutputKeepingBytes(kOutputFileNames[f], created);
      lockOutputs(inPlace[f]);
      outputs[f] = std::move(inPlace[f]);
    } else {
      inPlace[f] = openOutputToReplace(kOutputFileNames[f]);
      identityOf(inPlace[f]);
      outputs[f] = createReplacement(kOutputReplacementNames[f],
                                     inPlace[f].failed() ? nullptr : &inPlace[f]);
    }
  }
  PlatformFile& attributeData = outputs[kAttributeDataFile];
  PlatformFile& data = outputs[kTendonDataFile];
  PlatformFile& names = outputs[kNameTableFile];
  PlatformFile& script = outputs[kScriptFile];

  // The extents of each block that the converter writes, in its order.
  const BlockExtent extent2 = kAttributeDataExtent;
  const BlockExtent extent = tendonDataExtent(points);
  std::vector<char> bytes(extent.end, 1);
  for (int n = 1; n <= tendons; ++n) {
    writeAtOffset(attributeData, tendonBlockOffset(n) + extent2.begin, bytes.data(),
                  extent2.end - extent2.begin);
    writeAtOffset(data, tendonBlockOffset(n) + extent.begin, bytes.data(),
                  extent.end - extent.begin);
  }
  writeAtOffset(attributeData, kTendonCountOffset, bytes.data(), kSlotSize);
  writeAtOffset(data, kTendonCountOffset, bytes.data(), kSlotSize);
  const std::vector<char> lines(scriptBytes, 's');
  writeAtOffset(script, 0, lines.data(), lines.size());
  growOutput(names, nameTableSizeFor(static_cast<std::size_t>(tendons)));
  bool failed = source.failed();
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (kOutputReplacementNames[f] == nullptr) continue;
    closeFile(outputs[f]);
    inPlace[f] = PlatformFile();
    const Replacement replaced = replaceOutput(kOutputReplacementNames[f], kOutputFileNames[f]);
    failed = failed || outputs[f].failed() || !replaced.done;
    if (replaced.oldKept) removeCreatedOutput(kOutputReplacementNames[f]);
  }
  const std::vector<char> slots(kNameSlotSize * static_cast<std::size_t>(tendons), 'n');
  writeAtOffset(names, secondNameSlotOffset(1), slots.data(), slots.size());
  writeAtOffset(names, firstNameSlotOffset(1), slots.data(), slots.size());
  closeFile(names);
  failed = failed || names.failed();
  std::printf("%zu\n", lineFeeds);
  return failed ? 1 : 0;
}
