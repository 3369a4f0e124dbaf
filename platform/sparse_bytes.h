#ifndef TENDON_PLATFORM_SPARSE_BYTES_H_
#define TENDON_PLATFORM_SPARSE_BYTES_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A file's bytes with holes, for tests and fuzzers: only written pages are
// held (holes read as zeros), in chunks of many pages, so an 80 MB file with a
// few hundred bytes per block costs little and needs few allocations (none so
// large that the allocator hands it back to the system at once).
class SparseBytes {
 public:
  static constexpr std::size_t kPageSize = 256;
  static constexpr std::size_t kPagesPerChunk = 64;

  // Places `size` bytes at `offset`; the file grows to cover them.
  void write(std::uint64_t offset, const char* data, std::size_t size);
  void growTo(std::uint64_t size);
  std::uint64_t size() const { return size_; }
  // The bytes [offset, offset + size), cut at the end of the file.
  std::string range(std::uint64_t offset, std::size_t size) const;
  // The same bytes, holes as zeros, and the same size.
  bool sameBytes(const SparseBytes& other) const;

 private:
  // Position of page `index` in indices_, or the place it would go.
  std::size_t find(std::uint64_t index) const;
  char* page(std::uint64_t index);
  const char* pageOrNull(std::uint64_t index) const;
  const char* bytesAt(std::size_t place) const;

  std::uint64_t size_ = 0;
  // Sorted page indices, and the place (a count of pages into the chunks)
  // of each page's bytes.
  std::vector<std::uint64_t> indices_;
  std::vector<std::size_t> places_;
  std::vector<std::unique_ptr<char[]>> chunks_;
  std::size_t pagesHeld_ = 0;
  // The page written last: writes mostly go on in the same page.
  std::uint64_t lastIndex_ = 0;
  char* lastPage_ = nullptr;
};

#endif  // TENDON_PLATFORM_SPARSE_BYTES_H_
