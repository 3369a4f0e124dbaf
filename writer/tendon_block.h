#ifndef TENDON_WRITER_TENDON_BLOCK_H_
#define TENDON_WRITER_TENDON_BLOCK_H_

#include <cstddef>
#include <vector>

#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "platform/file_io.h"

// Consecutive blocks whose extents in "prestress.dat" lie closer than this go
// out in one write, the gap zero: it lies within disk blocks the extents take
// anyway, so the file gets the same bytes and holes. Few large writes are
// faster (largest project: 30 ms one by one, 24 ms four at a time, 22 ms
// eight).
inline constexpr std::size_t kMostGapWritten = 4096;
// The most bytes that one write of gathered blocks spans.
inline constexpr std::size_t kMostGatheredBytes = 4 * kTendonBlockSize;

// Below this many tendons a thread costs more than the blocks it would write:
// one thread per run of at least this many, at most kMostBlockWriters.
inline constexpr std::size_t kLeastTendonsPerBlockWriter = 64;
// Writes into one file take turns in the system, so two suffice (largest
// project: two as fast as four, which hold twice the buffers).
inline constexpr unsigned kMostBlockWriters = 2;

// How many threads write the blocks of `tendons` tendons; at least 1.
unsigned blockWritersFor(std::size_t tendons);

// Writes every tendon's block (format/tendon_block_coding.h) into both data
// files: its attribute extent into "prestress2.dat", its own extent into
// "prestress.dat", blocks gathered (kMostGapWritten). `writers` runs of
// consecutive tendons, each on a thread (the first, and any whose thread
// cannot start, on this one). A failed write on any thread fails the file as
// on one; exhausted memory on any is thrown here once all have ended.
void writeTendonBlocks(const TendonTable& table, unsigned writers, PlatformFile& attributeData,
                       PlatformFile& data);

// Writes `count` into a tendon data file's count slot; a failure stays in
// `file`.
void writeTendonCount(PlatformFile& file, std::size_t count);

#endif  // TENDON_WRITER_TENDON_BLOCK_H_
