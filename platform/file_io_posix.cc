#include "platform/file_io.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFileMode = 0666;

PlatformFile fromDescriptor(int fd) {
  PlatformFile file;
  file.handle = fd;
  file.failed = fd < 0;
  return file;
}

}  // namespace

PlatformFile openForReading(const std::string& path) {
  return fromDescriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  if (folder.empty()) return openForReading(name);
  return openForReading(folder.back() == '/' ? folder + name : folder + "/" + name);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  if (file.failed) return -1;
  while (true) {
    const ssize_t got = ::read(static_cast<int>(file.handle), data, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    file.failed = true;
    return -1;
  }
}

PlatformFile createForWriting(const std::string& name) {
  return fromDescriptor(::open(name.c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                               kNewFileMode));
}

PlatformFile openForUpdate(const std::string& name) {
  return fromDescriptor(::open(name.c_str(), O_RDWR | O_CLOEXEC));
}

bool createIfMissing(const std::string& name) {
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, kNewFileMode);
  if (fd < 0) return false;
  return ::close(fd) == 0;
}

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data,
                   std::size_t size) {
  if (file.failed) return;
  while (size > 0) {
    const ssize_t put = ::pwrite(static_cast<int>(file.handle), data, size,
                                 static_cast<off_t>(offset));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      file.failed = true;
      return;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
    offset += static_cast<std::uint64_t>(put);
  }
}

void closeFile(PlatformFile& file) {
  if (file.handle < 0) return;
  if (::close(static_cast<int>(file.handle)) != 0) file.failed = true;
  file.handle = -1;
}
