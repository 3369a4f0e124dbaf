#ifndef TENDON_READBACK_TENDON_CSV_H_
#define TENDON_READBACK_TENDON_CSV_H_

#include <ostream>

#include "readback/project_files.h"

// The stored tendons as CSV for a spreadsheet: UTF-8 with a byte-order mark
// (so that Excel on a Chinese Windows shows the names right), CR LF line
// ends, one row per point of every tendon (a tendon without points has one
// row with empty point columns). Columns: tendon, name, point, x, y, z (y
// as the source gives it), then the tendon's attributes as the files hold
// them: nW, nS, SK, MU, K, DL (halved for both ends, as written), SR/10,
// tensioning mode, the mode in words, force, area, then its figures
// (tendon_figures.h; empty where there are none). The header row names
// each with its unit, in the report's language. Numbers are the shortest
// decimal that reads back as the same double (an infinity or NaN a text
// cell); a name is the text constant ="…", which a spreadsheet keeps as the
// text it is (1-1, 01, 1E3 stay text); another text cell a spreadsheet
// would run as a formula begins with '.
void writeTendonCsv(const InspectedProject& project, const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_CSV_H_
