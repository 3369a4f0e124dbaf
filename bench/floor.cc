// The physical limit for one conversion on this machine: reads the source
// once in large blocks, touching every byte (a count of line feeds), then
// writes the four output files with the sizes and written ranges that the
// conversion of that workload gives, without parsing anything.
//   floor FOLDER      (FOLDER holds model.dbs and shape.txt)
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "format/name_table_layout.h"
#include "format/output_files.h"
#include "format/tendon_data_layout.h"
#include "platform/file_io.h"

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

  PlatformFile source = openForReading(folder + "/model.dbs");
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

  const auto name = [&](int file) { return folder + "/" + kOutputFileNames[file]; };
  PlatformFile data2 = createForWriting(name(kTendonData2File));
  PlatformFile data = createForWriting(name(kTendonDataFile));
  PlatformFile names = openForUpdate(name(kNameTableFile));
  if (names.failed) {
    createIfMissing(name(kNameTableFile));
    names = openForUpdate(name(kNameTableFile));
  }
  PlatformFile script = createForWriting(name(kScriptFile));

  // The extents of each block that the converter writes, in its order.
  const BlockExtent extent2 = kTendonData2Extent;
  const BlockExtent extent = tendonDataExtent(points);
  std::vector<char> bytes(extent.end, 1);
  for (int n = 1; n <= tendons; ++n) {
    writeAtOffset(data2, tendonBlockOffset(n) + extent2.begin, bytes.data(),
                  extent2.end - extent2.begin);
    writeAtOffset(data, tendonBlockOffset(n) + extent.begin, bytes.data(),
                  extent.end - extent.begin);
  }
  writeAtOffset(data2, kTendonCountOffset, bytes.data(), kSlotSize);
  writeAtOffset(data, kTendonCountOffset, bytes.data(), kSlotSize);
  const std::vector<char> slots(kNameSlotSize * static_cast<std::size_t>(tendons), 'n');
  writeAtOffset(names, secondNameSlotOffset(1), slots.data(), slots.size());
  writeAtOffset(names, firstNameSlotOffset(1), slots.data(), slots.size());
  const std::vector<char> lines(scriptBytes, 's');
  writeAtOffset(script, 0, lines.data(), lines.size());
  closeFile(data2);
  closeFile(data);
  closeFile(names);
  closeFile(script);
  std::printf("%zu\n", lineFeeds);
  return 0;
}
