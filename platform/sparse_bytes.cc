/*
 * Keeps a sparse file as fixed-size pages, reached through a sorted index that says where in the
 * chunks each page lies. Writing splits data at page borders and makes pages on demand, while
 * reading and comparing add none and take an absent page as zeros. The size is kept apart from the
 * pages, so a file can grow without holding more.
 */
#include "platform/sparse_bytes.h"

#include <algorithm>
#include <cstring>

std::size_t SparseBytes::find(std::uint64_t index) const {
  // Pages are mostly added in increasing order, so look at the end first.
  if (!indices_.empty() && indices_.back() < index) return indices_.size();
  return static_cast<std::size_t>(std::lower_bound(indices_.begin(), indices_.end(), index) -
                                  indices_.begin());
}

// Place 130 is page 2 of chunk 2, at byte 512 of it.
const char* SparseBytes::bytesAt(std::size_t place) const {
  return chunks_[place / kPagesPerChunk].get() + (place % kPagesPerChunk) * kPageSize;
}

// The remembered pointer stays valid as later pages arrive, because a growing chunks_ moves the
// owning pointers and not the arrays.
char* SparseBytes::page(std::uint64_t index) {
  if (lastPage_ == nullptr || lastIndex_ != index) {
    const std::size_t at = find(index);
    if (at == indices_.size() || indices_[at] != index) {
      // Chunks are left uninitialised; each page is zeroed when it is taken.
      if (pagesHeld_ == chunks_.size() * kPagesPerChunk) {
        chunks_.emplace_back(new char[kPagesPerChunk * kPageSize]);
      }
      // Both lists take the entry at the same position to stay parallel; the bytes go to the next
      // free place, so no held page moves.
      indices_.insert(indices_.begin() + static_cast<std::ptrdiff_t>(at), index);
      places_.insert(places_.begin() + static_cast<std::ptrdiff_t>(at), pagesHeld_);
      std::memset(const_cast<char*>(bytesAt(pagesHeld_++)), 0, kPageSize);
    }
    lastIndex_ = index;
    lastPage_ = const_cast<char*>(bytesAt(places_[at]));
  }
  return lastPage_;
}

const char* SparseBytes::pageOrNull(std::uint64_t index) const {
  const std::size_t at = find(index);
  if (at == indices_.size() || indices_[at] != index) return nullptr;
  return bytesAt(places_[at]);
}

void SparseBytes::growTo(std::uint64_t size) { size_ = std::max(size_, size); }

void SparseBytes::write(std::uint64_t offset, const char* data, std::size_t size) {
  growTo(offset + size);
  while (size > 0) {
    // Ten bytes at offset 250 split into 6 for page 0 and 4 for page 1.
    const std::size_t within = static_cast<std::size_t>(offset % kPageSize);
    const std::size_t piece = std::min(size, kPageSize - within);
    std::memcpy(page(offset / kPageSize) + within, data, piece);
    data += piece;
    size -= piece;
    offset += piece;
  }
}

std::string SparseBytes::range(std::uint64_t offset, std::size_t size) const {
  // Also keeps size_ - offset below from wrapping around.
  if (offset >= size_) return std::string();
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, size_ - offset)), '\0');
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint64_t position = offset + at;
    const std::size_t within = static_cast<std::size_t>(position % kPageSize);
    const std::size_t piece = std::min(bytes.size() - at, kPageSize - within);
    // An absent page needs no copy, as the string began as zeros.
    if (const char* held = pageOrNull(position / kPageSize)) {
      std::memcpy(&bytes[at], held + within, piece);
    }
    at += piece;
  }
  return bytes;
}

namespace {

bool isZero(const char* bytes, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

}  // namespace

bool SparseBytes::sameBytes(const SparseBytes& other) const {
  if (size_ != other.size_) return false;
  // Walk both page lists together; a page one side lacks must be zero on
  // the other.
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < indices_.size() || b < other.indices_.size()) {
    // An exhausted list counts as UINT64_MAX, above any real index since those are offsets divided
    // by 256, so the other side's remaining pages are still checked for zeros.
    const std::uint64_t ia = a < indices_.size() ? indices_[a] : UINT64_MAX;
    const std::uint64_t ib = b < other.indices_.size() ? other.indices_[b] : UINT64_MAX;
    if (ia == ib) {
      if (std::memcmp(bytesAt(places_[a]), other.bytesAt(other.places_[b]), kPageSize) != 0) {
        return false;
      }
      ++a;
      ++b;
    } else if (ia < ib) {
      if (!isZero(bytesAt(places_[a++]), kPageSize)) return false;
    } else {
      if (!isZero(other.bytesAt(other.places_[b++]), kPageSize)) return false;
    }
  }
  return true;
}
