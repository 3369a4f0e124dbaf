#ifndef TENDON_WRITER_TENDON_BLOCK_H_
#define TENDON_WRITER_TENDON_BLOCK_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// Layout of a tendon data file ("prestress.dat", "prestress2.dat").
//
// The file is a sequence of 8-byte slots, each an IEEE-754 double stored
// little-endian; slot k (from 1) is at byte 8(k-1). Slot 1 holds the tendon
// count. Tendon n (from 1) owns the block of kTendonBlockSize bytes starting
// at byte kTendonBlockSize(n-1), so block 1 shares its first slot with the
// count. Offsets below are counted from the start of a block. Bytes never
// written are zero, and the file ends with the last byte written.
//
// attribute slots (both files)    816 .. 1103
// geometry marks ("prestress.dat") 800, 856, 904, 1040
// geometry slots ("prestress.dat") 1600 + 80i: x, -y, z of point i (from 0)

inline constexpr std::size_t kSlotSize = 8;
inline constexpr std::size_t kTendonBlockSize = 80000;

inline constexpr std::size_t kPointCountOffset = 800;
inline constexpr std::size_t kForceOffset = 816;
inline constexpr std::size_t kFrictionOffset = 832;  // MU
inline constexpr std::size_t kWobbleOffset = 840;    // K
inline constexpr std::size_t kTensioningModeOffset = 848;
inline constexpr std::size_t kGeometryMarkOffset = 856;
inline constexpr std::size_t kElasticModulusOffset = 864;
inline constexpr std::size_t kAreaOffset = 872;
inline constexpr std::size_t kTendonNumberOffset = 904;
inline constexpr std::size_t kControlStressOffset = 920;  // SK
inline constexpr std::size_t kAnchorSlipOffset = 928;     // DL
inline constexpr std::size_t kStrandCountOffset = 944;    // nW
inline constexpr std::size_t kSecondControlStressOffset = 984;
inline constexpr std::size_t kGeometryZeroOffset = 1040;
inline constexpr std::size_t kRelaxationOffset = 1056;  // SR / 10

// Attribute slots that hold the same value for every tendon.
struct FixedSlot {
  std::size_t offset;
  double value;
};
inline constexpr FixedSlot kFixedAttributeSlots[] = {
    {kElasticModulusOffset, 1.95e8}, {936, 1.0},  {968, 2.0},    {976, 9.0},
    {1048, 0.0},                     {1064, 1860.0}, {1096, 0.0},
};

// The extent of a block that attribute slots cover: "prestress2.dat" gets
// exactly these bytes of each block.
inline constexpr std::size_t kAttributesBegin = kForceOffset;
inline constexpr std::size_t kAttributesEnd = 1096 + kSlotSize;

inline constexpr std::size_t kGeometryBegin = 1600;
inline constexpr std::size_t kGeometrySlotSize = 80;
inline constexpr std::size_t kGeometryValuesPerSlot = 3;
static_assert(kGeometryBegin + kMaxTendonPoints * kGeometrySlotSize ==
                  kTendonBlockSize,
              "the largest tendon fills its block exactly");
static_assert(kPointCountOffset < kAttributesBegin &&
                  kAttributesEnd <= kGeometryBegin,
              "attribute slots lie between the point count and the geometry");

// Strand cross-section in mm^2: force and area are per strand times nW.
inline constexpr double kStrandArea = 139.0;

// Stores `value` little-endian into the 8 bytes at `at`, whatever the host.
void encodeSlotValue(char* at, double value);

// Byte offset of block n (from 1) in a tendon data file.
std::uint64_t tendonBlockOffset(int tendonNumber);

// One tendon block held in memory; each write only fills slots, so a block
// reused from tendon to tendon keeps zero wherever nothing is ever written.
using TendonBlock = std::vector<char>;
TendonBlock makeTendonBlock();

// Fills the attribute extent of `block` from `record`: its attribute slots,
// and zero in every other byte of the extent.
void writeTendonAttributes(const TendonRecord& record, TendonBlock& block);

// Fills the geometry marks and geometry slots of `block` for tendon n.
// Writes at most kMaxTendonPoints points; missing points are zero.
void writeTendonGeometry(const TendonRecord& record, int tendonNumber,
                         TendonBlock& block);

// Points written for `record`: its pointCount within 0..kMaxTendonPoints.
int writtenPointCount(const TendonRecord& record);

// End of the bytes that writeTendonGeometry and writeTendonAttributes cover
// together, counted from the start of the block.
std::size_t geometryExtentEnd(const TendonRecord& record);

// Writes `value` into slot `slot` (from 1) of a tendon data file.
void writeSlot(PlatformFile& file, int slot, double value);

#endif  // TENDON_WRITER_TENDON_BLOCK_H_
