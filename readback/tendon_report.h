#ifndef TENDON_READBACK_TENDON_REPORT_H_
#define TENDON_READBACK_TENDON_REPORT_H_

#include <ostream>
#include <string>

#include "readback/project_files.h"

// One row per tendon, columns aligned for a console: number, name, point
// count, force, area, tensioning mode, DL slot, SK, MU, K, SR slot, nW, nS.
// Names are shown in the console's encoding.
void printTendonTable(const InspectedProject& project, std::ostream& out);

// A number as the table shows it: the shortest text that reads back as the
// same double.
std::string shortestText(double value);

#endif  // TENDON_READBACK_TENDON_REPORT_H_
