/*
 * Works out the bytes that an export must leave on disk, from the table and what stood there
 * before. The data files are built in ExpectedBytes from a count at offset 0 and one fixed-size
 * block per tendon, the name table by laying name slots over its earlier bytes, and the script as
 * plain lines. The functions returning a string wrap those returning ExpectedBytes, so both forms
 * agree. expectedOutputAfterExport picks among them by output index, or gives back the earlier
 * state when nothing was written.
 */
#include "tests/expected_outputs.h"

#include "tests/test_support.h"

namespace {

constexpr std::uint64_t kBlock = 80000;

// Here n counts from 1, and tendon n starts at 80000 * (n - 1), so tendon 2 has its SK at 80000 +
// 920. Passing 0 would wrap the unsigned offset.
void putTendon(ExpectedBytes& file, const TendonRecord& r, int n, bool withGeometry) {
  const std::uint64_t b = kBlock * static_cast<std::uint64_t>(n - 1);
  // Without bLT the mode is 2 whatever bRT says; with bLT it is 3 when bRT is set too, else 1.
  // Mode 3 also halves DL as a whole number: 6 becomes 3, and 7 becomes 3.
  const int mode = !r.bLT ? 2 : (r.bRT ? 3 : 1);
  const int dl = mode == 3 ? r.DL / 2 : r.DL;
  // Files are compared byte for byte, so the order of these operations matters: another grouping
  // can round differently in the last bit.
  file.putDouble(b + 816, ((r.SK * 139.0) * r.nW) / 1000.0);
  file.putDouble(b + 832, r.MU);
  file.putDouble(b + 840, r.K);
  file.putDouble(b + 848, mode);
  file.putDouble(b + 864, 1.95e8);
  file.putDouble(b + 872, (r.nW * 139.0) / 1000000.0);
  file.putDouble(b + 920, r.SK);
  file.putDouble(b + 928, dl);
  file.putDouble(b + 936, 1.0);
  file.putDouble(b + 944, r.nW);
  file.putDouble(b + 968, 2.0);
  file.putDouble(b + 976, 9.0);
  file.putDouble(b + 984, r.SK);
  file.putDouble(b + 1048, 0.0);
  file.putDouble(b + 1056, r.SR / 10.0);
  file.putDouble(b + 1064, 1860.0);
  // Zeros are written out because they count towards the file's length. Without points this is the
  // last field, so the file ends 1096 + 8 = 1104 bytes into the last block.
  file.putDouble(b + 1096, 0.0);
  if (!withGeometry) return;
  file.putDouble(b + 800, r.pointCount);
  file.putDouble(b + 856, 1.0);
  file.putDouble(b + 904, n);
  file.putDouble(b + 1040, 0.0);
  // The loop follows pointCount, not the size of points; a point missing from the vector is
  // written as a zero point, so the length still fits the count.
  for (int i = 0; i < r.pointCount; ++i) {
    const TendonPoint p = i < static_cast<int>(r.points.size()) ? r.points[i] : TendonPoint{};
    file.putDouble(b + 1600 + 80 * i, p.x);
    // Multiplying by -1.0 turns a y of 0.0 into -0.0, which differs from 0.0 in its sign bit and
    // so in the bytes compared.
    file.putDouble(b + 1608 + 80 * i, p.y * -1.0);
    file.putDouble(b + 1616 + 80 * i, p.z);
  }
}

}  // namespace

std::string expectedTendonDataFile(const TendonTable& table, bool withGeometry) {
  return expectedTendonDataBytes(table, withGeometry).bytes();
}

ExpectedBytes expectedTendonDataBytes(const TendonTable& table, bool withGeometry) {
  ExpectedBytes file;
  // The first block also starts at offset 0, but its lowest field is at 800, so the count is not
  // overwritten. An empty table gives just these 8 bytes.
  file.putDouble(0, static_cast<double>(table.size()));
  for (std::size_t i = 0; i < table.size(); ++i) {
    putTendon(file, table[i], static_cast<int>(i) + 1, withGeometry);
  }
  return file;
}

std::string expectedNameSlot(const std::string& name) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A lead byte takes the byte after it along; at the very end of the name it stands alone. With
    // 19 single bytes before a pair, 19 + 2 passes 20, so the pair is dropped whole and one zero
    // fills the slot.
    const std::size_t width = (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) ? 2 : 1;
    if (i + width > 20) break;
    i += width;
    kept = i;
  }
  return name.substr(0, kept) + std::string(20 - kept, '\0');
}

std::string expectedNameTable(const TendonTable& table, const std::string& before) {
  return expectedNameTableBytes(table, before).bytes();
}

ExpectedBytes expectedNameTableBytes(const TendonTable& table, const std::string& before) {
  ExpectedBytes file;
  file.putBytes(0, before);
  for (std::size_t i = 0; i < table.size(); ++i) {
    const std::string slot = expectedNameSlot(table[i].Name);
    // Each name goes into two slots: tendon 1 at 20 * 1000 = 20000 and at 20 * 9000 = 180000.
    // Bytes outside the slots of this table keep what `before` held.
    file.putBytes(20 * (999 + i + 1), slot);
    file.putBytes(20 * (8999 + i + 1), slot);
  }
  return file;
}

std::string expectedScriptFile(const TendonTable& table) {
  std::string script;
  for (const TendonRecord& r : table) {
    script += r.numberedName + ",0," + std::to_string(r.nS) + "\r\n";
  }
  return script;
}

std::optional<ExpectedBytes> expectedOutputAfterExport(int index, const TendonTable& table,
                                                       const OutputBefore& before,
                                                       bool nothingWritten) {
  if (nothingWritten) {
    if (!before.exists) return std::nullopt;
    ExpectedBytes file;
    file.putBytes(0, before.bytes);
    return file;
  }
  switch (index) {
    case 0:
      return expectedTendonDataBytes(table, false);
    case 1:
      return expectedTendonDataBytes(table, true);
    case 2:
      // A name table that did not exist has empty `before` bytes, so creating it and updating it
      // are the same computation.
      return expectedNameTableBytes(table, before.bytes);
    default: {
      ExpectedBytes file;
      file.putBytes(0, expectedScriptFile(table));
      return file;
    }
  }
}
