#ifndef TENDON_READBACK_HTML_REPORT_H_
#define TENDON_READBACK_HTML_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as one self-contained HTML page (UTF-8; styles and drawings
// inline, no script, nothing from outside), for an engineer to open, print
// or send: a summary (folder, source, tendon count, verdict and exit
// status, when it was made), the findings grouped by kind with their source
// lines, the tendon table with headers that explain themselves, and the
// drawings: all tendons in one elevation and one plan, then each tendon's
// elevation and plan, folded.
void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_HTML_REPORT_H_
