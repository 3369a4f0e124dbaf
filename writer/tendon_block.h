#ifndef TENDON_WRITER_TENDON_BLOCK_H_
#define TENDON_WRITER_TENDON_BLOCK_H_

#include <cstddef>
#include <vector>

#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "platform/file_io.h"

// Consecutive blocks whose extents in "prestress.dat" lie closer than this
// go out in one write, the bytes between them zero: such a gap lies within
// disk blocks that the extents take anyway, so the file gets the same bytes
// and the same holes. Few large writes fill the system's cache faster than
// many of one block each (measured here: the blocks of the largest project
// in 30 ms one by one, 24 ms four at a time, 22 ms eight at a time, each
// writer's buffer as large).
inline constexpr std::size_t kMostGapWritten = 4096;
// The most bytes that one write of gathered blocks spans.
inline constexpr std::size_t kMostGatheredBytes = 4 * kTendonBlockSize;

// Below this many tendons a thread of its own costs more than the blocks
// it would write: a table is written on one thread for each run of at
// least this many, and on at most kMostBlockWriters threads.
inline constexpr std::size_t kLeastTendonsPerBlockWriter = 64;
// Writes into one file take turns in the system, so two threads suffice,
// the encoding and the two files going on side by side (measured on the
// largest project: two as fast as four, which hold twice the buffers).
inline constexpr unsigned kMostBlockWriters = 2;

// How many threads write the blocks of a table of `tendons` tendons.
unsigned blockWritersFor(std::size_t tendons);

// Writes the block of every tendon of `table` (format/tendon_block_coding.h)
// into both data files: "prestress2.dat" its attribute extent, one write a
// block, "prestress.dat" its own extent of each, blocks gathered
// (kMostGapWritten). The table is cut into `writers` runs of consecutive
// tendons, each written on a thread of its own (the first on this one; a
// run whose thread cannot start is written here too). A write that fails on
// any thread fails the file as it would on one.
void writeTendonBlocks(const TendonTable& table, unsigned writers, PlatformFile& attributeData,
                       PlatformFile& data);

// Writes `count` into the tendon count slot of a tendon data file.
void writeTendonCount(PlatformFile& file, std::size_t count);

#endif  // TENDON_WRITER_TENDON_BLOCK_H_
