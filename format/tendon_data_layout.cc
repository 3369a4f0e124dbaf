/*
 * Defines what each attribute slot holds and where blocks, points and file ends lie. One table
 * ties an offset to a label and to either a function of the record or a constant; encoding,
 * decoding and the listing of written ranges all walk it, so a change there reaches them together.
 * File sizes add the end of the last block's data to that block's offset, and expect a point count
 * already limited by writtenPointCount.
 */
#include "format/tendon_data_layout.h"

#include <algorithm>

namespace {

double strands(const TendonRecord& r) { return static_cast<double>(r.nW); }
// SK 1395 with 10 strands: 1395 * 139 = 193905, times 10 is 1939050, over 1000 is 1939.05.
double force(const TendonRecord& r) { return ((r.SK * kStrandArea) * strands(r)) / 1000.0; }
double friction(const TendonRecord& r) { return r.MU; }
double wobble(const TendonRecord& r) { return r.K; }
double mode(const TendonRecord& r) { return static_cast<double>(tensioningMode(r)); }
double area(const TendonRecord& r) { return (strands(r) * kStrandArea) / 1000000.0; }
double controlStress(const TendonRecord& r) { return r.SK; }
// A DL of 6 is stored as 3 in mode 3 and as 6 in modes 1 and 2.
double anchorSlip(const TendonRecord& r) {
  return static_cast<double>(tensioningMode(r) == 3 ? r.DL / 2 : r.DL);
}
double relaxation(const TendonRecord& r) { return r.SR / 10.0; }

}  // namespace

int tensioningMode(const TendonRecord& record) {
  // Without bLT the result is 2 whatever bRT says.
  if (!record.bLT) return 2;
  return record.bRT ? 3 : 1;
}

// Decoded values are stored by row index, so moving a row moves its value in TendonAttributes. A
// new row also needs kAttributeSlotCount raised. Being constexpr lets the check below read the
// rows at compile time.
constexpr AttributeSlot kAttributeSlots[kAttributeSlotCount] = {
    {kForceOffset, "force", force},
    {kFrictionOffset, "MU", friction},
    {kWobbleOffset, "K", wobble},
    {kTensioningModeOffset, "tensioning mode", mode},
    {kElasticModulusOffset, "elastic modulus", nullptr, 1.95e8},
    {kAreaOffset, "area", area},
    {kControlStressOffset, "SK", controlStress},
    {kAnchorSlipOffset, "DL", anchorSlip},
    {kUnitFactorOffset, "constant 1.0", nullptr, 1.0},
    {kStrandCountOffset, "nW", strands},
    {kDuctKindOffset, "constant 2.0", nullptr, 2.0},
    {kStrandKindOffset, "constant 9.0", nullptr, 9.0},
    {kSecondControlStressOffset, "SK (second)", controlStress},
    {kReservedZeroOffset, "constant 0.0", nullptr, 0.0},
    {kRelaxationOffset, "SR/10", relaxation},
    {kStrengthOffset, "constant 1860.0", nullptr, 1860.0},
    {kLastAttributeOffset, "constant 0.0", nullptr, 0.0},
};

namespace {

// A row left out would still compile, as a slot at offset 0 with no label.
constexpr bool slotRowsComplete() {
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    if (kAttributeSlots[i].label == nullptr) return false;
    // Strictly rising offsets also rule out two rows for one slot.
    if (i > 0 && kAttributeSlots[i].offset <= kAttributeSlots[i - 1].offset) return false;
  }
  return true;
}
static_assert(slotRowsComplete(), "one labelled row per attribute slot, in offset order");

}  // namespace

const AttributeSlot& attributeSlot(std::size_t offset) {
  for (const AttributeSlot& a : kAttributeSlots) {
    if (a.offset == offset) return a;
  }
  // This is the force row, so compare the returned offset if the one asked for may match none.
  return kAttributeSlots[0];
}

int writtenPointCount(std::int32_t pointCount) {
  if (pointCount < 0) return 0;
  // The limit is (80000 - 1600) / 80 = 980 points.
  return pointCount > kMaxTendonPoints ? kMaxTendonPoints : pointCount;
}

std::uint64_t tendonBlockOffset(int tendonNumber) {
  // Tendon 3 begins at byte 160000. Number 0 would give -1 and wrap to a huge unsigned offset.
  return static_cast<std::uint64_t>(tendonNumber - 1) * kTendonBlockSize;
}

std::size_t tendonDataBlockEnd(int writtenPoints) {
  if (writtenPoints <= 0) return kAttributesEnd;
  // The last point ends after its 24 value bytes, not its 80-byte slot: two points end at 1600 +
  // 80 + 24 = 1704.
  return geometrySlotOffset(writtenPoints - 1) + kGeometryValuesSize;
}

std::uint64_t attributeDataFileSize(std::size_t tendonCount) {
  if (tendonCount == 0) return kSlotSize;
  return tendonBlockOffset(static_cast<int>(tendonCount)) + kAttributesEnd;
}

std::uint64_t tendonDataFileSize(std::size_t tendonCount, int lastWrittenPoints) {
  if (tendonCount == 0) return kSlotSize;
  // Two tendons, the last with two points, take 80000 + 1704 = 81704 bytes.
  return tendonBlockOffset(static_cast<int>(tendonCount)) + tendonDataBlockEnd(lastWrittenPoints);
}

std::vector<BlockExtent> writtenRanges(bool geometry, int n, int points) {
  std::vector<BlockExtent> ranges;
  if (n == 1) ranges.push_back({kTendonCountOffset, kTendonCountOffset + kSlotSize});
  std::vector<std::size_t> slots;
  for (const AttributeSlot& a : kAttributeSlots) slots.push_back(a.offset);
  if (geometry) {
    // The slot at kGeometryZeroOffset is left out: it holds zero, just like unwritten bytes.
    slots.insert(slots.end(), {kPointCountOffset, kGeometryMarkOffset, kTendonNumberOffset});
  }
  // Marks fall among the attributes, as 856 does between 848 and 864. Geometry starts at 1600,
  // past them all, so appending it later keeps the order.
  std::sort(slots.begin(), slots.end());
  for (std::size_t offset : slots) ranges.push_back({offset, offset + kSlotSize});
  for (int i = 0; geometry && i < points; ++i) {
    const std::size_t at = geometrySlotOffset(i);
    ranges.push_back({at, at + kGeometryValuesSize});
  }
  return ranges;
}
