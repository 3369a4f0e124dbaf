/*
 * Gathers a whole file into a string in blocks of 65536 bytes, dropping what the string held
 * before.
 */
#include "platform/file_io.h"

namespace {

constexpr std::size_t kWholeFileBlock = 1 << 16;

}  // namespace

bool readWholeFile(PlatformFile& file, std::string& bytes) {
  bytes.clear();
  std::string block(kWholeFileBlock, '\0');
  return readInBlocks(file, &block[0], block.size(),
                      [&](const char* data, std::size_t size) { bytes.append(data, size); });
}
