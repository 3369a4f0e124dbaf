/*
 * Checks the writer that fills a tendon block in two steps: writeTendonAttributes for the
 * attribute slots, then writeTendonGeometry for the marks and points. Both work on the same block,
 * and the attribute step clears the mark slots, so the geometry has to come second. How far the
 * used bytes reach is worked out separately by geometryExtentEnd, from the record alone.
 */
#include "writer/tendon_block.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

double slotAt(const TendonBlock& block, std::size_t offset) {
  return doubleAt(std::string(block.data() + offset, 8), 0);
}

// Only the attribute step is run, so the marks at 856 and 904 are still zero in the block
// returned.
TendonBlock attributesOf(const TendonRecord& record) {
  TendonBlock block = makeTendonBlock();
  writeTendonAttributes(record, block);
  return block;
}

TEST(TendonBlock, SlotsAreLittleEndianDoubles) {
  struct SlotCase {
    double value;
    std::string bytes;
  };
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
  // Both steps are needed to get the full list below: the 1.0 at 856 and the tendon number at 904
  // come from the geometry step.
  TendonBlock block = attributesOf(TendonRecord{});
  writeTendonGeometry(TendonRecord{}, 1, block);
  const std::pair<std::size_t, double> nonZero[] = {
      {848, 2.0}, {856, 1.0}, {864, 1.95e8}, {904, 1.0}, {936, 1.0},
      {968, 2.0}, {976, 9.0}, {1064, 1860.0},
  };
  for (std::size_t offset = 0; offset < kTendonBlockSize; offset += 8) {
    double expected = 0.0;
    for (const auto& slot : nonZero) {
      if (slot.first == offset) expected = slot.second;
    }
    EXPECT_EQ(bitsOf(slotAt(block, offset)), bitsOf(expected)) << "block byte " << offset;
  }
  // With a count of 0 the end falls back to that of the attributes, 1104, and not to 1600 where
  // points begin.
  EXPECT_EQ(geometryExtentEnd(TendonRecord{}), 1104u);
}

TEST(TendonBlock, TensioningModeComesFromBothFlagsAndHalvesTheSlip) {
  struct ModeCase {
    bool left;
    bool right;
    int slip;
    double mode;
    double slipSlot;
  };
  // The pairs with 7 and -7 show the halving cut towards zero, to 3 and -3, while 6 halves evenly.
  // A single flag leaves the slip whole.
  const ModeCase cases[] = {
      {false, false, 7, 2.0, 7.0}, {false, true, 7, 2.0, 7.0}, {true, false, 7, 1.0, 7.0},
      {true, true, 7, 3.0, 3.0},   {true, true, -7, 3.0, -3.0}, {true, true, 6, 3.0, 3.0},
  };
  for (const ModeCase& c : cases) {
    TendonRecord record;
    record.bLT = c.left;
    record.bRT = c.right;
    record.DL = c.slip;
    const TendonBlock block = attributesOf(record);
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
  const TendonBlock block = attributesOf(record);
  // 1339.2 * 5 * 0.139 is 930.744 by hand, but the stored double depends on the order of the
  // factors, hence the comparison of bits.
  const double force = slotAt(block, 816);
  // Grouped as the target does, the force lies one step above 930.744.
  EXPECT_EQ(bitsOf(force), bitsOf(std::nextafter(930.744, 1e9)));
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
  record.pointCount = 4;
  record.points = {{1.5, 2.5, 3.5}, {4.0, 0.0, -6.0}, {7.0, -8.0, 9.0}};
  TendonBlock block = makeTendonBlock();
  // The geometry step runs here without the attributes and must still write the count at 800 and
  // the tendon number at 904.
  writeTendonGeometry(record, 12, block);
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
  // That is 1864: the start of the fourth point, 1840, plus its three slots.
  EXPECT_EQ(geometryExtentEnd(record), 1600u + 3 * 80 + 24);
}

TEST(TendonBlock, LastPointFillsBlock) {
  TendonRecord record;
  record.pointCount = kMaxTendonPoints;
  record.points.resize(kMaxTendonPoints, TendonPoint{1.0, 2.0, 3.0});
  EXPECT_EQ(geometryExtentEnd(record), 79944u);
  // A count of 1030 is capped at 980 points, so the end stays at 1600 + 979 * 80 + 24.
  record.pointCount = kMaxTendonPoints + 50;
  EXPECT_EQ(geometryExtentEnd(record), 79944u);
  TendonBlock block = makeTendonBlock();
  // The count is still 1030 here, so the writer has to stop by itself at point 980, whose z is the
  // slot at 79936.
  writeTendonGeometry(record, 1, block);
  EXPECT_EQ(slotAt(block, 79936), 3.0);
}

TEST(TendonBlock, AReusedBlockCarriesNoGeometryIntoTheAttributeExtent) {
  TendonRecord first;
  first.pointCount = 1;
  TendonBlock block = makeTendonBlock();
  writeTendonAttributes(first, block);
  writeTendonGeometry(first, 7, block);
  // Writing the second record's attributes must wipe the 7 left at 904 and the mark at 856. For
  // the same reason, attributes written after the geometry would erase the marks of their own
  // tendon.
  writeTendonAttributes(TendonRecord{}, block);
  EXPECT_EQ(slotAt(block, 856), 0.0);
  EXPECT_EQ(slotAt(block, 904), 0.0);
}

}  // namespace
