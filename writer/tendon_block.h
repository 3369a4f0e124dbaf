#ifndef TENDON_WRITER_TENDON_BLOCK_H_
#define TENDON_WRITER_TENDON_BLOCK_H_

#include <cstddef>
#include <vector>

#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "platform/file_io.h"

// The buffers tendon blocks are built in (format/tendon_block_coding.h),
// reused from tendon to tendon: one for each data file, so that what one
// file gets never passes through the other's bytes. The one of
// "prestress.dat" grows, zeros and all, to the extent of the tendon with the
// most points, so that a project of short tendons never touches the memory
// of a whole block.
struct TendonBlockBuffers {
  std::vector<char> data;                                               // "prestress.dat"
  std::vector<char> attributeData = std::vector<char>(kAttributesEnd);  // "prestress2.dat"
};

// Writes block n of `record` into both data files, one positioned write
// each: "prestress2.dat" gets the attribute extent, "prestress.dat" its own
// extent of the block.
void writeTendonBlock(const TendonRecord& record, int tendonNumber, TendonBlockBuffers& buffers,
                      PlatformFile& attributeData, PlatformFile& data);

// Writes `count` into the tendon count slot of a tendon data file.
void writeTendonCount(PlatformFile& file, std::size_t count);

#endif  // TENDON_WRITER_TENDON_BLOCK_H_
