#include "writer/tendon_block.h"

#include <cstring>

void encodeSlotValue(char* at, double value) {
  std::uint64_t bits = 0;
  static_assert(sizeof bits == sizeof value, "a slot is one double");
  std::memcpy(&bits, &value, sizeof bits);
  for (std::size_t i = 0; i < kSlotSize; ++i) {
    at[i] = static_cast<char>(static_cast<unsigned char>(bits >> (8 * i)));
  }
}

std::uint64_t tendonBlockOffset(int tendonNumber) {
  return static_cast<std::uint64_t>(tendonNumber - 1) * kTendonBlockSize;
}

TendonBlock makeTendonBlock() { return TendonBlock(kTendonBlockSize, 0); }

namespace {

void put(TendonBlock& block, std::size_t offset, double value) {
  encodeSlotValue(block.data() + offset, value);
}

// 1: left end only, 2: right end (or neither, which the target reads as
// right), 3: both ends, each taking half of the anchor slip.
int tensioningMode(const TendonRecord& record) {
  if (!record.bLT) return 2;
  return record.bRT ? 3 : 1;
}

}  // namespace

void writeTendonAttributes(const TendonRecord& record, TendonBlock& block) {
  // Each product is rounded before the next factor, in the order the
  // target program computes it; regrouping would move the last bit.
  const double strands = static_cast<double>(record.nW);
  const double force = ((record.SK * kStrandArea) * strands) / 1000.0;
  const double area = (strands * kStrandArea) / 1000000.0;
  const int mode = tensioningMode(record);
  const std::int32_t slip = mode == 3 ? record.DL / 2 : record.DL;

  // The extent goes to "prestress2.dat" as it stands, so geometry marks that
  // a previous tendon left in a reused block must not stay in it.
  std::memset(block.data() + kAttributesBegin, 0, kAttributesEnd - kAttributesBegin);
  put(block, kForceOffset, force);
  put(block, kFrictionOffset, record.MU);
  put(block, kWobbleOffset, record.K);
  put(block, kTensioningModeOffset, static_cast<double>(mode));
  put(block, kAreaOffset, area);
  put(block, kControlStressOffset, record.SK);
  put(block, kAnchorSlipOffset, static_cast<double>(slip));
  put(block, kStrandCountOffset, strands);
  put(block, kSecondControlStressOffset, record.SK);
  put(block, kRelaxationOffset, record.SR / 10.0);
  for (const FixedSlot& fixed : kFixedAttributeSlots) {
    put(block, fixed.offset, fixed.value);
  }
}

int writtenPointCount(const TendonRecord& record) {
  if (record.pointCount < 0) return 0;
  return record.pointCount > kMaxTendonPoints ? kMaxTendonPoints
                                              : record.pointCount;
}

void writeTendonGeometry(const TendonRecord& record, int tendonNumber,
                         TendonBlock& block) {
  put(block, kPointCountOffset, static_cast<double>(record.pointCount));
  put(block, kGeometryMarkOffset, 1.0);
  put(block, kTendonNumberOffset, static_cast<double>(tendonNumber));
  put(block, kGeometryZeroOffset, 0.0);
  const int points = writtenPointCount(record);
  for (int i = 0; i < points; ++i) {
    const TendonPoint point = tendonPointAt(record, i);
    const std::size_t at = kGeometryBegin + static_cast<std::size_t>(i) * kGeometrySlotSize;
    put(block, at, point.x);
    // The target's vertical axis points the other way; -0.0 is intended.
    put(block, at + kSlotSize, point.y * -1.0);
    put(block, at + 2 * kSlotSize, point.z);
  }
}

std::size_t geometryExtentEnd(const TendonRecord& record) {
  const int points = writtenPointCount(record);
  if (points == 0) return kAttributesEnd;
  return kGeometryBegin + static_cast<std::size_t>(points - 1) * kGeometrySlotSize +
         kGeometryValuesPerSlot * kSlotSize;
}

void writeSlot(PlatformFile& file, int slot, double value) {
  char bytes[kSlotSize];
  encodeSlotValue(bytes, value);
  writeAtOffset(file, static_cast<std::uint64_t>(slot - 1) * kSlotSize, bytes,
                kSlotSize);
}
