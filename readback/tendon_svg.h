#ifndef TENDON_READBACK_TENDON_SVG_H_
#define TENDON_READBACK_TENDON_SVG_H_

#include <ostream>
#include <string>

#include "readback/project_files.h"

// A self-contained SVG of every tendon's geometry as small multiples: per
// tendon an elevation (x against y as stored) and a plan (x against z),
// labelled with number and name, on scales shared by all tendons so that
// they compare at a glance. Each view is one path whose coordinates are the
// stored values themselves, placed by a transform.
void writeTendonSvg(const InspectedProject& project, const std::string& title, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_SVG_H_
