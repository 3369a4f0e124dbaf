#ifndef TENDON_WRITER_TENDON_BLOCK_H_
#define TENDON_WRITER_TENDON_BLOCK_H_

#include <cstddef>
#include <vector>

#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "platform/file_io.h"

// One tendon block held in memory (format/tendon_data_layout.h); each write
// only fills slots, so a block reused from tendon to tendon keeps zero
// wherever nothing is ever written.
using TendonBlock = std::vector<char>;
TendonBlock makeTendonBlock();

// Fills the attribute extent of `block` from `record`: its attribute slots,
// and zero in every other byte of the extent.
void writeTendonAttributes(const TendonRecord& record, TendonBlock& block);

// Fills the geometry marks and geometry slots of `block` for tendon n.
// Writes at most kMaxTendonPoints points; missing points are zero.
void writeTendonGeometry(const TendonRecord& record, int tendonNumber, TendonBlock& block);

// End of the bytes that writeTendonGeometry and writeTendonAttributes cover
// together, counted from the start of the block.
std::size_t geometryExtentEnd(const TendonRecord& record);

// Writes `value` into slot `slot` (from 1) of a tendon data file.
void writeSlot(PlatformFile& file, int slot, double value);

#endif  // TENDON_WRITER_TENDON_BLOCK_H_
