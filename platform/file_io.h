#ifndef TENDON_PLATFORM_FILE_IO_H_
#define TENDON_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Why a file could not be opened, read or written, in the terms that
// messages use.
enum class FileFailure {
  kNone,
  kMissing,         // nothing of that name
  kDenied,          // no permission, or held by another program
  kNotRegularFile,  // a link, a folder, a FIFO or a device stands there
  kSizeUnknown,     // a file of the system (/proc) whose size its file system does not give
  kInUse,           // another conversion of the folder is writing it
  kOutOfMemory,     // memory ran out while the file was read
  kOther,           // a read or write error, a full disk, ...
};

// Closes a handle without looking at the outcome; for handles that are
// abandoned rather than closed by closeFile.
void closeHandleQuietly(std::intptr_t handle);

// A file opened through the platform, owned by this value: moving passes
// the ownership on and leaves the source as a file that did not open, and
// the file is closed when its owner goes out of scope. Once it has failed,
// every later operation on it does nothing; a file that did not open starts
// failed. Files are opened without any sharing restriction and in binary
// mode.
class PlatformFile {
 public:
  PlatformFile() = default;
  PlatformFile(const PlatformFile&) = delete;
  PlatformFile& operator=(const PlatformFile&) = delete;
  PlatformFile(PlatformFile&& other) noexcept { swapWith(other); }
  PlatformFile& operator=(PlatformFile&& other) noexcept {
    PlatformFile taken(std::move(other));
    swapWith(taken);
    return *this;
  }
  ~PlatformFile() {
    if (handle_ != -1 && owned_) closeHandleQuietly(handle_);
  }

  // For the platform's implementations: a file that owns `handle`, one the
  // system has just opened.
  static PlatformFile adopt(std::intptr_t handle) {
    PlatformFile file;
    file.handle_ = handle;
    file.failed_ = false;
    return file;
  }

  // Another value for the file that `file` has open (to read it at offsets
  // on another thread, or to try what may fail without failing `file`):
  // its failures are its own, and it never closes the file, which must
  // outlive it. closeFile is not for it.
  static PlatformFile borrow(const PlatformFile& file) {
    PlatformFile borrowed;
    borrowed.handle_ = file.handle_;
    borrowed.failed_ = file.failed_;
    borrowed.owned_ = false;
    return borrowed;
  }

  // Makes the first failure of `borrowed`, a value borrowed from this file
  // (borrow), this file's own, as if it had failed here: for work on the
  // file shared over threads.
  void takeFailureOf(const PlatformFile& borrowed) {
    if (borrowed.failed_) markFailed(borrowed.failure_, borrowed.systemError_);
  }

  bool failed() const { return failed_; }
  // The cause of the first failure: its kind, and errno or GetLastError()
  // (0 where the program itself refused the file).
  FileFailure failure() const { return failure_; }
  int systemError() const { return systemError_; }

  // For the platform's implementations: the handle (-1 once closed or when
  // it never opened); giving it up without closing it; and failing the
  // file, where only the first cause is kept.
  std::intptr_t handle() const { return handle_; }
  std::intptr_t release() { return std::exchange(handle_, -1); }
  void markFailed(FileFailure failure, int systemError = 0) {
    if (failure_ == FileFailure::kNone) {
      failure_ = failure;
      systemError_ = systemError;
    }
    failed_ = true;
  }

 private:
  void swapWith(PlatformFile& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(failed_, other.failed_);
    std::swap(failure_, other.failure_);
    std::swap(systemError_, other.systemError_);
    std::swap(owned_, other.owned_);
  }

  std::intptr_t handle_ = -1;
  bool failed_ = true;
  FileFailure failure_ = FileFailure::kNone;
  int systemError_ = 0;
  bool owned_ = true;
};

// The system's own words for the cause of a file's first failure (English
// on POSIX in the C locale), or "" when there was none.
std::string systemErrorText(const PlatformFile& file);

// Opens the file at `path`, a path in the system's narrow code page, for
// reading. A link to a regular file is followed: reading harms nothing.
PlatformFile openForReading(const std::string& path);

// Opens the file `name` (UTF-8) in the folder `folder` (narrow code page)
// for reading.
PlatformFile openInFolderForReading(const std::string& folder, const std::string& name);

// Reads up to `size` bytes; returns the count, 0 at the end of the file, or
// -1 (and marks the file failed) on a read error.
std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size);

// Reads `file` to its end in pieces of at most `blockSize` bytes into
// `buffer`, handing each piece to `consume(data, size)`. Returns false when a
// read fails (the file is then failed).
template <typename Consume>
bool readInBlocks(PlatformFile& file, char* buffer, std::size_t blockSize, Consume&& consume) {
  while (true) {
    const std::ptrdiff_t got = readFromFile(file, buffer, blockSize);
    if (got < 0) return false;
    if (got == 0) return true;
    consume(static_cast<const char*>(buffer), static_cast<std::size_t>(got));
  }
}

// Reads the bytes [begin, end) of `file` (to its end when it is shorter)
// at their offsets, in pieces of at most `blockSize` bytes into `buffer`,
// handing each to `consume(data, size)`; the file's position is not used,
// so several threads may read one file so. Returns false when a read fails.
template <typename Consume>
bool readRangeInBlocks(PlatformFile& file, std::uint64_t begin, std::uint64_t end, char* buffer,
                       std::size_t blockSize, Consume&& consume);

// Reads up to `size` bytes at the absolute `offset`, less only at the end
// of the file; returns the count, or -1 (and marks the file failed) on a
// read error.
std::ptrdiff_t readAtOffset(PlatformFile& file, std::uint64_t offset, char* data, std::size_t size);

template <typename Consume>
bool readRangeInBlocks(PlatformFile& file, std::uint64_t begin, std::uint64_t end, char* buffer,
                       std::size_t blockSize, Consume&& consume) {
  for (std::uint64_t at = begin; at < end;) {
    const std::uint64_t left = end - at;
    const std::size_t want = left < blockSize ? static_cast<std::size_t>(left) : blockSize;
    const std::ptrdiff_t got = readAtOffset(file, at, buffer, want);
    if (got < 0) return false;
    if (got == 0) break;
    consume(static_cast<const char*>(buffer), static_cast<std::size_t>(got));
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

// The size of an open file and the time it was last written (nanoseconds
// since 1970). Return false (and mark the file failed) when unknown.
bool fileSizeOf(PlatformFile& file, std::uint64_t& size);
bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds);

// The outputs are opened by bare names (UTF-8; in the working directory),
// and only where a regular file of that name stands in the folder itself or
// nothing does: a link (even to a regular file), a folder, a FIFO or a device
// is refused (kNotRegularFile) and left untouched, so that a conversion
// never writes outside the project folder and never blocks.

// Opens `name` for writing, keeping its bytes; makes it only where nothing
// of that name stands (not even a dangling link), and then sets `created`.
PlatformFile openOutputKeepingBytes(const std::string& name, bool& created);

// Cuts an open output to `size` bytes, only when it holds more: on ext4 a
// file cut to 0 is written out at its close, which costs the largest
// projects milliseconds. Marks the file failed when the cut fails.
void cutOutput(PlatformFile& file, std::uint64_t size);

// Opens the existing output `name` that a conversion puts a new file in
// the place of, for writing but never written: so that one held read-only
// or (on Windows) by a program that would forbid its replacement is
// refused before anything is written. kMissing when nothing stands there.
PlatformFile openOutputToReplace(const std::string& name);

// Makes `name` a new empty file for writing, removing first whatever file
// or link stands there (a folder stays, and the making fails); with `like`
// (an open file), the new file gets its permissions.
PlatformFile createReplacement(const std::string& name, PlatformFile* like);

// Puts the file `from` in the place of `to` in one step, so that `to` is
// always the old file or the new one, whole. Where the system can, the old
// file then stands under the name `from` (`oldKept`), so that the same call
// puts it back. When it could not (`done` false, with errno or
// GetLastError()), the name `from` still stands and nothing moved.
struct Replacement {
  bool done = false;
  bool oldKept = false;
  int systemError = 0;
};
Replacement replaceOutput(const std::string& from, const std::string& to);

// Lets the file grow to at least `size` bytes, the new bytes zero and their
// room taken from the disk now, so that writes within it cannot fail for
// want of room later. Marks the file failed when it cannot.
void growOutput(PlatformFile& file, std::uint64_t size);

// Takes the lock that a conversion holds on a folder's outputs, through
// its open name table, until the file is closed. Returns false (the file
// failed as kInUse) when another conversion holds it; where the file system
// has no locks the conversion goes on without.
bool lockOutputs(PlatformFile& file);

// Removes the output `name` that this conversion made (a link is removed,
// never followed). Returns false when it could not.
bool removeCreatedOutput(const std::string& name);

// Writes `size` bytes at the absolute `offset`; a gap before it reads as
// zero bytes. Marks the file failed when the write fails or falls short.
void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size);

// Closes the file; marks it failed when the close reports an error (so a
// write that the system deferred and then lost is still noticed).
void closeFile(PlatformFile& file);

// Which file an open file is (its device and its number there), so that two
// names of one file are known as one, and how many names it has. `known` is
// false when the system does not tell.
struct FileIdentity {
  bool known = false;
  std::uint64_t device = 0;
  std::uint64_t number = 0;
  std::uint64_t names = 1;
  bool sameAs(const FileIdentity& other) const {
    return known && other.known && device == other.device && number == other.number;
  }
};
FileIdentity identityOf(PlatformFile& file);

// A file the user named for a report (the page, the CSV, a drawing; a path
// in the narrow code page): made where missing and, unlike an output, taken
// as it stands, a link followed and a pipe, a terminal or a device written
// to, since the user chose it. Its bytes are kept until emptyReport, so that
// a name that turns out to be a file of the project is refused untouched. A
// FIFO that no program reads is refused at once (kNotRegularFile) rather
// than waited on for good.
PlatformFile openReport(const std::string& path);

// A report that goes into a folder of the user's own (the page of a folder
// dropped onto the inspector, a path in the narrow code page), opened as an
// output is: made where nothing stands, kept only where a regular file
// stands, never through a link or a reparse point (kNotRegularFile), never
// waiting. Its bytes are kept until emptyReport.
PlatformFile openReportAsOutput(const std::string& path);

// Cuts a report that is a file on a disk to 0 bytes (a pipe or a device is
// left as it is). Marks the file failed when the cut fails.
void emptyReport(PlatformFile& file);

// Writes `size` bytes at `offset` of a report that is a file on a disk,
// whatever the offset of the descriptor it was opened through, and where a
// pipe or a device stands (which have no offsets); `offset` moves past them.
// Marks the file failed when the write fails or falls short.
void appendToReport(PlatformFile& file, std::uint64_t& offset, const char* data, std::size_t size);

// Whether an open report is the program's standard output, of whatever kind
// (a file, a pipe, a terminal), so that nothing else is written there.
bool isStandardOutput(PlatformFile& file);

#endif  // TENDON_PLATFORM_FILE_IO_H_
