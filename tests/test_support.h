#ifndef TENDON_TESTS_TEST_SUPPORT_H_
#define TENDON_TESTS_TEST_SUPPORT_H_

#include <cstdint>
#include <filesystem>
#include <string>

// A fresh folder that is removed with everything in it when the test ends,
// even after a failed assertion. With `enter`, it is the working directory
// for its lifetime.
class ScopedTempDir {
 public:
  explicit ScopedTempDir(bool enter = false);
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
// code under test: a byte string that grows with zero bytes as values are
// placed into it.
class ExpectedBytes {
 public:
  void putDouble(std::uint64_t offset, double value);
  void putBytes(std::uint64_t offset, const std::string& bytes);
  void growTo(std::uint64_t size);
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The double in the 8 bytes at `offset` of `bytes`, read little-endian.
double doubleAt(const std::string& bytes, std::uint64_t offset);
std::uint64_t bitsOf(double value);

#endif  // TENDON_TESTS_TEST_SUPPORT_H_
