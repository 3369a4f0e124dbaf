#ifndef TENDON_READBACK_TENDON_REPORT_H_
#define TENDON_READBACK_TENDON_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"
// The kind headings, places and verdict, which the page shows too.
#include "readback/program_texts.h"

// The audit as an engineer reads it on a console: one row per tendon
// (number, name, point count, force, area, tensioning mode, DL slot, SK, MU,
// K, SR slot, nW, nS), then the findings grouped by kind, each on one line
// with file, line number and tendon where it has them (at most a screenful
// of each kind, with the total), then a one-line verdict. UTF-8.
void printAuditReport(const AuditResult& audit, const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_REPORT_H_
