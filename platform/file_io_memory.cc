#include <cstring>
#include <map>

#include "platform/file_io.h"
#include "platform/memory_files.h"

namespace {

using MemoryFile = SparseBytes;

struct OpenFile {
  std::string name;
  bool writable = false;
  std::uint64_t readAt = 0;
};

struct FailurePlan {
  std::string name;
  MemoryOperation operation = MemoryOperation::kOpen;
  int nth = 0;
  int seen = 0;
  bool happened = false;
};

struct MemoryFileSystem {
  std::map<std::string, MemoryFile> files;
  std::map<std::intptr_t, OpenFile> open;
  std::intptr_t nextHandle = 1;
  FailurePlan plan;
};

MemoryFileSystem& fileSystem() {
  static MemoryFileSystem system;
  return system;
}

// True when this operation is the one planned to fail.
bool failsNow(const std::string& name, MemoryOperation operation) {
  FailurePlan& plan = fileSystem().plan;
  if (plan.nth == 0 || plan.happened || plan.name != name || plan.operation != operation) {
    return false;
  }
  if (++plan.seen != plan.nth) return false;
  plan.happened = true;
  return true;
}

PlatformFile opened(const std::string& name, bool writable) {
  MemoryFileSystem& system = fileSystem();
  PlatformFile file;
  file.handle = system.nextHandle++;
  file.failed = false;
  system.open[file.handle] = OpenFile{name, writable, 0};
  return file;
}

PlatformFile refused(FileFailure failure) {
  PlatformFile file;
  file.failure = failure;
  return file;
}

PlatformFile openExisting(const std::string& name, bool writable) {
  if (failsNow(name, MemoryOperation::kOpen)) return refused(FileFailure::kDenied);
  if (fileSystem().files.count(name) == 0) return refused(FileFailure::kMissing);
  return opened(name, writable);
}

}  // namespace

void resetMemoryFiles() { fileSystem() = MemoryFileSystem(); }

void putMemoryFile(const std::string& name, const std::string& bytes) {
  MemoryFile& file = fileSystem().files[name];
  file = MemoryFile();
  file.write(0, bytes.data(), bytes.size());
}

bool memoryFileExists(const std::string& name) { return fileSystem().files.count(name) != 0; }

std::uint64_t memoryFileSize(const std::string& name) {
  const MemoryFile* file = memoryFileBytes(name);
  return file == nullptr ? 0 : file->size();
}

std::string memoryFileRange(const std::string& name, std::uint64_t offset, std::size_t size) {
  const MemoryFile* file = memoryFileBytes(name);
  return file == nullptr ? std::string() : file->range(offset, size);
}

const SparseBytes* memoryFileBytes(const std::string& name) {
  const auto found = fileSystem().files.find(name);
  return found == fileSystem().files.end() ? nullptr : &found->second;
}

void failMemoryOperation(const std::string& name, MemoryOperation operation, int nth) {
  fileSystem().plan = FailurePlan{name, operation, nth, 0, false};
}

bool memoryFailureHappened() { return fileSystem().plan.happened; }

void closeHandleQuietly(std::intptr_t handle) { fileSystem().open.erase(handle); }

std::string systemErrorText(const PlatformFile& file) {
  return file.failure == FileFailure::kNone ? std::string() : "failure planned by the test";
}

PlatformFile openForReading(const std::string& path) { return openExisting(path, false); }

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  if (folder.empty()) return openForReading(name);
  return openForReading(folder.back() == '/' ? folder + name : folder + "/" + name);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  if (file.failed) return -1;
  OpenFile& open = fileSystem().open.at(file.handle);
  const std::string bytes = memoryFileRange(open.name, open.readAt, size);
  std::memcpy(data, bytes.data(), bytes.size());
  open.readAt += bytes.size();
  return static_cast<std::ptrdiff_t>(bytes.size());
}

std::ptrdiff_t readAtOffset(PlatformFile& file, std::uint64_t offset, char* data, std::size_t size) {
  if (file.failed) return -1;
  const std::string bytes = memoryFileRange(fileSystem().open.at(file.handle).name, offset, size);
  std::memcpy(data, bytes.data(), bytes.size());
  return static_cast<std::ptrdiff_t>(bytes.size());
}

bool fileSizeOf(PlatformFile& file, std::uint64_t& size) {
  if (file.failed) return false;
  size = memoryFileSize(fileSystem().open.at(file.handle).name);
  return true;
}

bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds) {
  if (file.failed) return false;
  nanoseconds = 0;
  return true;
}

PlatformFile createForWriting(const std::string& name) {
  if (failsNow(name, MemoryOperation::kOpen)) return refused(FileFailure::kDenied);
  fileSystem().files[name] = MemoryFile();
  return opened(name, true);
}

PlatformFile openForUpdate(const std::string& name) { return openExisting(name, true); }

bool createIfMissing(const std::string& name) {
  if (fileSystem().files.count(name) != 0) return false;
  if (failsNow(name, MemoryOperation::kCreate)) return false;
  fileSystem().files[name] = MemoryFile();
  return true;
}

PlatformFile openOutputKeepingBytes(const std::string& name, bool& created) {
  created = false;
  if (failsNow(name, MemoryOperation::kOpen)) return refused(FileFailure::kDenied);
  if (fileSystem().files.count(name) == 0) {
    if (failsNow(name, MemoryOperation::kCreate)) return refused(FileFailure::kDenied);
    fileSystem().files[name] = MemoryFile();
    created = true;
  }
  return opened(name, true);
}

void emptyOutput(PlatformFile& file) {
  if (file.failed) return;
  MemoryFile& bytes = fileSystem().files[fileSystem().open.at(file.handle).name];
  if (bytes.size() > 0) bytes = MemoryFile();
}

bool removeCreatedOutput(const std::string& name) { return fileSystem().files.erase(name) != 0; }

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size) {
  if (file.failed) return;
  const OpenFile& open = fileSystem().open.at(file.handle);
  if (!open.writable || failsNow(open.name, MemoryOperation::kWrite)) {
    file.failed = true;
    file.failure = FileFailure::kOther;
    return;
  }
  fileSystem().files[open.name].write(offset, data, size);
}

void closeFile(PlatformFile& file) {
  if (file.handle == -1) return;
  const std::string name = fileSystem().open.at(file.handle).name;
  fileSystem().open.erase(file.handle);
  file.handle = -1;
  if (failsNow(name, MemoryOperation::kClose)) {
    file.failed = true;
    file.failure = FileFailure::kOther;
  }
}
