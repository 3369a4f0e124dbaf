#include "writer/tendon_block.h"

#include <cstring>

#include "format/slot_coding.h"

TendonBlock makeTendonBlock() { return TendonBlock(kTendonBlockSize, 0); }

namespace {

void put(TendonBlock& block, std::size_t offset, double value) {
  encodeSlot(block.data() + offset, value);
}

}  // namespace

void writeTendonAttributes(const TendonRecord& record, TendonBlock& block) {
  // The extent goes to "prestress2.dat" as it stands, so geometry marks that
  // a previous tendon left in a reused block must not stay in it.
  std::memset(block.data() + kAttributesBegin, 0, kAttributesEnd - kAttributesBegin);
  for (const AttributeSlot& slot : kAttributeSlots) {
    put(block, slot.offset, slot.value(record));
  }
}

void writeTendonGeometry(const TendonRecord& record, int tendonNumber, TendonBlock& block) {
  put(block, kPointCountOffset, static_cast<double>(record.pointCount));
  put(block, kGeometryMarkOffset, kGeometryMarkValue);
  put(block, kTendonNumberOffset, static_cast<double>(tendonNumber));
  put(block, kGeometryZeroOffset, 0.0);
  const int points = writtenPointCount(record.pointCount);
  // Held once: stores through a char pointer could otherwise be taken to
  // change the block's own pointer, which is then read again for each.
  char* const bytes = block.data();
  for (int i = 0; i < points; ++i) {
    const TendonPoint point = tendonPointAt(record, i);
    char* const at = bytes + geometrySlotOffset(i);
    encodeSlot(at, point.x);
    // The target's vertical axis points the other way; -0.0 is intended.
    encodeSlot(at + kSlotSize, point.y * -1.0);
    encodeSlot(at + 2 * kSlotSize, point.z);
  }
}

std::size_t geometryExtentEnd(const TendonRecord& record) {
  return tendonDataBlockEnd(writtenPointCount(record.pointCount));
}

void writeSlot(PlatformFile& file, int slot, double value) {
  char bytes[kSlotSize];
  encodeSlot(bytes, value);
  writeAtOffset(file, static_cast<std::uint64_t>(slot - 1) * kSlotSize, bytes, kSlotSize);
}
