#ifndef TENDON_TESTS_EXPECTED_OUTPUTS_H_
#define TENDON_TESTS_EXPECTED_OUTPUTS_H_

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

#endif  // TENDON_TESTS_EXPECTED_OUTPUTS_H_
