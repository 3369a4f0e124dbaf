#ifndef TENDON_PLATFORM_FILE_IO_H_
#define TENDON_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

// A file opened through the platform. Once `failed` is set, every later
// operation on it does nothing; a file that did not open starts failed.
// Files are opened without any sharing restriction and in binary mode.
struct PlatformFile {
  std::intptr_t handle = -1;
  bool failed = true;
};

// Opens the file at `path`, a path in the system's narrow code page, for
// reading.
PlatformFile openForReading(const std::string& path);

// Opens the file `name` (UTF-8) in the folder `folder` (narrow code page)
// for reading.
PlatformFile openInFolderForReading(const std::string& folder, const std::string& name);

// Reads up to `size` bytes; returns the count, 0 at the end of the file, or
// -1 (and marks the file failed) on a read error.
std::ptrdiff_t readFromFile(PlatformFile& file, char* data, std::size_t size);

// Creates the file `name` (UTF-8; relative names lie in the working
// directory) for writing, or empties it when it exists.
PlatformFile createForWriting(const std::string& name);

// Opens the existing file `name` for reading and writing, keeping its bytes.
PlatformFile openForUpdate(const std::string& name);

// Creates `name` as an empty file when nothing of that name exists; never
// empties an existing file. Returns false when it could not.
bool createIfMissing(const std::string& name);

// Writes `size` bytes at the absolute `offset`; a gap before it reads as
// zero bytes. Marks the file failed when the write fails or falls short.
void writeAtOffset(PlatformFile& file, std::uint64_t offset, const char* data,
                   std::size_t size);

// Closes the file; marks it failed when the close reports an error (so a
// write that the system deferred and then lost is still noticed).
void closeFile(PlatformFile& file);

#endif  // TENDON_PLATFORM_FILE_IO_H_
