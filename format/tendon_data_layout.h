#ifndef TENDON_FORMAT_TENDON_DATA_LAYOUT_H_
#define TENDON_FORMAT_TENDON_DATA_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/slot_coding.h"
#include "model/tendon_table.h"

// Layout of a tendon data file ("prestress.dat", "prestress2.dat"); see
// docs/formats.md.
//
// Slots (format/slot_coding.h); slot k (from 1) at byte 8(k-1); slot 1 holds
// the tendon count. Tendon n (from 1) owns the kTendonBlockSize bytes from
// byte kTendonBlockSize(n-1), so block 1 shares its first slot with the
// count. Offsets below count from a block's start. Bytes never written are
// zero; the file ends with the last byte written.
//
// attribute slots (both files)     816 .. 1103
// geometry marks ("prestress.dat") 800, 856, 904, 1040
// geometry slots ("prestress.dat") 1600 + 80i: x, -y, z of point i (from 0)

inline constexpr std::size_t kTendonBlockSize = 80000;
inline constexpr std::uint64_t kTendonCountOffset = 0;

// Geometry marks: written into "prestress.dat" only.
inline constexpr std::size_t kPointCountOffset = 800;
inline constexpr std::size_t kGeometryMarkOffset = 856;
inline constexpr std::size_t kTendonNumberOffset = 904;
inline constexpr std::size_t kGeometryZeroOffset = 1040;
inline constexpr double kGeometryMarkValue = 1.0;

// Attribute slots: the same bytes in both files.
inline constexpr std::size_t kForceOffset = 816;
inline constexpr std::size_t kFrictionOffset = 832;  // MU
inline constexpr std::size_t kWobbleOffset = 840;    // K
inline constexpr std::size_t kTensioningModeOffset = 848;
inline constexpr std::size_t kElasticModulusOffset = 864;
inline constexpr std::size_t kAreaOffset = 872;
inline constexpr std::size_t kControlStressOffset = 920;  // SK
inline constexpr std::size_t kAnchorSlipOffset = 928;     // DL
inline constexpr std::size_t kUnitFactorOffset = 936;
inline constexpr std::size_t kStrandCountOffset = 944;  // nW
inline constexpr std::size_t kDuctKindOffset = 968;
inline constexpr std::size_t kStrandKindOffset = 976;
inline constexpr std::size_t kSecondControlStressOffset = 984;  // SK again
inline constexpr std::size_t kReservedZeroOffset = 1048;
inline constexpr std::size_t kRelaxationOffset = 1056;  // SR / 10
inline constexpr std::size_t kStrengthOffset = 1064;
inline constexpr std::size_t kLastAttributeOffset = 1096;

// What attribute slots cover: "prestress2.dat" gets exactly these bytes of
// each block.
inline constexpr std::size_t kAttributesBegin = kForceOffset;
inline constexpr std::size_t kAttributesEnd = kLastAttributeOffset + kSlotSize;
static_assert(kAttributesBegin < kGeometryMarkOffset && kTendonNumberOffset < kAttributesEnd &&
                  kGeometryZeroOffset < kAttributesEnd,
              "three geometry marks lie inside the attribute extent, which is why each data "
              "file's bytes of a block are built apart (format/tendon_block_coding.h)");

inline constexpr std::size_t kGeometryBegin = 1600;
inline constexpr std::size_t kGeometrySlotSize = 80;
inline constexpr std::size_t kGeometryValuesPerSlot = 3;
inline constexpr std::size_t kGeometryValuesSize = kGeometryValuesPerSlot * kSlotSize;
static_assert(kGeometryBegin + kMaxTendonPoints * kGeometrySlotSize == kTendonBlockSize,
              "the largest tendon fills its block exactly");
static_assert(kPointCountOffset < kAttributesBegin && kAttributesEnd <= kGeometryBegin,
              "attribute slots lie between the point count and the geometry");
static_assert(kTendonCountOffset + kSlotSize <= kPointCountOffset,
              "the count slot lies before anything block 1 writes");

// Strand cross-section in mm^2: force and area are per strand times nW.
inline constexpr double kStrandArea = 139.0;

// 1: left end only, 2: right end (or neither, which the target reads as
// right), 3: both ends, each taking half of the anchor slip.
int tensioningMode(const TendonRecord& record);

// One attribute slot: where, what a reader calls it, what it holds for a
// record. Value functions round each product before the next factor, in the
// target program's order; regrouping would move the last bit. A constant
// slot has no value function and holds `constant` for any tendon, so a
// reader knows it even without the source.
struct AttributeSlot {
  std::size_t offset;
  const char* label;
  double (*value)(const TendonRecord& record) = nullptr;
  double constant = 0.0;
};

// How many attribute slots a block has.
inline constexpr std::size_t kAttributeSlotCount = 17;

// Every attribute slot, in offset order.
extern const AttributeSlot kAttributeSlots[kAttributeSlotCount];

// The attribute slot at `offset`; the first one for an offset no slot has.
const AttributeSlot& attributeSlot(std::size_t offset);

// True for a slot the layout fixes whatever the tendon (1.95e8, 1860.0, ...).
inline bool isConstantSlot(const AttributeSlot& slot) { return slot.value == nullptr; }

// What `slot` holds for `record`.
inline double attributeValue(const AttributeSlot& slot, const TendonRecord& record) {
  return isConstantSlot(slot) ? slot.constant : slot.value(record);
}

// Points a block holds for `pointCount`: within 0..kMaxTendonPoints.
int writtenPointCount(std::int32_t pointCount);

// Byte offset of block n (from 1) in a tendon data file.
std::uint64_t tendonBlockOffset(int tendonNumber);

// Byte offset of geometry slot i (from 0) within a block. Inline: it runs
// for every point.
inline std::size_t geometrySlotOffset(int pointIndex) {
  return kGeometryBegin + static_cast<std::size_t>(pointIndex) * kGeometrySlotSize;
}

// End of what "prestress.dat" holds of a block with `writtenPoints` points,
// from the block's start.
std::size_t tendonDataBlockEnd(int writtenPoints);

// A run of bytes of a block, [begin, end), counted from its start.
struct BlockExtent {
  std::size_t begin;
  std::size_t end;
};

// What "prestress2.dat" holds of every block: the attribute extent.
inline constexpr BlockExtent kAttributeDataExtent{kAttributesBegin, kAttributesEnd};

// What "prestress.dat" holds of a block with `writtenPoints` points: from
// the point count to the end of the last point.
inline BlockExtent tendonDataExtent(int writtenPoints) {
  return {kPointCountOffset, tendonDataBlockEnd(writtenPoints)};
}

// The slots of block n written into a data file, in offset order: the count
// slot (block 1 only), the attribute slots, and for "prestress.dat"
// (`geometry`) the point count, geometry mark and tendon number and the first
// `points` geometry slots. Every other byte is zero in a file the converter
// wrote.
std::vector<BlockExtent> writtenRanges(bool geometry, int n, int points);

// File sizes for `tendonCount` tendons, the last with `lastWrittenPoints`
// points; one slot for none.
std::uint64_t attributeDataFileSize(std::size_t tendonCount);
std::uint64_t tendonDataFileSize(std::size_t tendonCount, int lastWrittenPoints);

#endif  // TENDON_FORMAT_TENDON_DATA_LAYOUT_H_
