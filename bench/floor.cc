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

#include "platform/file_io.h"
#include "writer/export_driver.h"

namespace {

constexpr std::size_t kReadBlock = 128 << 10;
constexpr std::uint64_t kBlock = 80000;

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
  while (true) {
    const std::ptrdiff_t got = readFromFile(source, block.data(), block.size());
    if (got <= 0) break;
    const char* at = block.data();
    const char* end = at + got;
    while ((at = static_cast<const char*>(std::memchr(at, '\n', end - at))) != nullptr) {
      ++lineFeeds;
      ++at;
    }
  }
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

  const std::size_t geometryEnd = 1600 + (points - 1) * 80 + 24;
  std::vector<char> bytes(geometryEnd, 1);
  writeAtOffset(data2, 0, bytes.data(), 8);
  writeAtOffset(data, 0, bytes.data(), 8);
  for (int n = 0; n < tendons; ++n) {
    writeAtOffset(data2, kBlock * n + 816, bytes.data(), 1104 - 816);
    writeAtOffset(data, kBlock * n + 800, bytes.data(), geometryEnd - 800);
  }
  const std::vector<char> slots(20 * static_cast<std::size_t>(tendons), 'n');
  writeAtOffset(names, 180000, slots.data(), slots.size());
  writeAtOffset(names, 20000, slots.data(), slots.size());
  const std::vector<char> lines(scriptBytes, 's');
  writeAtOffset(script, 0, lines.data(), lines.size());
  closeFile(data2);
  closeFile(data);
  closeFile(names);
  closeFile(script);
  std::printf("%zu\n", lineFeeds);
  return 0;
}
