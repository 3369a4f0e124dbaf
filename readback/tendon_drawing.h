#ifndef TENDON_READBACK_TENDON_DRAWING_H_
#define TENDON_READBACK_TENDON_DRAWING_H_

#include <string>
#include <vector>

#include "readback/findings.h"
#include "readback/project_files.h"

// Drawings of stored tendons as SVG elements (UTF-8), one view each:
// the elevation (x against y) or the plan (x against z). y is drawn the way
// the source gives it, the stored y times -1, so a sagging tendon sags.
// Axes carry ticks at round values, a light grid and units (m), and the
// vertical exaggeration is written on the drawing. Each tendon is one path
// whose numbers are the coordinates themselves (x, and y or z exactly as
// the source gives them), placed by a transform, labelled with its number.
enum class TendonView { kElevation, kPlan };

struct DrawingOptions {
  // Ranges shared by several drawings, so that they compare at a glance;
  // none: each drawing fits its own tendons.
  const std::vector<InspectedTendon>* sharedScaleOf = nullptr;
  // A small circle per point whose title tells tendon, point and x, y, z.
  bool pointTitles = false;
  // Tendon names beside the numbers (the overview has no room for them).
  bool names = false;
  double width = 960;
};

// One view of `tendons` as an <svg> element.
std::string drawTendons(const std::vector<const InspectedTendon*>& tendons, TendonView view,
                        const DrawingOptions& options, const Language& language);

// Text for XML: &, <, > and " escaped; control characters XML cannot hold
// as '?'.
std::string xmlEscaped(const std::string& utf8);

// A whole SVG document: the overview of all tendons (elevation and plan),
// then each tendon's elevation and plan, on the same scales.
void writeTendonSvg(const InspectedProject& project, const std::string& title,
                    const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_DRAWING_H_
