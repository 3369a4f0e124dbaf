#ifndef TENDON_PLATFORM_FILE_IO_H_
#define TENDON_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

// Why a file could not be opened, read or written, in messages' terms.
enum class FileFailure {
  kNone,
  kMissing,         // nothing of that name
  kDenied,          // no permission, or held by another program
  kNotRegularFile,  // a link, a folder, a FIFO or a device stands there
  kSizeUnknown,     // a system file (/proc) whose file system gives no size
  kInUse,           // another conversion of the folder is writing it
  kOutOfMemory,     // memory ran out while the file was read
  kOther,           // a read or write error, a full disk, ...
};

// Closes a handle, ignoring the outcome: for handles abandoned, not closed.
void closeHandleQuietly(std::intptr_t handle);

// An open file owned by this value (a moved-from value is a file that did not
// open), closed with its owner. Once failed, every later operation on it does
// nothing; one that did not open starts failed. Opened in binary mode, with no
// sharing restriction.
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

  // For the platform's implementations: owns `handle`, just opened.
  static PlatformFile adopt(std::intptr_t handle) {
    PlatformFile file;
    file.handle_ = handle;
    file.failed_ = false;
    return file;
  }

  // Another value for `file`'s open file (to read at offsets on another
  // thread, or to try what may fail without failing `file`): its failures are
  // its own; it never closes the file, which must outlive it. Not for
  // closeFile.
  static PlatformFile borrow(const PlatformFile& file) {
    PlatformFile borrowed;
    borrowed.handle_ = file.handle_;
    borrowed.failed_ = file.failed_;
    borrowed.owned_ = false;
    return borrowed;
  }

  // Makes the first failure of `borrowed` (see borrow) this file's own, as if
  // it had failed here.
  void takeFailureOf(const PlatformFile& borrowed) {
    if (borrowed.failed_) markFailed(borrowed.failure_, borrowed.systemError_);
  }

  bool failed() const { return failed_; }
  // The cause of the first failure: its kind, and errno or GetLastError()
  // (0 where the program itself refused the file).
  FileFailure failure() const { return failure_; }
  int systemError() const { return systemError_; }

  // For the platform's implementations: the handle (-1 when closed or never
  // opened); giving it up unclosed; failing the file (the first cause kept).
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

// The system's words for the cause of the first failure (English on POSIX in
// the C locale), or "" when none.
std::string systemErrorText(const PlatformFile& file);

// Opens `path` (narrow code page) for reading; a link to a regular file is
// followed: reading harms nothing.
PlatformFile openForReading(const std::string& path);

// Opens the file `name` (UTF-8) in the folder `folder` (narrow code page)
// for reading.
PlatformFile openInFolderForReading(const std::string& folder, const std::string& name);

// Reads up to `size` bytes; returns the count, 0 at the end of the file, or
// -1 (and marks the file failed) on a read error.
std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size);

// Reads `file` to its end in pieces of at most `blockSize` bytes into
// `buffer`, each handed to `consume(data, size)`. Returns false (the file
// failed) when a read fails.
template <typename Consume>
bool readInBlocks(PlatformFile& file, char* buffer, std::size_t blockSize, Consume&& consume) {
  while (true) {
    const std::ptrdiff_t got = readFromFile(file, buffer, blockSize);
    if (got < 0) return false;
    if (got == 0) return true;
    consume(static_cast<const char*>(buffer), static_cast<std::size_t>(got));
  }
}

// As readInBlocks, for the bytes [begin, end) (fewer when the file is
// shorter), read at their offsets: the file's position is not used, so
// threads may share the file. Returns false when a read fails.
template <typename Consume>
bool readRangeInBlocks(PlatformFile& file, std::uint64_t begin, std::uint64_t end, char* buffer,
                       std::size_t blockSize, Consume&& consume);

// Reads up to `size` bytes at `offset`, fewer only at the end of the file;
// returns the count, or -1 (the file failed) on a read error.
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

// An open file's size and last write time (nanoseconds since 1970). Return
// false (the file failed) when unknown.
bool fileSizeOf(PlatformFile& file, std::uint64_t& size);
bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds);

// Outputs are opened by bare names (UTF-8, in the working directory), only
// where a regular file or nothing stands: a link (even to a regular file), a
// folder, a FIFO or a device is refused (kNotRegularFile) and left untouched,
// so a conversion never writes outside the project folder and never blocks.

// Opens `name` for writing, keeping its bytes; makes it (and sets `created`)
// only where nothing stands, not even a dangling link.
PlatformFile openOutputKeepingBytes(const std::string& name, bool& created);

// Cuts an open output to `size` bytes, only when it holds more (on ext4 a
// file cut to 0 is flushed at its close, milliseconds on the largest
// projects). Marks the file failed when the cut fails.
void cutOutput(PlatformFile& file, std::uint64_t size);

// Opens the output `name` that a new file will replace, for writing but never
// written, so that one read-only or (on Windows) held by a program that
// forbids its replacement is refused before anything is written. kMissing
// when nothing stands there.
PlatformFile openOutputToReplace(const std::string& name);

// Makes `name` a new empty file for writing, first removing any file or link
// there (a folder stays, and this fails); with `like` (an open file), its
// permissions.
PlatformFile createReplacement(const std::string& name, PlatformFile* like);

// Puts `from` in the place of `to` in one step: `to` is always the old file or
// the new, whole. Where the system can, the old file then stands as `from`
// (`oldKept`), so the same call puts it back. On failure (`done` false, with
// errno or GetLastError()) nothing moved.
struct Replacement {
  bool done = false;
  bool oldKept = false;
  int systemError = 0;
};
Replacement replaceOutput(const std::string& from, const std::string& to);

// Grows the file to at least `size` bytes, zeros, their room taken from the
// disk now so later writes within cannot fail for want of it. Marks the file
// failed when it cannot.
void growOutput(PlatformFile& file, std::uint64_t size);

// Takes a conversion's lock on a folder's outputs, through its open name
// table, until that closes. Returns false (the file failed as kInUse) when
// another conversion holds it; true where the file system has no locks.
bool lockOutputs(PlatformFile& file);

// Removes the output `name` this conversion made (a link itself, never what
// it points to). Returns false when it could not.
bool removeCreatedOutput(const std::string& name);

// Writes `size` bytes at `offset`; a gap before it reads as zeros. Marks the
// file failed when the write fails or falls short.
void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size);

// Closes the file; marks it failed when the close reports an error (a
// deferred write that was lost).
void closeFile(PlatformFile& file);

// Which file an open file is (device and number), so two names of one file
// are known as one, and how many names it has. `known` false when the system
// does not tell.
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

// A report file the user named (narrow code page): made where missing and,
// unlike an output, taken as it stands (a link followed; a pipe, terminal or
// device written to). Its bytes are kept until emptyReport, so a name that
// proves to be a project file is refused untouched. A FIFO no program reads
// is refused at once (kNotRegularFile), not waited on.
PlatformFile openReport(const std::string& path);

// A report into a folder of the user's (the page of a folder dropped onto the
// inspector; narrow code page), opened as an output is: made where nothing
// stands, kept only where a regular file stands, never through a link or a
// reparse point (kNotRegularFile), never waiting. Bytes kept until
// emptyReport.
PlatformFile openReportAsOutput(const std::string& path);

// Cuts a report on a disk to 0 bytes (a pipe or device is left as it is).
// Marks the file failed when the cut fails.
void emptyReport(PlatformFile& file);

// Writes `size` bytes at `offset` of a report on a disk (whatever its
// descriptor's offset), or to a pipe or device (no offsets); `offset` moves
// past them. Marks the file failed when the write fails or falls short.
void appendToReport(PlatformFile& file, std::uint64_t& offset, const char* data, std::size_t size);

// Whether an open report is the program's standard output (a file, a pipe, a
// terminal), so nothing else is written there.
bool isStandardOutput(PlatformFile& file);

#endif  // TENDON_PLATFORM_FILE_IO_H_
