#include "writer/tendon_block.h"

#include <cstdint>

#include "format/slot_coding.h"
#include "format/tendon_block_coding.h"

namespace {

void writeExtent(PlatformFile& file, std::uint64_t blockOffset, const std::vector<char>& block,
                 BlockExtent extent) {
  writeAtOffset(file, blockOffset + extent.begin, block.data() + extent.begin,
                extent.end - extent.begin);
}

}  // namespace

void writeTendonBlock(const TendonRecord& record, int tendonNumber, TendonBlockBuffers& buffers,
                      PlatformFile& attributeData, PlatformFile& data) {
  const std::uint64_t blockOffset = tendonBlockOffset(tendonNumber);
  encodeTendonAttributes(record, buffers.attributeData.data());
  writeExtent(attributeData, blockOffset, buffers.attributeData, kAttributeDataExtent);
  const std::size_t end = tendonDataBlockEnd(writtenPointCount(record.pointCount));
  if (buffers.data.size() < end) buffers.data.resize(end);
  const BlockExtent extent = encodeTendonBlock(record, tendonNumber, buffers.data.data());
  writeExtent(data, blockOffset, buffers.data, extent);
}

void writeTendonCount(PlatformFile& file, std::size_t count) {
  char bytes[kSlotSize];
  encodeSlot(bytes, static_cast<double>(count));
  writeAtOffset(file, kTendonCountOffset, bytes, kSlotSize);
}
