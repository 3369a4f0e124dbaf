#ifndef TENDON_FORMAT_TENDON_BLOCK_CODING_H_
#define TENDON_FORMAT_TENDON_BLOCK_CODING_H_

#include <array>
#include <cstddef>

#include "format/slot_coding.h"
#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"

// A tendon block's bytes (format/tendon_data_layout.h), encoded beside
// decoded: one definition for the writer and every reader. Each function
// takes the start of a block and touches only the bytes of its part.
//
// Three geometry marks of "prestress.dat" lie among the attribute slots, so
// each data file's bytes are built in a buffer of their own by a function of
// their own, and neither can overwrite the other's.

// The target's vertical axis points the other way: a geometry slot stores
// the source's y times -1 (0.0 is stored as -0.0).
inline double storedY(double y) { return y * -1.0; }

// The source's y for a stored one: the factor is its own inverse, to the bit.
inline double sourceY(double stored) { return storedY(stored); }

// A point as its geometry slot stores it: x, storedY(y), z.
inline TendonPoint storedPoint(const TendonPoint& point) {
  return {point.x, storedY(point.y), point.z};
}

// Attribute slot values, in the order of kAttributeSlots.
using TendonAttributes = std::array<double, kAttributeSlotCount>;

// The value of the slot at `offset`; 0 for an offset no attribute slot has.
double attributeIn(const TendonAttributes& attributes, std::size_t offset);

// Fills the attribute extent of `block` (kAttributeDataExtent, what
// "prestress2.dat" holds) with `record`'s attribute slots, zero between.
// `block` needs kAttributesEnd bytes.
void encodeTendonAttributes(const TendonRecord& record, char* block);

// The attribute slots the attribute extent of `block` holds.
TendonAttributes decodeTendonAttributes(const char* block);

// Fills what "prestress.dat" holds of block n (tendonDataExtent): the
// attribute extent, the geometry marks, then at most kMaxTendonPoints points
// (missing ones zero). Returns that extent; `block` needs bytes up to its end
// (kTendonBlockSize hold any). Bytes between the slots are never written, so
// a zeroed block reused from tendon to tendon stays zero there.
BlockExtent encodeTendonBlock(const TendonRecord& record, int tendonNumber, char* block);

// The geometry marks that vary from block to block, as stored.
struct GeometryMarks {
  double pointCount = 0;  // the source's, even beyond kMaxTendonPoints
  double tendonNumber = 0;
};

// The geometry marks of `block`; needs its first kAttributesEnd bytes.
GeometryMarks decodeGeometryMarks(const char* block);

// Writes `stored` (see storedPoint) into the geometry slot at `at`. Inline:
// it runs for every point.
inline void encodeGeometrySlot(const TendonPoint& stored, char* at) {
  encodeSlot(at, stored.x);
  encodeSlot(at + kSlotSize, stored.y);
  encodeSlot(at + 2 * kSlotSize, stored.z);
}

// The point the geometry slot at `at` stores (kGeometryValuesSize bytes), y
// as stored.
inline TendonPoint decodeGeometrySlot(const char* at) {
  return {decodeSlot(at), decodeSlot(at + kSlotSize), decodeSlot(at + 2 * kSlotSize)};
}

#endif  // TENDON_FORMAT_TENDON_BLOCK_CODING_H_
