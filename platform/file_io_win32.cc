#include "platform/file_io.h"

#include <windows.h>

#include <string>

#include "platform/file_cause.h"
#include "platform/reparse_tag.h"
#include "platform/wide_text_win32.h"

namespace {

// Other programs (KORVANTE among them) may keep reading and writing the
// project's files while we write them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// ReadFile and WriteFile take a DWORD length, so larger sizes go in pieces; cast straight to
// DWORD, a size of 4 GiB would become 0.
constexpr DWORD kLargestTransfer = 1u << 30;

HANDLE handleOf(const PlatformFile& file) { return reinterpret_cast<HANDLE>(file.handle()); }

FileFailure failureOf(DWORD error) {
  return failureKindOf(causeOfSystemError(static_cast<int>(error)));
}

void markFailed(PlatformFile& file, DWORD error) {
  file.markFailed(failureOf(error), static_cast<int>(error));
}

// With OPEN_ALWAYS, `existed` tells whether the file stood before.
PlatformFile openWide(const std::wstring& name, DWORD access, DWORD disposition, DWORD flags,
                      bool* existed = nullptr) {
  PlatformFile file;
  std::wstring path;
  if (!apiPath(name, path)) {
    markFailed(file, ERROR_INVALID_NAME);
    return file;
  }
  const HANDLE handle = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL | flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    markFailed(file, GetLastError());
    return file;
  }
  // On success CreateFileW sets this code when OPEN_ALWAYS found the file, so it has to be read
  // before any other system call.
  if (existed != nullptr) *existed = GetLastError() == ERROR_ALREADY_EXISTS;
  return PlatformFile::adopt(reinterpret_cast<std::intptr_t>(handle));
}

// Whether the open `file`'s attributes hold one of `refused`; a reparse
// point only when it stands for another name (a cloud placeholder does not).
bool hasRefusedAttribute(HANDLE file, DWORD attributes, DWORD refused) {
  const DWORD found = attributes & refused;
  if ((found & ~static_cast<DWORD>(FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return true;
  if (found == 0) return false;
  FILE_ATTRIBUTE_TAG_INFO tag;
  return !GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) ||
         reparseTagIsNameSurrogate(tag.ReparseTag);
}

// `file` when it is on a disk and has none of `refused`; otherwise closed and
// failed as no regular file.
PlatformFile keptIfDiskFile(PlatformFile file, DWORD refused) {
  if (file.failed()) return file;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(handleOf(file)) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handleOf(file), &info) ||
      hasRefusedAttribute(handleOf(file), info.dwFileAttributes, refused)) {
    CloseHandle(reinterpret_cast<HANDLE>(file.release()));
    file.markFailed(FileFailure::kNotRegularFile);
  }
  return file;
}

// Read only from a disk: a device or pipe where a project file belongs would
// hang the reader or feed it without end.
constexpr DWORD kNotReadable = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE;

// Access is denied alike to a folder, a read-only file and a file of
// another user: what stands at `name` tells the first two apart.
PlatformFile refinedDenial(const std::wstring& name, PlatformFile file) {
  std::wstring path;
  if (file.systemError() != ERROR_ACCESS_DENIED || !apiPath(name, path)) return file;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return file;
  PlatformFile refined;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    refined.markFailed(FileFailure::kNotRegularFile, ERROR_ACCESS_DENIED);
  } else if (attributes & FILE_ATTRIBUTE_READONLY) {
    refined.markFailed(FileFailure::kDenied, ERROR_FILE_READ_ONLY);
  } else {
    return file;
  }
  return refined;
}

// Opened on the reparse point itself, never through it; kept only when on a
// disk and standing for no other name.
PlatformFile openOutput(const std::string& name, DWORD access, DWORD disposition,
                        bool* existed = nullptr) {
  std::wstring wide;
  if (!utf8ToWide(name, wide)) {
    PlatformFile refused;
    markFailed(refused, ERROR_INVALID_NAME);
    return refused;
  }
  return keptIfDiskFile(refinedDenial(wide, openWide(wide, access, disposition,
                                                     FILE_FLAG_OPEN_REPARSE_POINT, existed)),
                        kNotReadable | FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace

void closeHandleQuietly(std::intptr_t handle) { CloseHandle(reinterpret_cast<HANDLE>(handle)); }

std::string systemErrorText(const PlatformFile& file) {
  if (file.systemError() == 0) return std::string();
  char* text = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(file.systemError()), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US),
      reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result =
      length == 0 ? "error " + std::to_string(file.systemError()) : std::string(text, length);
  if (text != nullptr) LocalFree(text);
  while (!result.empty() &&
         (result.back() == '\n' || result.back() == '\r' || result.back() == '.')) {
    result.pop_back();
  }
  return result;
}

namespace {

// Opens the file at `path`, a path in the ANSI code page.
PlatformFile openNarrow(const std::string& path, DWORD access, DWORD disposition) {
  std::wstring wide;
  if (!ansiToWide(path, wide)) {
    PlatformFile refused;
    markFailed(refused, ERROR_INVALID_NAME);
    return refused;
  }
  return openWide(wide, access, disposition, 0);
}

}  // namespace

PlatformFile openForReading(const std::string& path) {
  return keptIfDiskFile(openNarrow(path, GENERIC_READ, OPEN_EXISTING), kNotReadable);
}

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  std::wstring wideFolder;
  std::wstring wideName;
  if (!ansiToWide(folder, wideFolder) || !utf8ToWide(name, wideName)) {
    PlatformFile refused;
    markFailed(refused, ERROR_INVALID_NAME);
    return refused;
  }
  // No separator after a colon: "C:" with "a.txt" means the drive's current folder, while
  // "C:\a.txt" would mean its root. An empty folder leaves the name relative to the working
  // folder.
  if (!wideFolder.empty() && wideFolder.back() != L'\\' && wideFolder.back() != L'/' &&
      wideFolder.back() != L':') {
    wideFolder += L'\\';
  }
  return keptIfDiskFile(openWide(wideFolder + wideName, GENERIC_READ, OPEN_EXISTING, 0),
                        kNotReadable);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  if (file.failed()) return -1;
  const DWORD wanted = size > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(handleOf(file), data, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    markFailed(file, error);
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

std::ptrdiff_t readAtOffset(PlatformFile& file, std::uint64_t offset, char* data,
                            std::size_t size) {
  if (file.failed()) return -1;
  std::size_t done = 0;
  while (done < size) {
    OVERLAPPED position = {};
    const std::uint64_t at = offset + done;
    position.Offset = static_cast<DWORD>(at & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(at >> 32);
    const std::size_t left = size - done;
    const DWORD wanted = left > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(left);
    DWORD got = 0;
    if (!ReadFile(handleOf(file), data + done, wanted, &got, &position)) {
      const DWORD error = GetLastError();
      if (error == ERROR_HANDLE_EOF) break;
      markFailed(file, error);
      return -1;
    }
    if (got == 0) break;
    done += got;
  }
  return static_cast<std::ptrdiff_t>(done);
}

bool fileSizeOf(PlatformFile& file, std::uint64_t& size) {
  LARGE_INTEGER bytes;
  if (file.failed()) return false;
  if (!GetFileSizeEx(handleOf(file), &bytes)) {
    markFailed(file, GetLastError());
    return false;
  }
  size = static_cast<std::uint64_t>(bytes.QuadPart);
  return true;
}

bool modificationTimeOf(PlatformFile& file, std::int64_t& nanoseconds) {
  FILETIME written;
  if (file.failed()) return false;
  if (!GetFileTime(handleOf(file), nullptr, nullptr, &written)) {
    markFailed(file, GetLastError());
    return false;
  }
  // 100 ns ticks since 1601.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(written.dwHighDateTime) << 32) | written.dwLowDateTime;
  // The subtraction moves the start to 1970, and the factor 100 makes nanoseconds of ticks:
  // 116444736010000000 ticks are 10000000 past it, so 1000000000 ns or one second. Signed, so that
  // earlier times come out negative.
  nanoseconds = (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
  return true;
}

PlatformFile openOutputKeepingBytes(const std::string& name, bool& created) {
  // On the reparse point itself, a dangling link is opened (and refused)
  // rather than made.
  bool existed = true;
  PlatformFile file = openOutput(name, GENERIC_WRITE, OPEN_ALWAYS, &existed);
  // `existed` tells nothing about an open that failed, so the failure is tested first.
  created = !file.failed() && !existed;
  return file;
}

void cutOutput(PlatformFile& file, std::uint64_t size) {
  std::uint64_t now = 0;
  if (!fileSizeOf(file, now) || now <= size) return;
  FILE_END_OF_FILE_INFO end = {};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end)) {
    markFailed(file, GetLastError());
  }
}

PlatformFile openOutputToReplace(const std::string& name) {
  // With the right to delete it: a program that forbids its replacement is
  // met now, not once the new file waits.
  return openOutput(name, GENERIC_WRITE | DELETE, OPEN_EXISTING);
}

PlatformFile createReplacement(const std::string& name, PlatformFile*) {
  // Only a file of a run cut short can stand there; a new file gets the
  // folder's permissions, as the old one did.
  removeCreatedOutput(name);
  PlatformFile file = openOutput(name, GENERIC_WRITE | DELETE, CREATE_NEW);
  if (file.failed() &&
      (file.systemError() == ERROR_FILE_EXISTS || file.systemError() == ERROR_ALREADY_EXISTS)) {
    // What stands there could not be removed: a folder.
    PlatformFile blocked;
    blocked.markFailed(FileFailure::kNotRegularFile, file.systemError());
    return blocked;
  }
  return file;
}

Replacement replaceOutput(const std::string& from, const std::string& to) {
  Replacement replaced;
  std::wstring wideFrom;
  std::wstring wideTo;
  std::wstring pathFrom;
  std::wstring pathTo;
  if (!utf8ToWide(from, wideFrom) || !utf8ToWide(to, wideTo) || !apiPath(wideFrom, pathFrom) ||
      !apiPath(wideTo, pathTo)) {
    replaced.systemError = ERROR_INVALID_NAME;
    return replaced;
  }
  replaced.done = MoveFileExW(pathFrom.c_str(), pathTo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
  if (!replaced.done) replaced.systemError = static_cast<int>(GetLastError());
  return replaced;
}

void growOutput(PlatformFile& file, std::uint64_t size) {
  std::uint64_t now = 0;
  if (!fileSizeOf(file, now) || now >= size) return;
  // A file that is not sparse gets its clusters with its new end.
  FILE_END_OF_FILE_INFO end = {};
  end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
  if (!SetFileInformationByHandle(handleOf(file), FileEndOfFileInfo, &end, sizeof end)) {
    markFailed(file, GetLastError());
  }
}

namespace {

// One byte far beyond any name table's end: it keeps out only another
// conversion, never a program using the file's bytes.
constexpr std::uint64_t kLockOffset = 1ull << 62;

}  // namespace

bool lockOutputs(PlatformFile& file) {
  if (file.failed()) return false;
  OVERLAPPED at = {};
  at.Offset = static_cast<DWORD>(kLockOffset & 0xFFFFFFFFu);
  at.OffsetHigh = static_cast<DWORD>(kLockOffset >> 32);
  if (LockFileEx(handleOf(file), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                 &at)) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) return true;
  file.markFailed(FileFailure::kInUse, static_cast<int>(error));
  return false;
}

bool removeCreatedOutput(const std::string& name) {
  std::wstring wide;
  std::wstring path;
  if (!utf8ToWide(name, wide) || !apiPath(wide, path)) return false;
  return DeleteFileW(path.c_str()) != 0;
}

namespace {

// Writes all `size` bytes, at `*offset` and on from there, or where the
// file stands when `offset` is null (a pipe has no offsets).
void writeWhole(PlatformFile& file, const char* data, std::size_t size, std::uint64_t* offset) {
  if (file.failed()) return;
  while (size > 0) {
    OVERLAPPED position = {};
    if (offset != nullptr) {
      position.Offset = static_cast<DWORD>(*offset & 0xFFFFFFFFu);
      position.OffsetHigh = static_cast<DWORD>(*offset >> 32);
    }
    const DWORD chunk = size > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(size);
    DWORD put = 0;
    // Without a position the bytes go where the file pointer stands, and the pointer moves on with
    // them.
    if (!WriteFile(handleOf(file), data, chunk, &put, offset != nullptr ? &position : nullptr)) {
      markFailed(file, GetLastError());
      return;
    }
    // A success that wrote nothing could repeat without end, so it counts as a full disk.
    if (put == 0) {
      markFailed(file, ERROR_DISK_FULL);
      return;
    }
    data += put;
    size -= put;
    if (offset != nullptr) *offset += put;
  }
}

}  // namespace

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data, std::size_t size) {
  writeWhole(file, data, size, &offset);
}

void closeFile(PlatformFile& file) {
  if (file.handle() == -1) return;
  // Given up before it is closed, so that even a failed close does not lead to a second one on the
  // same handle.
  const HANDLE handle = reinterpret_cast<HANDLE>(file.release());
  if (!CloseHandle(handle)) markFailed(file, GetLastError());
}

FileIdentity identityOf(PlatformFile& file) {
  FileIdentity identity;
  BY_HANDLE_FILE_INFORMATION info;
  if (file.failed() || GetFileType(handleOf(file)) != FILE_TYPE_DISK ||
      !GetFileInformationByHandle(handleOf(file), &info)) {
    return identity;
  }
  identity.known = true;
  identity.device = info.dwVolumeSerialNumber;
  identity.number = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
  identity.names = info.nNumberOfLinks;
  return identity;
}

// The result does not pass through keptIfDiskFile, so a pipe or a console is taken. Old bytes stay
// until emptyReport.
PlatformFile openReport(const std::string& path) {
  // A named pipe without its server fails the open at once: no wait.
  return openNarrow(path, GENERIC_WRITE, OPEN_ALWAYS);
}

PlatformFile openReportAsOutput(const std::string& path) {
  std::wstring wide;
  if (!ansiToWide(path, wide)) {
    PlatformFile refused;
    markFailed(refused, ERROR_INVALID_NAME);
    return refused;
  }
  PlatformFile file = openWide(wide, GENERIC_WRITE, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT);
  // A folder refuses writing as "access denied": say what stands there.
  std::wstring full;
  if (file.failed() && file.systemError() == ERROR_ACCESS_DENIED && apiPath(wide, full)) {
    const DWORD attributes = GetFileAttributesW(full.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      PlatformFile folder;
      folder.markFailed(FileFailure::kNotRegularFile);
      return folder;
    }
  }
  return keptIfDiskFile(std::move(file), kNotReadable | FILE_ATTRIBUTE_REPARSE_POINT);
}

bool isStandardOutput(PlatformFile& file) {
  // Only a file on a disk is known, by volume and index; a handle tells
  // nothing of a console or a pipe.
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  BY_HANDLE_FILE_INFORMATION report;
  BY_HANDLE_FILE_INFORMATION standard;
  return !file.failed() && output != nullptr && output != INVALID_HANDLE_VALUE &&
         GetFileType(handleOf(file)) == FILE_TYPE_DISK && GetFileType(output) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handleOf(file), &report) &&
         GetFileInformationByHandle(output, &standard) &&
         report.dwVolumeSerialNumber == standard.dwVolumeSerialNumber &&
         report.nFileIndexHigh == standard.nFileIndexHigh &&
         report.nFileIndexLow == standard.nFileIndexLow;
}

void emptyReport(PlatformFile& file) {
  if (file.failed() || GetFileType(handleOf(file)) != FILE_TYPE_DISK) return;
  LARGE_INTEGER start = {};
  if (!SetFilePointerEx(handleOf(file), start, nullptr, FILE_BEGIN) ||
      !SetEndOfFile(handleOf(file))) {
    markFailed(file, GetLastError());
  }
}

void appendToReport(PlatformFile& file, std::uint64_t& offset, const char* data, std::size_t size) {
  if (!file.failed() && GetFileType(handleOf(file)) == FILE_TYPE_DISK) {
    writeWhole(file, data, size, &offset);
  } else {
    writeWhole(file, data, size, nullptr);
    offset += size;
  }
}
