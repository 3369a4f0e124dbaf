#ifndef TENDON_TESTS_TEST_SUPPORT_H_
#define TENDON_TESTS_TEST_SUPPORT_H_

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/sparse_bytes.h"

// A fresh folder that is removed with everything in it when the test ends,
// even after a failed assertion. With `enter`, it is the working directory
// for its lifetime. It is made in `parent`, or in the system's temporary
// folder when that is empty.
class ScopedTempDir {
 public:
  explicit ScopedTempDir(bool enter = false, const std::filesystem::path& parent = {});
  ~ScopedTempDir();
  ScopedTempDir(const ScopedTempDir&) = delete;
  ScopedTempDir& operator=(const ScopedTempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
  bool entered_;
};

std::string readFileBytes(const std::filesystem::path& path);
void writeFileBytes(const std::filesystem::path& path, const std::string& bytes);

// Bytes of a file as the format says it must be, built independently of the
// code under test: a file that grows with zero bytes as values are placed
// into it. Sparse (platform/sparse_bytes.h), so that a table that names
// tendon 999 costs only the bytes placed.
class ExpectedBytes {
 public:
  void putDouble(std::uint64_t offset, double value);
  void putBytes(std::uint64_t offset, const std::string& bytes);
  void growTo(std::uint64_t size) { file_.growTo(size); }
  // The whole file, holes as zero bytes.
  std::string bytes() const { return file_.range(0, static_cast<std::size_t>(file_.size())); }
  const SparseBytes& sparse() const { return file_; }

 private:
  SparseBytes file_;
};

// The double in the 8 bytes at `offset` of `bytes`, read little-endian.
double doubleAt(const std::string& bytes, std::uint64_t offset);
std::uint64_t bitsOf(double value);

#endif  // TENDON_TESTS_TEST_SUPPORT_H_
