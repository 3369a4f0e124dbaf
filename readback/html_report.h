#ifndef TENDON_READBACK_HTML_REPORT_H_
#define TENDON_READBACK_HTML_REPORT_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as one self-contained HTML page (UTF-8; styles and drawings
// inline, nothing from outside), for an engineer to open, print or hand in:
// a first part that says what it is about (project, folder, source,
// program, date, verdict, a sign-off block), the findings grouped by kind
// with their source lines, the tendon table with headers that explain
// themselves and each tendon's figures (tendon_figures.h), each row's number
// a link to the tendon's section, the drawings of all tendons, then each
// tendon's section: its row, its figures, its coordinates and its
// elevation and plan, folded when there are more than ten. Its size grows
// with the drawings' resolution and the sections, not with the points past
// 200,000 (whose coordinates are left to the CSV): the largest project's
// page is a few MB, and within 20 MB even where its points have no shape (a
// damaged file's). A small script opens the folded section a link leads to
// and every folded section for printing; without it the page reads the
// same. Printed (landscape, A4 or A3), every page has a running title and
// its number, the table's header repeats, and each tendon starts a page.
void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_HTML_REPORT_H_
