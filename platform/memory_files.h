#ifndef TENDON_PLATFORM_MEMORY_FILES_H_
#define TENDON_PLATFORM_MEMORY_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sparse_bytes.h"

// For tests and fuzzers only, never in the product: platform/file_io_memory.cc
// serves platform/file_io.h from files in memory, linked in place of the real
// ones. Files are sparse (only written pages; holes read as zeros), so a
// source naming tendon 999 costs only what is written. Names are the paths as
// passed, but a leading "./" names the working folder as on a disk: outputs
// written by bare names are what an audit of "." reads. The files live for
// the process (the one global state: the functions stood in for take no
// context) until resetMemoryFiles. Safe from several threads at once.

void resetMemoryFiles();
void putMemoryFile(const std::string& name, const std::string& bytes);
bool memoryFileExists(const std::string& name);
std::uint64_t memoryFileSize(const std::string& name);
// The file's bytes, or nullptr when there is no such file.
const SparseBytes* memoryFileBytes(const std::string& name);
// Places `bytes` at `offset` (the file made when missing); a gap reads as
// zeros.
void writeMemoryFile(const std::string& name, std::uint64_t offset, const std::string& bytes);
// Cuts the file to `size` bytes or lets it grow to them (holes stay holes).
void resizeMemoryFile(const std::string& name, std::uint64_t size);
void removeMemoryFile(const std::string& name);
// Renames `from` to `to`, replacing what stood there, holes kept.
void renameMemoryFile(const std::string& from, const std::string& to);
// Every file's name, in byte order.
std::vector<std::string> memoryFileNames();

// Operations that can be told to fail: an open (of a missing output too,
// before it is made), a write, a close, the making of a missing output, a read
// (through any handle, in the order the reads come).
enum class MemoryOperation { kOpen, kWrite, kClose, kCreate, kRead };

// Makes the `nth` (from 1) `operation` on `name` fail, once. A new call
// replaces the plan; resetMemoryFiles clears it.
void failMemoryOperation(const std::string& name, MemoryOperation operation, int nth);

// Whether the planned failure has happened.
bool memoryFailureHappened();

#endif  // TENDON_PLATFORM_MEMORY_FILES_H_
