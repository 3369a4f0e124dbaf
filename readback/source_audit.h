#ifndef TENDON_READBACK_SOURCE_AUDIT_H_
#define TENDON_READBACK_SOURCE_AUDIT_H_

#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "readback/findings.h"

// Goes through the source file line by line, as the converter reads it,
// and reports each line whose value does not reach the outputs (lost) and
// what the engineer should know although nothing is lost (notice). `table`
// is what the converter reads from the same file. Returns false when the
// file cannot be read.
bool auditSource(PlatformFile& source, const std::string& sourceName, const TendonTable& table,
                 const Language& language, Findings& findings);

#endif  // TENDON_READBACK_SOURCE_AUDIT_H_
