#ifndef TENDON_READBACK_TENDON_CSV_H_
#define TENDON_READBACK_TENDON_CSV_H_

#include <ostream>

#include "readback/project_files.h"

// The stored tendons as CSV: UTF-8 with a byte-order mark (without it Excel
// on a Chinese Windows garbles the names), CR LF line ends, a row per point
// (one with empty point columns for a tendon without points). Columns:
// tendon, name, point, x, y (as the source gives it), z, the attributes as
// the files hold them (nW, nS, SK, MU, K, DL halved for both ends, SR/10,
// the mode and its words, force, area), then the figures (tendon_figures.h;
// empty where none), headed with units in the report's language. Numbers
// are the shortest decimal that reads back as the same double; an infinity
// or NaN is text. A name is the text constant ="…", so that 1-1, 01 or 1E3
// stays text; any other text cell a spreadsheet would run as a formula
// begins with '.
// Never fails itself: a failed write shows in `out`'s state.
void writeTendonCsv(const InspectedProject& project, const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_CSV_H_
