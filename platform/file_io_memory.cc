/*
 * Implements the platform's file functions on a map from names to bytes, so tests can run without
 * a disk and make a chosen operation fail. Opening a file gives out a number whose entry in the
 * open table holds the file's name; later reads and writes go from handle to name to bytes. All of
 * it is one shared state behind one mutex. Functions that look at it hold a Locked, and the
 * helpers that take a MemoryFileSystem& expect their caller to hold it already.
 */
#include "platform/file_io.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/memory_files.h"

namespace {

using MemoryFile = SparseBytes;

// Holds the name, not the bytes, so an open handle follows whatever stands under that name: after
// a rename it finds nothing and reads as empty, after replaceOutput it sees the new bytes.
struct OpenFile {
  std::string name;
  bool writable = false;
  // Moved only by readFromFile. A borrowed PlatformFile has the same handle and so shares this
  // position.
  std::uint64_t readAt = 0;
};

// One planned failure: the operation on `name` that comes as number `nth`, counted from 1. With
// nth 0 nothing is planned.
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
  // Counts up from 1, so no handle equals -1, PlatformFile's mark for a closed file.
  std::intptr_t nextHandle = 1;
  FailurePlan plan;
};

// The files, and the lock each function holds while it looks at them: a
// large source's pieces are read on several threads.
struct MemoryFiles {
  std::mutex mutex;
  MemoryFileSystem system;
};

MemoryFiles& memoryFiles() {
  static MemoryFiles files;
  return files;
}

// The file system, locked for as long as the value lives.
class Locked {
 public:
  // The mutex is not recursive: a thread that holds a Locked must not call a function that makes
  // another. The destructor of an open PlatformFile is one too, through closeHandleQuietly.
  Locked() : lock_(memoryFiles().mutex) {}
  MemoryFileSystem& operator*() { return memoryFiles().system; }
  MemoryFileSystem* operator->() { return &memoryFiles().system; }

 private:
  std::lock_guard<std::mutex> lock_;
};

// "./name" is "name", as the working folder's files are on a disk.
std::string pathOf(const std::string& name) {
  // Strips repeated prefixes: "././a" becomes "a". `at` never passes the end, as it moves only
  // over two characters that matched.
  std::size_t at = 0;
  while (name.compare(at, 2, "./") == 0) at += 2;
  return name.substr(at);
}

// True when this operation is the one planned to fail.
bool failsNow(MemoryFileSystem& system, const std::string& name, MemoryOperation operation) {
  FailurePlan& plan = system.plan;
  if (plan.nth == 0 || plan.happened || plan.name != name || plan.operation != operation) {
    return false;
  }
  // Only matching operations count. With nth 2 the first match makes seen 1 and passes, the second
  // fails and sets `happened`, and later ones pass again.
  if (++plan.seen != plan.nth) return false;
  plan.happened = true;
  return true;
}

PlatformFile opened(MemoryFileSystem& system, const std::string& name, bool writable) {
  PlatformFile file = PlatformFile::adopt(system.nextHandle++);
  system.open[file.handle()] = OpenFile{name, writable, 0};
  return file;
}

// The file keeps handle -1, so destroying it under the lock does not try to take the lock again.
PlatformFile refused(FileFailure failure) {
  PlatformFile file;
  file.markFailed(failure);
  return file;
}

PlatformFile openExisting(const std::string& path, bool writable) {
  Locked system;
  const std::string name = pathOf(path);
  // Checked before the file is looked for, so an attempt to open a missing file counts towards nth
  // too.
  if (failsNow(*system, name, MemoryOperation::kOpen)) return refused(FileFailure::kDenied);
  if (system->files.count(name) == 0) return refused(FileFailure::kMissing);
  return opened(*system, name, writable);
}

// Uses find because operator[] would make an empty file of a name that was only asked about.
const MemoryFile* fileOrNull(MemoryFileSystem& system, const std::string& name) {
  const auto found = system.files.find(name);
  return found == system.files.end() ? nullptr : &found->second;
}

// Reads through an open handle: a failure planned for a read of its file
// marks it failed.
std::ptrdiff_t readOpenFile(PlatformFile& file, std::uint64_t offset, char* data, std::size_t size,
                            bool advance) {
  if (file.failed()) return -1;
  Locked system;
  // at() throws for a handle that is not in the table, such as the -1 left by closeFile, which
  // does not by itself mark the file failed.
  OpenFile& open = system->open.at(file.handle());
  if (failsNow(*system, open.name, MemoryOperation::kRead)) {
    file.markFailed(FileFailure::kOther);
    return -1;
  }
  // A file removed while open gives 0 bytes, the same as the end of a file.
  const MemoryFile* bytes = fileOrNull(*system, open.name);
  const std::uint64_t from = advance ? open.readAt : offset;
  const std::string got = bytes == nullptr ? std::string() : bytes->range(from, size);
  std::memcpy(data, got.data(), got.size());
  if (advance) open.readAt += got.size();
  return static_cast<std::ptrdiff_t>(got.size());
}

}  // namespace

// Handles start at 1 again, so files opened earlier must be gone first: closing one later could
// erase the entry of a new file with the same number.
void resetMemoryFiles() {
  Locked system;
  *system = MemoryFileSystem();
}

void putMemoryFile(const std::string& name, const std::string& bytes) {
  Locked system;
  MemoryFile& file = system->files[pathOf(name)];
  file = MemoryFile();
  file.write(0, bytes.data(), bytes.size());
}

bool memoryFileExists(const std::string& name) {
  Locked system;
  return system->files.count(pathOf(name)) != 0;
}

// Gives 0 for a missing file as well as an empty one; memoryFileExists tells them apart.
std::uint64_t memoryFileSize(const std::string& name) {
  Locked system;
  const MemoryFile* file = fileOrNull(*system, pathOf(name));
  return file == nullptr ? 0 : file->size();
}

// The lock ends with this call, but the pointer lives on. Map entries stay put when other files
// come and go, so it holds until this file is removed or the files are reset.
const SparseBytes* memoryFileBytes(const std::string& name) {
  Locked system;
  return fileOrNull(*system, pathOf(name));
}

void writeMemoryFile(const std::string& name, std::uint64_t offset, const std::string& bytes) {
  Locked system;
  MemoryFile& file = system->files[pathOf(name)];
  file.write(offset, bytes.data(), bytes.size());
  file.growTo(offset);
}

void resizeMemoryFile(const std::string& name, std::uint64_t size) {
  Locked system;
  MemoryFile& file = system->files[pathOf(name)];
  if (size >= file.size()) {
    file.growTo(size);
    return;
  }
  // Copied up to the cut a chunk at a time, zero pages left out, so holes
  // stay holes.
  MemoryFile cut;
  constexpr std::size_t kPage = SparseBytes::kPageSize;
  constexpr std::size_t kChunk = kPage * SparseBytes::kPagesPerChunk;
  const std::string zeros(kChunk, '\0');
  // With size = kChunk + 10 this runs twice, and the second round asks for 10 bytes only. A chunk
  // of zeros is skipped whole, otherwise each page is judged by itself.
  for (std::uint64_t at = 0; at < size; at += kChunk) {
    const std::string chunk =
        file.range(at, static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - at)));
    if (chunk.compare(0, chunk.size(), zeros, 0, chunk.size()) == 0) continue;
    for (std::size_t page = 0; page < chunk.size(); page += kPage) {
      const std::size_t length = std::min(kPage, chunk.size() - page);
      if (chunk.compare(page, length, zeros, 0, length) != 0)
        cut.write(at + page, chunk.data() + page, length);
    }
  }
  // Zero pages left out at the end wrote nothing, so the size has to be set here.
  cut.growTo(size);
  file = std::move(cut);
}

void removeMemoryFile(const std::string& name) {
  Locked system;
  system->files.erase(pathOf(name));
}

void renameMemoryFile(const std::string& from, const std::string& to) {
  Locked system;
  const auto found = system->files.find(pathOf(from));
  if (found == system->files.end()) return;
  // The bytes are taken out before the new name is filled, so renaming a file to itself keeps
  // them. A file already at `to` is overwritten.
  MemoryFile bytes = std::move(found->second);
  system->files.erase(found);
  system->files[pathOf(to)] = std::move(bytes);
}

std::vector<std::string> memoryFileNames() {
  Locked system;
  std::vector<std::string> names;
  for (const auto& file : system->files) names.push_back(file.first);
  return names;
}

// Replaces any earlier plan and starts its count afresh, so one failure is planned at a time.
void failMemoryOperation(const std::string& name, MemoryOperation operation, int nth) {
  Locked system;
  system->plan = FailurePlan{pathOf(name), operation, nth, 0, false};
}

bool memoryFailureHappened() {
  Locked system;
  return system->plan.happened;
}

void closeHandleQuietly(std::intptr_t handle) {
  Locked system;
  system->open.erase(handle);
}

std::string systemErrorText(const PlatformFile& file) {
  return file.failure() == FileFailure::kNone ? std::string() : "failure planned by the test";
}

PlatformFile openForReading(const std::string& path) { return openExisting(path, false); }

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  if (folder.empty()) return openForReading(name);
  return openForReading(folder.back() == '/' ? folder + name : folder + "/" + name);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  return readOpenFile(file, 0, data, size, true);
}

std::ptrdiff_t readAtOffset(PlatformFile& file, std::uint64_t offset, char* data,
                            std::size_t size) {
  return readOpenFile(file, offset, data, size, false);
}

bool fileSizeOf(PlatformFile& file, std::uint64_t& size) {
  if (file.failed()) return false;
  Locked system;
  const MemoryFile* bytes = fileOrNull(*system, system->open.at(file.handle()).name);
  size = bytes == nullptr ? 0 : bytes->size();
  return true;
}

bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds) {
  if (file.failed()) return false;
  nanoseconds = 0;
  return true;
}

PlatformFile openOutputKeepingBytes(const std::string& path, bool& created) {
  Locked system;
  const std::string name = pathOf(path);
  created = false;
  if (failsNow(*system, name, MemoryOperation::kOpen)) return refused(FileFailure::kDenied);
  if (system->files.count(name) == 0) {
    // Counted only when the file is missing: a kCreate failure planned for an existing file does
    // not strike here.
    if (failsNow(*system, name, MemoryOperation::kCreate)) return refused(FileFailure::kDenied);
    system->files[name] = MemoryFile();
    created = true;
  }
  return opened(*system, name, true);
}

void cutOutput(PlatformFile& file, std::uint64_t size) {
  if (file.failed()) return;
  std::string name;
  {
    Locked system;
    name = system->open.at(file.handle()).name;
    if (fileOrNull(*system, name) == nullptr || system->files[name].size() <= size) return;
  }
  resizeMemoryFile(name, size);
}

PlatformFile openOutputToReplace(const std::string& name) { return openExisting(name, true); }

PlatformFile createReplacement(const std::string& path, PlatformFile*) {
  Locked system;
  const std::string name = pathOf(path);
  // The old file goes before the planned failures are checked, so a refusal leaves nothing under
  // this name.
  system->files.erase(name);
  if (failsNow(*system, name, MemoryOperation::kOpen) ||
      failsNow(*system, name, MemoryOperation::kCreate)) {
    return refused(FileFailure::kDenied);
  }
  system->files[name] = MemoryFile();
  return opened(*system, name, true);
}

// Where `to` stands, the two files trade names, as a disk that can
// exchange them does.
Replacement replaceOutput(const std::string& from, const std::string& to) {
  Locked system;
  Replacement replaced;
  const auto source = system->files.find(pathOf(from));
  if (source == system->files.end()) return replaced;
  replaced.done = true;
  const auto target = system->files.find(pathOf(to));
  if (target != system->files.end()) {
    // The contents trade places while the map's names stay, so the same call again undoes it.
    std::swap(source->second, target->second);
    replaced.oldKept = true;
    return replaced;
  }
  MemoryFile bytes = std::move(source->second);
  system->files.erase(source);
  system->files[pathOf(to)] = std::move(bytes);
  return replaced;
}

// A growth is a write: a failure planned for the file's writes may be it.
void growOutput(PlatformFile& file, std::uint64_t size) {
  if (file.failed()) return;
  Locked system;
  const OpenFile& open = system->open.at(file.handle());
  MemoryFile& bytes = system->files[open.name];
  // Returns before failsNow, so a growth with nothing to do does not use up a planned write.
  if (bytes.size() >= size) return;
  if (!open.writable || failsNow(*system, open.name, MemoryOperation::kWrite)) {
    file.markFailed(FileFailure::kOther);
    return;
  }
  bytes.growTo(size);
}

// One program at a time works on the files in memory.
bool lockOutputs(PlatformFile& file) { return !file.failed(); }

bool removeCreatedOutput(const std::string& name) {
  Locked system;
  return system->files.erase(pathOf(name)) != 0;
}

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size) {
  if (file.failed()) return;
  Locked system;
  const OpenFile& open = system->open.at(file.handle());
  if (!open.writable || failsNow(*system, open.name, MemoryOperation::kWrite)) {
    file.markFailed(FileFailure::kOther);
    return;
  }
  system->files[open.name].write(offset, data, size);
}

void closeFile(PlatformFile& file) {
  if (file.handle() == -1) return;
  Locked system;
  // Copied because erasing the entry destroys its name, which failsNow still needs. The handle is
  // given up first, so a planned close failure still leaves the file closed.
  const std::string name = system->open.at(file.handle()).name;
  system->open.erase(file.release());
  if (failsNow(*system, name, MemoryOperation::kClose)) file.markFailed(FileFailure::kOther);
}

// Files in memory have names only: no two names are known as one file.
FileIdentity identityOf(PlatformFile&) { return FileIdentity(); }

PlatformFile openReport(const std::string& path) {
  bool created = false;
  return openOutputKeepingBytes(path, created);
}

PlatformFile openReportAsOutput(const std::string& path) { return openReport(path); }

void emptyReport(PlatformFile& file) { cutOutput(file, 0); }

void appendToReport(PlatformFile& file, std::uint64_t& offset, const char* data, std::size_t size) {
  writeAtOffset(file, offset, data, size);
  // Moves on even when the write failed; the file is then failed, and later writes to it do
  // nothing.
  offset += size;
}

// The files in memory are no standard output.
bool isStandardOutput(PlatformFile&) { return false; }
