/*
 * Checks how a tendon record becomes the doubles of a fixed-size binary block and how they are
 * read back. Attribute encoding fills the part both data files have; block encoding adds the marks
 * and the geometry and returns the extent in use. The tests read slots at literal byte offsets, so
 * a moved slot fails here even if encoder and decoder move together. The later cases check what
 * the inspector relies on: the written ranges, the decoders and the marking of constant slots.
 */
#include "format/tendon_block_coding.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

using Block = std::vector<char>;

// Needs eight bytes from offset on inside the block; a block from attributesOf ends at
// kAttributesEnd, so geometry offsets can't be read from it.
double slotAt(const Block& block, std::size_t offset) {
  return doubleAt(std::string(block.data() + offset, 8), 0);
}

// The vector starts zeroed, so a slot the encoder leaves out reads as 0.0 in the tests below.
Block attributesOf(const TendonRecord& record) {
  Block block(kAttributesEnd);
  encodeTendonAttributes(record, block.data());
  return block;
}

Block blockOf(const TendonRecord& record, int tendonNumber) {
  Block block(kTendonBlockSize);
  encodeTendonBlock(record, tendonNumber, block.data());
  return block;
}

TEST(TendonBlock, SlotsAreLittleEndianDoubles) {
  struct SlotCase {
    double value;
    std::string bytes;
  };
  // The strings give their length of 8 because they contain zero bytes, which would otherwise end
  // them at once. For -0.0 only the sign bit is set, in the last byte, and a comparison by value
  // would miss it.
  const SlotCase cases[] = {
      {3.0, std::string("\0\0\0\0\0\0\x08\x40", 8)},
      {-0.0, std::string("\0\0\0\0\0\0\0\x80", 8)},
      {0.1, std::string("\x9A\x99\x99\x99\x99\x99\xB9\x3F", 8)},
  };
  for (const SlotCase& c : cases) {
    char bytes[8];
    encodeSlot(bytes, c.value);
    EXPECT_EQ(std::string(bytes, 8), c.bytes);
    EXPECT_EQ(bitsOf(decodeSlot(c.bytes.data())), bitsOf(c.value));
  }
}

TEST(TendonBlock, FreshRecordGetsOnlyTheConstants) {
  Block block(kTendonBlockSize);
  const BlockExtent extent = encodeTendonBlock(TendonRecord{}, 1, block.data());
  const std::pair<std::size_t, double> nonZero[] = {
      {848, 2.0}, {856, 1.0}, {864, 1.95e8}, {904, 1.0},
      {936, 1.0}, {968, 2.0}, {976, 9.0},    {1064, 1860.0},
  };
  // Walks the whole block by slots and compares bits, so a stray value or a -0.0 anywhere outside
  // the listed offsets fails. Of those listed, 904 holds the tendon number passed in and 848 the
  // mode for two unset flags.
  for (std::size_t offset = 0; offset < kTendonBlockSize; offset += 8) {
    double expected = 0.0;
    for (const auto& slot : nonZero) {
      if (slot.first == offset) expected = slot.second;
    }
    EXPECT_EQ(bitsOf(slotAt(block, offset)), bitsOf(expected)) << "block byte " << offset;
  }
  // Without points the extent stops at 1104, short of the geometry that starts at 1600.
  EXPECT_EQ(extent.begin, 800u);
  EXPECT_EQ(extent.end, 1104u);
}

TEST(TendonBlock, TensioningModeComesFromBothFlagsAndHalvesTheSlip) {
  struct ModeCase {
    bool left;
    bool right;
    int slip;
    double mode;
    double slipSlot;
  };
  // The left flag alone gives 1, both give 3, and without the left one the mode is 2 whatever the
  // right one says. Only mode 3 halves the slip, in whole numbers and towards zero: 7 gives 3 and
  // -7 gives -3, not 3.5 or -4.
  const ModeCase cases[] = {
      {false, false, 7, 2.0, 7.0}, {false, true, 7, 2.0, 7.0},  {true, false, 7, 1.0, 7.0},
      {true, true, 7, 3.0, 3.0},   {true, true, -7, 3.0, -3.0}, {true, true, 6, 3.0, 3.0},
  };
  for (const ModeCase& c : cases) {
    TendonRecord record;
    record.bLT = c.left;
    record.bRT = c.right;
    record.DL = c.slip;
    const Block block = attributesOf(record);
    EXPECT_EQ(slotAt(block, 848), c.mode) << c.left << c.right << c.slip;
    EXPECT_EQ(slotAt(block, 928), c.slipSlot) << c.left << c.right << c.slip;
  }
}

TEST(TendonBlock, ArithmeticKeepsTheTargetsOrderOfOperations) {
  TendonRecord record;
  record.SK = 1339.2;
  record.nW = 5;
  record.SR = 3;
  record.MU = 0.25;
  record.K = 0.0015;
  const Block block = attributesOf(record);
  const double force = slotAt(block, 816);
  // Grouped as the target does, the force lies one step above 930.744.
  EXPECT_EQ(bitsOf(force), bitsOf(std::nextafter(930.744, 1e9)));
  // An SR of 3 must be stored as the double nearest 0.3. Multiplying 3 by 0.1 gives the next
  // double above it, so the two ways of scaling are not interchangeable.
  EXPECT_EQ(bitsOf(slotAt(block, 1056)), bitsOf(0.3));
  EXPECT_EQ(slotAt(block, 920), 1339.2);
  EXPECT_EQ(slotAt(block, 984), 1339.2);
  EXPECT_EQ(slotAt(block, 944), 5.0);
  EXPECT_EQ(slotAt(block, 832), 0.25);
  EXPECT_EQ(slotAt(block, 840), 0.0015);

  record.nW = 3;
  EXPECT_EQ(bitsOf(slotAt(attributesOf(record), 872)), bitsOf(0.000417));
}

TEST(TendonBlock, GeometrySlotsHoldXMinusYAndZ) {
  TendonRecord record;
  // The count is one more than the points given, to show that the encoder follows the count and
  // fills in the missing point. Points lie 80 bytes apart from 1600 on, so y of the second is at
  // 1600 + 80 + 8 = 1688.
  record.pointCount = 4;
  record.points = {{1.5, 2.5, 3.5}, {4.0, 0.0, -6.0}, {7.0, -8.0, 9.0}};
  Block block(kTendonBlockSize);
  const BlockExtent extent = encodeTendonBlock(record, 12, block.data());
  EXPECT_EQ(slotAt(block, 800), 4.0);
  EXPECT_EQ(slotAt(block, 904), 12.0);
  EXPECT_EQ(slotAt(block, 1600), 1.5);
  EXPECT_EQ(slotAt(block, 1608), -2.5);
  EXPECT_EQ(slotAt(block, 1616), 3.5);
  EXPECT_EQ(bitsOf(slotAt(block, 1688)), bitsOf(-0.0));  // ZeroYStoredAsNegativeZero
  EXPECT_EQ(slotAt(block, 1768), 8.0);
  // The fourth point was never given: zero, with y as -0.0.
  EXPECT_EQ(bitsOf(slotAt(block, 1840)), bitsOf(0.0));
  EXPECT_EQ(bitsOf(slotAt(block, 1848)), bitsOf(-0.0));
  // The extent ends after z of the fourth point, 24 bytes into its 80, and not at the end of that
  // stride.
  EXPECT_EQ(extent.end, 1600u + 3 * 80 + 24);
}

TEST(TendonBlock, LastPointFillsBlock) {
  TendonRecord record;
  record.pointCount = kMaxTendonPoints;
  record.points.resize(kMaxTendonPoints, TendonPoint{1.0, 2.0, 3.0});
  Block block(kTendonBlockSize);
  EXPECT_EQ(encodeTendonBlock(record, 1, block.data()).end, 79944u);
  // The last z is at 1600 + 979 x 80 + 16 = 79936, and its eight bytes end at 79944.
  EXPECT_EQ(slotAt(block, 79936), 3.0);
  // More points than a block holds: the count says so, the block keeps 980.
  record.pointCount = kMaxTendonPoints + 50;
  EXPECT_EQ(encodeTendonBlock(record, 1, block.data()).end, 79944u);
  EXPECT_EQ(slotAt(block, 800), 1030.0);
}

TEST(TendonBlock, AReusedBlockCarriesNoGeometryIntoTheAttributeExtent) {
  TendonRecord first;
  first.pointCount = 1;
  Block block = blockOf(first, 7);
  // The block still holds the marks of tendon 7. Encoding attributes over it must clear the slots
  // at 856 and 904 and not just skip them, or a reused buffer would carry them into the next
  // output.
  encodeTendonAttributes(TendonRecord{}, block.data());
  EXPECT_EQ(slotAt(block, 856), 0.0);
  EXPECT_EQ(slotAt(block, 904), 0.0);
}

// prestress2.dat's bytes of a block are prestress.dat's but for the marks.
TEST(TendonBlock, BothDataFilesHoldTheSameAttributeExtentButTheMarks) {
  TendonRecord record;
  record.SK = 1395;
  record.nW = 12;
  record.bLT = true;
  record.pointCount = 2;
  const Block attributes = attributesOf(record);
  const Block block = blockOf(record, 5);
  for (std::size_t offset = kAttributesBegin; offset < kAttributesEnd; offset += 8) {
    const bool mark = offset == 856 || offset == 904;
    // The check works both ways: slots other than the marks must agree, and the two marks must
    // differ. That needs a tendon number other than zero, here 5.
    EXPECT_EQ(slotAt(attributes, offset) == slotAt(block, offset), !mark)
        << "block byte " << offset;
  }
  EXPECT_EQ(slotAt(attributes, 856), 0.0);
  EXPECT_EQ(slotAt(attributes, 904), 0.0);
}

// The inspector takes every byte outside writtenRanges for damage where it
// is not zero: each byte an encoding sets must lie inside them.
TEST(TendonBlock, WrittenRangesHoldEveryByteTheEncodingSets) {
  // The fields that feed slots are given values other than zero, because the loops at the end look
  // only at bytes that are not zero; a slot left at zero would go unchecked.
  TendonRecord record;
  record.SK = 1395;
  record.nW = 12;
  record.DL = 6;
  record.MU = 0.17;
  record.K = 0.0015;
  record.SR = 25;
  record.bLT = record.bRT = true;
  record.pointCount = 3;
  record.points = {{1.5, -2.5, 3.5}, {4.5, 5.5, -6.5}, {7.5, 8.5, 9.5}};
  const auto inside = [](const std::vector<BlockExtent>& ranges, std::size_t at) {
    for (const BlockExtent& r : ranges) {
      if (r.begin <= at && at < r.end) return true;
    }
    return false;
  };
  const std::vector<BlockExtent> data = writtenRanges(true, 2, 3);
  const std::vector<BlockExtent> attributeData = writtenRanges(false, 2, 0);
  // The full block has three ranges beyond the attributes and one for each of its three points. In
  // the attribute file tendon 2 has no extra range, while tendon 1 has one.
  EXPECT_EQ(data.size(), kAttributeSlotCount + 3 + 3);
  EXPECT_EQ(attributeData.size(), kAttributeSlotCount);
  EXPECT_EQ(writtenRanges(false, 1, 0).size(), kAttributeSlotCount + 1);  // the count slot
  for (const std::vector<BlockExtent>* ranges : {&data, &attributeData}) {
    for (std::size_t i = 0; i < ranges->size(); ++i) {
      EXPECT_LT((*ranges)[i].begin, (*ranges)[i].end);
      if (i > 0) {
        // Ranges must be in ascending order and may touch but not overlap.
        EXPECT_LE((*ranges)[i - 1].end, (*ranges)[i].begin) << "range " << i;
      }
    }
  }
  const Block block = blockOf(record, 2);
  const Block attributes = attributesOf(record);
  for (std::size_t at = 0; at < block.size(); ++at) {
    if (block[at] != 0) {
      EXPECT_TRUE(inside(data, at)) << "prestress.dat byte " << at;
    }
  }
  for (std::size_t at = 0; at < attributes.size(); ++at) {
    if (attributes[at] != 0) {
      EXPECT_TRUE(inside(attributeData, at)) << "prestress2.dat byte " << at;
    }
  }
}

TEST(TendonBlock, DecodingGivesBackWhatWasEncoded) {
  TendonRecord record;
  record.SK = 1339.2;
  record.nW = 5;
  record.MU = 0.25;
  // Infinity must pass through encoding and decoding unchanged, as the source may give a value no
  // real tendon has.
  record.K = std::numeric_limits<double>::infinity();
  record.DL = 7;
  record.bLT = record.bRT = true;
  record.SR = 3;
  record.pointCount = kMaxTendonPoints + 50;
  record.points = {{1.5, -0.0, 3.5}, {4.0, 0.0, -6.0}};
  const Block block = blockOf(record, 999);

  const TendonAttributes attributes = decodeTendonAttributes(block.data());
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    EXPECT_EQ(bitsOf(attributes[i]), bitsOf(attributeValue(kAttributeSlots[i], record)))
        << kAttributeSlots[i].label;
  }
  EXPECT_EQ(attributes, decodeTendonAttributes(attributesOf(record).data()));
  const GeometryMarks marks = decodeGeometryMarks(block.data());
  EXPECT_EQ(marks.pointCount, 1030.0);
  EXPECT_EQ(marks.tendonNumber, 999.0);
  // Goes one past the two points given, so the filled-in third point is compared as well, its y
  // stored as -0.0.
  for (int i = 0; i < 3; ++i) {
    const TendonPoint stored = decodeGeometrySlot(block.data() + geometrySlotOffset(i));
    const TendonPoint given = tendonPointAt(record, i);
    EXPECT_EQ(bitsOf(stored.x), bitsOf(given.x)) << "point " << i;
    EXPECT_EQ(bitsOf(stored.y), bitsOf(storedY(given.y))) << "point " << i;
    EXPECT_EQ(bitsOf(stored.z), bitsOf(given.z)) << "point " << i;
  }
}

TEST(TendonBlock, StoredYIsTheSourcesTimesMinusOneAndBack) {
  const double huge = std::numeric_limits<double>::infinity();
  const double tiny = std::numeric_limits<double>::denorm_min();
  // The pairs of zeros are why y is multiplied by -1: subtracting 0.0 from zero would give 0.0 and
  // lose the sign. Infinity and the smallest denormal show that the way back is exact at both
  // ends.
  const std::pair<double, double> cases[] = {
      {2.5, -2.5}, {-8.0, 8.0}, {0.0, -0.0}, {-0.0, 0.0}, {huge, -huge}, {tiny, -tiny},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(bitsOf(storedY(c.first)), bitsOf(c.second)) << c.first;
    EXPECT_EQ(bitsOf(sourceY(c.second)), bitsOf(c.first)) << c.first;
    const TendonPoint stored = storedPoint({1.0, c.first, 2.0});
    EXPECT_EQ(bitsOf(stored.y), bitsOf(c.second)) << c.first;
    EXPECT_EQ(stored.x, 1.0);
    EXPECT_EQ(stored.z, 2.0);
  }
}

// The inspector calls a constant slot that does not hold damaged and any
// other slot a mismatch, so the table must mark every slot that no field of
// the record reaches as constant, and no other.
TEST(TendonBlock, ConstantSlotsAreThoseNoFieldOfTheRecordChanges) {
  // The base values are not zero, so a change to one factor of a product shows in the result; with
  // nW at 0, for example, a new SK would leave the force at 0.
  TendonRecord base;
  base.nW = 7;
  base.SK = 1395;
  base.MU = 0.25;
  base.K = 0.0015;
  base.bLT = true;
  base.DL = 6;
  base.SR = 3;
  // Each copy differs from the base in one field, apart from entry 13, which sets two flags, and
  // entry 15, which sets the count and its point. A field added to the record needs a copy here
  // too, or a slot that depends on it would look constant.
  std::vector<TendonRecord> others(16, base);
  others[0].Name = "N1";
  others[1].numberedName = "1-N1";
  others[2].M = "15-7";
  others[3].nW = 12;
  others[4].nS = 3;
  others[5].A = 1.5;
  others[6].DL = 9;
  others[7].SK = 1339.2;
  others[8].MU = 0.17;
  others[9].K = 0.002;
  others[10].TubeType = 2;
  others[11].bLT = false;
  others[12].bRT = true;
  others[13].bVL = others[13].bVR = true;
  others[14].SR = 2.5;
  others[15].pointCount = 1;
  others[15].points = {{1.0, 2.0, 3.0}};
  for (const AttributeSlot& slot : kAttributeSlots) {
    bool varies = false;
    for (const TendonRecord& other : others) {
      varies = varies || bitsOf(attributeValue(slot, other)) != bitsOf(attributeValue(slot, base));
    }
    EXPECT_EQ(varies, !isConstantSlot(slot)) << slot.label;
  }
}

}  // namespace
