#ifndef TENDON_READBACK_HTML_REPORT_H_
#define TENDON_READBACK_HTML_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as one self-contained HTML page (UTF-8; styles and drawings
// inline, nothing from outside), for an engineer to open, print or send:
// a summary (folder, source, tendon count, verdict and exit status, when it
// was made), the findings grouped by kind with their source lines, the
// tendon table with headers that explain themselves, each row's number a
// link to the tendon's drawings, and the drawings: all tendons in one
// elevation and one plan, then each tendon's elevation and plan, folded
// when there are more than ten. Its size grows with the drawings'
// resolution, not with the points: the largest project's page is a few MB,
// and within 20 MB even where its points have no shape (a damaged file's).
// A small script opens the folded section a link leads to and every folded
// section for printing; without it the page reads the same. Printed
// (landscape, A4 or A3), each tendon starts a page.
void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_HTML_REPORT_H_
