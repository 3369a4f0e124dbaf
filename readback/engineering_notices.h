#ifndef TENDON_READBACK_ENGINEERING_NOTICES_H_
#define TENDON_READBACK_ENGINEERING_NOTICES_H_

#include <string>
#include <vector>

#include "model/tendon_table.h"
#include "readback/findings.h"
#include "reader/engineering_checks.h"

// Adds a notice per check (reader/engineering_checks.h), blamed on the
// source `file`, naming tendons from `table`. Notices never change the exit
// status: the outputs are what a conversion writes.
void addEngineeringNotices(const std::vector<EngineeringCheck>& checks, const TendonTable& table,
                           const std::string& file, const Language& say, Findings& findings);

#endif  // TENDON_READBACK_ENGINEERING_NOTICES_H_
