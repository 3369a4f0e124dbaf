#include "readback/checked_files.h"

#include <cmath>

namespace inspection_detail {

std::string number(std::int64_t n) { return std::to_string(n); }

// The number a slot is known by in the messages: its place in the file's
// sequence of slots, counted from 1 as docs/formats.md counts them.
std::string slotNumber(std::size_t offset) {
  return number(static_cast<std::int64_t>(offset / kSlotSize + 1));
}

// What an attribute slot is called in the report's language.
std::string slotLabel(const AttributeSlot& slot, const Language& say) {
  if (say.id != LanguageId::kChinese) return slot.label;
  struct Named {
    std::size_t offset;
    const char* chinese;
  };
  static constexpr Named kChinese[] = {
      {kForceOffset, "张拉力"},
      {kTensioningModeOffset, "张拉方式"},
      {kElasticModulusOffset, "弹性模量"},
      {kAreaOffset, "面积"},
      {kUnitFactorOffset, "常数 1.0"},
      {kDuctKindOffset, "常数 2.0"},
      {kStrandKindOffset, "常数 9.0"},
      {kSecondControlStressOffset, "SK（第二处）"},
      {kReservedZeroOffset, "常数 0.0"},
      {kStrengthOffset, "常数 1860.0"},
      {kLastAttributeOffset, "常数 0.0"},
  };
  for (const Named& named : kChinese) {
    if (named.offset == slot.offset) return named.chinese;
  }
  return slot.label;  // MU, K, SK, DL, nW, SR/10 read the same in both
}

FilePiece readPiece(PlatformFile& file, std::uint64_t offset, std::size_t size) {
  FilePiece piece;
  piece.start = offset;
  piece.bytes.resize(size);
  const std::ptrdiff_t got = readAtOffset(file, offset, &piece.bytes[0], size);
  piece.bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return piece;
}

bool isTendonCount(double count) {
  return count >= 0 && count <= kHighestTendonNumber && count == std::floor(count);
}

}  // namespace inspection_detail
