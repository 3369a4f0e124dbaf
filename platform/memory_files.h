#ifndef TENDON_PLATFORM_MEMORY_FILES_H_
#define TENDON_PLATFORM_MEMORY_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sparse_bytes.h"

// For tests and fuzzers only: platform/file_io_memory.cc serves the
// functions of platform/file_io.h from files held in memory, so that an
// export runs without the disk. It is linked in place of the real file
// functions and is never part of the product. Files are sparse: they hold
// only the pages that were written (holes read as zero bytes), so a source
// that names tendon 999 costs only what is written. Names are the paths
// exactly as the program passes them, but for a leading "./", which names
// the working folder as on a disk: the outputs a conversion writes by their
// bare names are the ones an audit of the folder "." reads. The files live
// for the process (the one piece of global state, since the functions it
// stands in for take no context), and resetMemoryFiles empties them. The
// functions may be called from several threads at once, as the reader of a
// large source does.

void resetMemoryFiles();
void putMemoryFile(const std::string& name, const std::string& bytes);
bool memoryFileExists(const std::string& name);
std::uint64_t memoryFileSize(const std::string& name);
// The file's bytes, or nullptr when there is no such file.
const SparseBytes* memoryFileBytes(const std::string& name);
// Places `bytes` at `offset` of the file (made when missing); a gap before
// them reads as zero bytes.
void writeMemoryFile(const std::string& name, std::uint64_t offset, const std::string& bytes);
// Cuts the file to `size` bytes or lets it grow to them (holes stay holes).
void resizeMemoryFile(const std::string& name, std::uint64_t size);
void removeMemoryFile(const std::string& name);
// Gives the file `from` the name `to` (replacing what stood there), bytes
// and holes as they are.
void renameMemoryFile(const std::string& from, const std::string& to);
// Every file's name, in byte order.
std::vector<std::string> memoryFileNames();

// Operations that can be told to fail: any open of the file (of a missing
// output too, before it is made), a write, a close, the making of a
// missing output, and a read (through any handle of the file, in the order
// the reads come).
enum class MemoryOperation { kOpen, kWrite, kClose, kCreate, kRead };

// Makes the `nth` (from 1) operation of kind `operation` on the file `name`
// fail, once. A new call replaces the previous plan; resetMemoryFiles
// clears it.
void failMemoryOperation(const std::string& name, MemoryOperation operation, int nth);

// Whether the planned failure has happened.
bool memoryFailureHappened();

#endif  // TENDON_PLATFORM_MEMORY_FILES_H_
