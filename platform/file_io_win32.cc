#include "platform/file_io.h"

#include <windows.h>

#include <string>

#include "platform/wide_text_win32.h"

namespace {

// Other programs (KORVANTE among them) may keep reading and writing the
// project's files while we write them.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr DWORD kLargestTransfer = 1u << 30;

HANDLE handleOf(const PlatformFile& file) {
  return reinterpret_cast<HANDLE>(file.handle);
}

PlatformFile openWide(const std::wstring& name, DWORD access, DWORD disposition) {
  PlatformFile file;
  std::wstring path;
  if (!apiPath(name, path)) return file;
  const HANDLE handle = CreateFileW(path.c_str(), access, kShareAll, nullptr, disposition,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return file;
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  file.failed = false;
  return file;
}

PlatformFile openUtf8(const std::string& name, DWORD access, DWORD disposition) {
  std::wstring wide;
  if (!utf8ToWide(name, wide)) return PlatformFile{};
  return openWide(wide, access, disposition);
}

}  // namespace

PlatformFile openForReading(const std::string& path) {
  std::wstring wide;
  if (!ansiToWide(path, wide)) return PlatformFile{};
  return openWide(wide, GENERIC_READ, OPEN_EXISTING);
}

PlatformFile openInFolderForReading(const std::string& folder, const std::string& name) {
  std::wstring wideFolder;
  std::wstring wideName;
  if (!ansiToWide(folder, wideFolder) || !utf8ToWide(name, wideName)) return PlatformFile{};
  if (!wideFolder.empty() && wideFolder.back() != L'\\' && wideFolder.back() != L'/' &&
      wideFolder.back() != L':') {
    wideFolder += L'\\';
  }
  return openWide(wideFolder + wideName, GENERIC_READ, OPEN_EXISTING);
}

std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size) {
  if (file.failed) return -1;
  const DWORD wanted = size > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(handleOf(file), data, wanted, &got, nullptr)) {
    if (GetLastError() == ERROR_HANDLE_EOF) return 0;
    file.failed = true;
    return -1;
  }
  return static_cast<std::ptrdiff_t>(got);
}

PlatformFile createForWriting(const std::string& name) {
  return openUtf8(name, GENERIC_WRITE, CREATE_ALWAYS);
}

PlatformFile openForUpdate(const std::string& name) {
  return openUtf8(name, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
}

bool createIfMissing(const std::string& name) {
  PlatformFile file = openUtf8(name, GENERIC_WRITE, CREATE_NEW);
  if (file.failed) return GetLastError() == ERROR_FILE_EXISTS;
  closeFile(file);
  return !file.failed;
}

void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data,
                   std::size_t size) {
  if (file.failed) return;
  while (size > 0) {
    OVERLAPPED position = {};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD chunk = size > kLargestTransfer ? kLargestTransfer : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(handleOf(file), data, chunk, &put, &position) || put == 0) {
      file.failed = true;
      return;
    }
    data += put;
    size -= put;
    offset += put;
  }
}

void closeFile(PlatformFile& file) {
  if (file.handle == -1) return;
  if (!CloseHandle(handleOf(file))) file.failed = true;
  file.handle = -1;
}
