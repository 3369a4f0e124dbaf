/*
 * Turns a tendon record into the bytes of its block for either data file, and reads attributes and
 * marks back. The geometry file's encoder runs the attribute encoder first and then adds marks and
 * points. The slot table sets the order of decoded values. Callers own the buffers, and nothing is
 * kept between calls.
 */
#include "format/tendon_block_coding.h"

#include <cstring>

void encodeTendonAttributes(const TendonRecord& record, char* block) {
  // A reused block may still hold a previous tendon's geometry marks here.
  std::memset(block + kAttributesBegin, 0, kAttributesEnd - kAttributesBegin);
  for (const AttributeSlot& slot : kAttributeSlots) {
    encodeSlot(block + slot.offset, attributeValue(slot, record));
  }
}

double attributeIn(const TendonAttributes& attributes, std::size_t offset) {
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    if (kAttributeSlots[i].offset == offset) return attributes[i];
  }
  // A caller can't tell this from a slot that stores 0.
  return 0.0;
}

TendonAttributes decodeTendonAttributes(const char* block) {
  TendonAttributes attributes{};
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    attributes[i] = decodeSlot(block + kAttributeSlots[i].offset);
  }
  return attributes;
}

BlockExtent encodeTendonBlock(const TendonRecord& record, int tendonNumber, char* block) {
  // The attributes first: their extent is cleared, marks and all.
  encodeTendonAttributes(record, block);
  // The source's count goes in unclamped: for 1200 points the mark says 1200 while 980 slots are
  // written.
  encodeSlot(block + kPointCountOffset, static_cast<double>(record.pointCount));
  encodeSlot(block + kGeometryMarkOffset, kGeometryMarkValue);
  encodeSlot(block + kTendonNumberOffset, static_cast<double>(tendonNumber));
  encodeSlot(block + kGeometryZeroOffset, 0.0);
  const int points = writtenPointCount(record.pointCount);
  for (int i = 0; i < points; ++i) {
    encodeGeometrySlot(storedPoint(tendonPointAt(record, i)), block + geometrySlotOffset(i));
  }
  // In a reused block, points of a longer earlier tendon may remain past this end, so only the
  // returned extent belongs to this one.
  return tendonDataExtent(points);
}

GeometryMarks decodeGeometryMarks(const char* block) {
  return {decodeSlot(block + kPointCountOffset), decodeSlot(block + kTendonNumberOffset)};
}
