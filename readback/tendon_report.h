#ifndef TENDON_READBACK_TENDON_REPORT_H_
#define TENDON_READBACK_TENDON_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as an engineer reads it on a console: one row per tendon
// (number, name, point count, force, area, tensioning mode, DL slot, SK, MU,
// K, SR slot, nW, nS), then the findings grouped by kind, each on one line
// with file, line number and tendon where it has them (at most a screenful
// of each kind, with the total), then a one-line verdict. UTF-8.
void printAuditReport(const AuditResult& audit, const Language& language, std::ostream& out);

// The heading of a kind of findings, saying what the kind means.
std::string kindHeading(FindingKind kind, const Language& language);

// The one-line verdict of the audit.
std::string auditVerdict(const AuditResult& audit, const Language& language);

// Where a finding stands, as the console and the page begin its line:
// "model.dbs 第 5 行（钢束 1）：" or "model.dbs:5 tendon 1: ".
std::string findingPlace(const Finding& f, const Language& say);

#endif  // TENDON_READBACK_TENDON_REPORT_H_
