#ifndef TENDON_READBACK_HTML_REPORT_H_
#define TENDON_READBACK_HTML_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as one self-contained HTML page (UTF-8, styles and drawings
// inline, nothing fetched): the cover (project, folder, source, program,
// date, verdict, sign-off lines), the findings by kind, the tendon table
// (each row's number links to its tendon's section), the drawings of all
// tendons, then each tendon's section, folded past ten tendons. Past 200,000
// points the coordinates are left to the CSV, so the page stays within
// 20 MB even for a damaged file's points. The small script only unfolds
// sections for links and printing. Printed (landscape, A4 or A3): a running
// title and page number, the table's header repeated, a page per tendon.
// Never fails itself: a failed write shows in `out`'s state.
void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_HTML_REPORT_H_
