#ifndef TENDON_TESTS_EXPECTED_OUTPUTS_H_
#define TENDON_TESTS_EXPECTED_OUTPUTS_H_

#include <optional>
#include <string>

#include "model/tendon_table.h"
#include "tests/test_support.h"

// The output files a table must give, worked out here from the formats'
// formulas (block offsets, slot values, name slots, script lines) and never
// through the writer under test.

// "prestress.dat" (with geometry) or "prestress2.dat" (without).
std::string expectedTendonDataFile(const TendonTable& table, bool withGeometry);
ExpectedBytes expectedTendonDataBytes(const TendonTable& table, bool withGeometry);

// "TextRec.dat" after exporting `table` over a file that held `before`.
std::string expectedNameTable(const TendonTable& table, const std::string& before);
ExpectedBytes expectedNameTableBytes(const TendonTable& table, const std::string& before);

// The name slot bytes of `name`: whole GBK characters up to 20 bytes, zeros.
std::string expectedNameSlot(const std::string& name);

std::string expectedScriptFile(const TendonTable& table);

// What stands where an output belongs before an export: nothing, or a file
// holding `bytes`.
struct OutputBefore {
  bool exists = false;
  std::string bytes;
};

// Output `index` (in the order the converter reports them: prestress2.dat,
// prestress.dat, TextRec.dat, the script) after exporting `table` over
// `before`, or nullopt where no file may stand. When nothing was written
// (an output refused at its open) every output is exactly as it was;
// otherwise the data files and the script are written anew and the name
// table is updated in place (made when missing).
std::optional<ExpectedBytes> expectedOutputAfterExport(int index, const TendonTable& table,
                                                       const OutputBefore& before,
                                                       bool nothingWritten);

#endif  // TENDON_TESTS_EXPECTED_OUTPUTS_H_
