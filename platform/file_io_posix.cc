#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_cause.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

namespace {

constexpr mode_t kNewFileMode = 0666;

FileFailure failureOf(int error) { return failureKindOf(causeOfSystemError(error)); }

void markFailed(PlatformFile& file, int error) { file.markFailed(failureOf(error), error); }

PlatformFile fromDescriptor(int fd) {
  if (fd >= 0) return PlatformFile::adopt(fd);
  PlatformFile file;
  markFailed(file, errno);
  return file;
}

// Opens an output without following a link or waiting for a FIFO's reader,
// and keeps it only when it is a regular file.
PlatformFile openOutput(const std::string& name, int flags) {
  PlatformFile file = fromDescriptor(
      ::open(name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, kNewFileMode));
  if (file.failed()) return file;
  struct stat status;
  if (::fstat(static_cast<int>(file.handle()), &status) != 0) {
    markFailed(file, errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.markFailed(FileFailure::kNotRegularFile);
  }
  if (file.failed()) ::close(static_cast<int>(file.release()));
  return file;
}

}  // namespace

void closeHandleQuietly(std::intptr_t handle) { ::close(static_cast<int>(handle)); }

std::string systemErrorText(const PlatformFile& file) {
  if (file.systemError() == 0) return std::string();
  return std::strerror(file.systemError());
}

// Whether the open `fd` (a regular file, unread, non-blocking) lies on a
// file system that gives no sizes (/proc, /sys and the like): regular files of
// size 0 that may feed a reader without end (pagemap) or wait (kmsg).
bool sizeUnknown(int fd, const struct stat& status) {
  struct statfs system;
  if (::fstatfs(fd, &system) == 0) {
    static const unsigned long kSystemFileSystems[] = {
        0x9fa0,      // proc
        0x62656572,  // sysfs
        0x64626720,  // debugfs
        0x74726163,  // tracefs
        0x73636673,  // securityfs
        0x27e0eb,    // cgroup
        0x63677270,  // cgroup2
        0x62656570,  // configfs
        0xcafe4a11,  // bpf
        0xde5e81e4,  // efivarfs
        0x6165676c,  // pstore
    };
    for (unsigned long type : kSystemFileSystems) {
      if (static_cast<unsigned long>(system.f_type) == type) return true;
    }
  }
  if (status.st_size != 0) return false;
  // An empty file of a disk reads nothing; one that gives bytes, or would
  // wait for them, though its size is 0, has no size to go by.
  char byte = 0;
  const ssize_t got = ::pread(fd, &byte, 1, 0);
  return got > 0 || (got < 0 && errno == EAGAIN);
}

PlatformFile openForReading(const std::string& path) {
  // No wait for a FIFO's writer, and only a regular file is kept: a FIFO or
  // device where a project file belongs would hang the reader or feed it
  // without end.
  PlatformFile file = fromDescriptor(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.failed()) return file;
  const int fd = static_cast<int>(file.handle());
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    markFailed(file, errno);
  } else if (!S_ISREG(status.st_mode)) {
    file.markFailed(FileFailure::kNotRegularFile);
  } else if (sizeUnknown(fd, status)) {
    file.markFailed(FileFailure::kSizeUnknown);
  } else {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  if (file.failed()) ::close(static_cast<int>(file.release()));
  return file;
}

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  if (folder.empty()) return openForReading(name);
  return openForReading(folder.back() == '/' ? folder + name : folder + "/" + name);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  if (file.failed()) return -1;
  while (true) {
    const ssize_t got = ::read(static_cast<int>(file.handle()), data, size);
    if (got >= 0) return got;
    if (errno == EINTR) continue;
    markFailed(file, errno);
    return -1;
  }
}

std::ptrdiff_t readAtOffset(PlatformFile& file, std::uint64_t offset, char* data,
                            std::size_t size) {
  if (file.failed()) return -1;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::pread(static_cast<int>(file.handle()), data + done, size - done,
                                static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      markFailed(file, errno);
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::ptrdiff_t>(done);
}

namespace {

bool statusOf(PlatformFile& file, struct stat& status) {
  if (file.failed()) return false;
  if (::fstat(static_cast<int>(file.handle()), &status) == 0) return true;
  markFailed(file, errno);
  return false;
}

}  // namespace

bool fileSizeOf(PlatformFile& file, std::uint64_t& size) {
  struct stat status;
  if (!statusOf(file, status)) return false;
  size = static_cast<std::uint64_t>(status.st_size);
  return true;
}

bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds) {
  struct stat status;
  if (!statusOf(file, status)) return false;
  nanoseconds =
      static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return true;
}

PlatformFile openOutputKeepingBytes(const std::string& name, bool& created) {
  created = false;
  // O_EXCL makes it only where nothing stands; one that appears between the
  // two opens is opened on the next round.
  for (int round = 0;; ++round) {
    PlatformFile file = openOutput(name, O_WRONLY);
    if (!file.failed() || file.systemError() != ENOENT || round == 2) return file;
    PlatformFile made = openOutput(name, O_WRONLY | O_CREAT | O_EXCL);
    if (!made.failed()) {
      created = true;
      return made;
    }
    if (made.systemError() != EEXIST) return made;
  }
}

void cutOutput(PlatformFile& file, std::uint64_t size) {
  std::uint64_t now = 0;
  if (!fileSizeOf(file, now) || now <= size) return;
  if (::ftruncate(static_cast<int>(file.handle()), static_cast<off_t>(size)) != 0) {
    markFailed(file, errno);
  }
}

PlatformFile openOutputToReplace(const std::string& name) { return openOutput(name, O_WRONLY); }

PlatformFile createReplacement(const std::string& name, PlatformFile* like) {
  // Only a file of a run cut short can stand there.
  ::unlink(name.c_str());
  PlatformFile file = openOutput(name, O_WRONLY | O_CREAT | O_EXCL);
  if (file.failed() && file.systemError() == EEXIST) {
    // What stands there could not be removed: a folder.
    PlatformFile blocked;
    blocked.markFailed(FileFailure::kNotRegularFile, EEXIST);
    return blocked;
  }
  struct stat status;
  if (!file.failed() && like != nullptr && !like->failed() &&
      ::fstat(static_cast<int>(like->handle()), &status) == 0 &&
      ::fchmod(static_cast<int>(file.handle()), status.st_mode & 07777) != 0) {
    markFailed(file, errno);
  }
  return file;
}

Replacement replaceOutput(const std::string& from, const std::string& to) {
  Replacement replaced;
#ifdef RENAME_EXCHANGE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
    // An exchange takes whatever stands at `to`, a folder too (a rename
    // refuses): only the output's file is put aside.
    struct stat old;
    if (::lstat(from.c_str(), &old) == 0 && !S_ISREG(old.st_mode)) {
      ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
      replaced.systemError = S_ISDIR(old.st_mode) ? EISDIR : ELOOP;
      return replaced;
    }
    replaced.done = replaced.oldKept = true;
    return replaced;
  }
  // Nothing at `to`, or a file system without exchanges: a plain rename.
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) {
    replaced.systemError = errno;
    return replaced;
  }
#endif
  replaced.done = ::rename(from.c_str(), to.c_str()) == 0;
  if (!replaced.done) replaced.systemError = errno;
  return replaced;
}

void growOutput(PlatformFile& file, std::uint64_t size) {
  std::uint64_t now = 0;
  if (!fileSizeOf(file, now) || now >= size) return;
  const int error = ::posix_fallocate(static_cast<int>(file.handle()), static_cast<off_t>(now),
                                      static_cast<off_t>(size - now));
  if (error != 0) markFailed(file, error);
}

bool lockOutputs(PlatformFile& file) {
  if (file.failed()) return false;
  while (::flock(static_cast<int>(file.handle()), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return true;
    file.markFailed(FileFailure::kInUse, errno);
    return false;
  }
  return true;
}

bool removeCreatedOutput(const std::string& name) { return ::unlink(name.c_str()) == 0; }

namespace {

// Writes all `size` bytes, at `*offset` and on from there, or where the
// file stands when `offset` is null (a pipe has no offsets).
void writeWhole(PlatformFile& file, const char* data, std::size_t size, std::uint64_t* offset) {
  if (file.failed()) return;
  const int fd = static_cast<int>(file.handle());
  while (size > 0) {
    const ssize_t put = offset != nullptr ? ::pwrite(fd, data, size, static_cast<off_t>(*offset))
                                          : ::write(fd, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      markFailed(file, put < 0 ? errno : ENOSPC);
      return;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
    if (offset != nullptr) *offset += static_cast<std::uint64_t>(put);
  }
}

}  // namespace

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size) {
  writeWhole(file, data, size, &offset);
}

void closeFile(PlatformFile& file) {
  if (file.handle() < 0) return;
  const int fd = static_cast<int>(file.release());
  if (::close(fd) != 0) markFailed(file, errno);
}

FileIdentity identityOf(PlatformFile& file) {
  FileIdentity identity;
  struct stat info;
  // Only a file on a disk can be written over: a terminal or pipe that two
  // reports name takes both.
  if (file.failed() || ::fstat(static_cast<int>(file.handle()), &info) != 0 ||
      !S_ISREG(info.st_mode)) {
    return identity;
  }
  identity.known = true;
  identity.device = static_cast<std::uint64_t>(info.st_dev);
  identity.number = static_cast<std::uint64_t>(info.st_ino);
  identity.names = static_cast<std::uint64_t>(info.st_nlink);
  return identity;
}

PlatformFile openReport(const std::string& path) {
  // Without a reader a FIFO's open fails at once (ENXIO), not blocking; the
  // flag is cleared once open, so a FIFO that is read is written as a pipe.
  PlatformFile file = fromDescriptor(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, kNewFileMode));
  if (file.failed()) return file;
  const int fd = static_cast<int>(file.handle());
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) markFailed(file, errno);
  return file;
}

PlatformFile openReportAsOutput(const std::string& path) {
  return openOutput(path, O_WRONLY | O_CREAT);
}

bool isStandardOutput(PlatformFile& file) {
  struct stat report;
  struct stat output;
  return !file.failed() && ::fstat(static_cast<int>(file.handle()), &report) == 0 &&
         ::fstat(STDOUT_FILENO, &output) == 0 && report.st_dev == output.st_dev &&
         report.st_ino == output.st_ino && report.st_rdev == output.st_rdev;
}

void emptyReport(PlatformFile& file) {
  struct stat info;
  if (file.failed()) return;
  const int fd = static_cast<int>(file.handle());
  if (::fstat(fd, &info) != 0) {
    markFailed(file, errno);
  } else if (S_ISREG(info.st_mode) && info.st_size > 0 && ::ftruncate(fd, 0) != 0) {
    markFailed(file, errno);
  }
}

void appendToReport(PlatformFile& file, std::uint64_t& offset, const char* data, std::size_t size) {
  struct stat info;
  const bool onDisk = !file.failed() && ::fstat(static_cast<int>(file.handle()), &info) == 0 &&
                      S_ISREG(info.st_mode);
  if (onDisk) {
    writeWhole(file, data, size, &offset);
  } else {
    writeWhole(file, data, size, nullptr);
    offset += size;
  }
}
