/*
 * Supplies tests with scratch folders, whole-file reading and writing, and expected file contents
 * to compare against. Doubles pass through bitsOf as bit patterns, and putDouble and doubleAt fix
 * the byte order by shifting, so that what one places the other reads back on a host of either
 * endianness.
 */
#include "tests/test_support.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

ScopedTempDir::ScopedTempDir(bool enter, const fs::path& parent) : entered_(enter) {
  const fs::path base = parent.empty() ? fs::temp_directory_path() : parent;
  std::random_device seed;
  std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(
                                      std::chrono::steady_clock::now().time_since_epoch().count()));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path candidate = base / ("tendon-test-" + std::to_string(random()));
    // An existing folder makes this return false, so it is not taken over and another random name
    // is tried; other errors throw.
    if (fs::create_directory(candidate)) {
      path_ = candidate;
      break;
    }
  }
  if (path_.empty()) throw std::runtime_error("cannot create a scratch folder");
  if (entered_) {
    previous_ = fs::current_path();
    fs::current_path(path_);
  }
}

ScopedTempDir::~ScopedTempDir() {
  std::error_code ignored;
  // Leaving comes before removal, since Windows refuses to delete a working directory and a
  // relative path_ resolves from the previous folder. The error codes keep the destructor from
  // throwing.
  if (entered_) fs::current_path(previous_, ignored);
  // Tests make folders unreadable on purpose; give them back first.
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator opens a folder on the next increment, so rights added here come in time for the
    // descent.
    fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  }
  fs::remove_all(path_, ignored);
}

std::string readFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  // An empty file sets the fail bit on content, yet str() still returns an empty string.
  content << in.rdbuf();
  return content.str();
}

void writeFileBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::uint64_t bitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

void ExpectedBytes::putBytes(std::uint64_t offset, const std::string& bytes) {
  file_.write(offset, bytes.data(), bytes.size());
}

void ExpectedBytes::putDouble(std::uint64_t offset, double value) {
  const std::uint64_t bits = bitsOf(value);
  char le[8];
  // Lowest byte first: 1.0 has the bits 0x3FF0000000000000, so le[6] is 0xF0 and le[7] is 0x3F.
  for (int i = 0; i < 8; ++i) le[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  file_.write(offset, le, sizeof le);
}

double doubleAt(const std::string& bytes, std::uint64_t offset) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) {
    // The unsigned cast keeps bytes from 0x80 up from sign-extending over the bits already
    // gathered; at() throws if the text ends before all eight bytes.
    bits = (bits << 8) | static_cast<unsigned char>(bytes.at(offset + i));
  }
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}
