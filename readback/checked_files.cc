/*
 * Small helpers for the checks: numbers for messages, reading a piece of a file, and testing a
 * tendon count.
 */
#include "readback/checked_files.h"

#include <cmath>

namespace inspection_detail {

std::string number(std::int64_t n) { return std::to_string(n); }

std::string slotNumber(std::size_t offset) {
  return number(static_cast<std::int64_t>(offset / kSlotSize + 1));
}

FilePiece readPiece(PlatformFile& file, std::uint64_t offset, std::size_t size) {
  FilePiece piece;
  piece.start = offset;
  piece.bytes.resize(size);
  const std::ptrdiff_t got = readAtOffset(file, offset, &piece.bytes[0], size);
  // Cuts the buffer to what was read; a failed read, given as a negative count, leaves it empty.
  piece.bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return piece;
}

bool isTendonCount(double count) {
  // NaN fails the first comparison, and 2.5 the last.
  return count >= 0 && count <= kHighestTendonNumber && count == std::floor(count);
}

}  // namespace inspection_detail
