#ifndef TENDON_READBACK_TENDON_DRAWING_H_
#define TENDON_READBACK_TENDON_DRAWING_H_

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "readback/findings.h"
#include "readback/project_files.h"

// Drawings of stored tendons as SVG (UTF-8): the elevation (x against y as
// the source gives it, so a sagging tendon sags) or the plan (x against z),
// with round ticks, a grid, units (m) and the vertical exaggeration. Lines
// are drawn to a fifth of a pixel; exact values are in the CSV, the table
// and the hover texts. Any coordinates give a drawing of bounded size:
// non-finite values are left out, ticks stop at a few dozen, and a
// shapeless line (a damaged file's) keeps only its share of the vertices.
enum class TendonView { kElevation, kPlan };

// One scale for every view of a kind, so that views compare at a glance.
// Positions come from halves of the values, so that no difference overflows.
struct ViewScale {
  double uLow = 0, uHigh = 1, uStep = 1;  // x, across
  double vLow = 0, vHigh = 1, vStep = 1;  // y or z, up
  double width = 960;                     // of the whole drawing, pixels
  double plotWidth = 0, plotHeight = 0;
  double pixelsPerHalfU = 1, pixelsPerHalfV = 1;
  double exaggeration = 1;  // pixels per metre up against across
  double screenX(double u) const;
  double screenY(double v) const;
};

// The scale that holds every finite point of `tendons` in `view`; with no
// such point, -0.5 to 0.5 m on both axes.
ViewScale viewScaleOf(const std::vector<InspectedTendon>& tendons, TendonView view);

struct DrawingOptions {
  // A small circle per point, titled with tendon, point and exact x, y, z
  // (elevation only: the plan shows the same points).
  bool pointTitles = false;
  // Tendon names beside the numbers (the overview has no room for them).
  bool names = false;
  // Labels only where they overlap no other (an overview of many tendons);
  // otherwise at each tendon's lowest point (elevation) or its end (plan).
  bool labelsWhereRoom = false;
  // The plot's frame, grid, ticks and axis texts; without them the view
  // stands in front of frameImage, which a page of many views holds once.
  bool frame = true;
  // The most vertices a line keeps: those that move it most.
  std::size_t mostLineVertices = std::numeric_limits<std::size_t>::max();
};

// The most vertices (at least 2) a line may keep in a document of `tendons`
// tendons' drawings, four lines a tendon: more than a real tendon's shape
// takes, so that only a damaged file's shapeless lines are cut.
std::size_t lineVertexShare(std::size_t tendons);

// One view of `tendons` on `scale` as an <svg> element.
std::string drawTendons(const std::vector<const InspectedTendon*>& tendons, TendonView view,
                        const ViewScale& scale, const DrawingOptions& options,
                        const Language& language);

// The frame every view of a kind on `scale` shares (plot, grid, ticks, axis
// texts), as a whole SVG document of such a view's size.
std::string frameImage(const ViewScale& scale, TendonView view, const Language& language);

// A whole SVG document: the overview of all tendons (elevation and plan),
// then each tendon's two views, on the same scales. Never fails itself: a
// failed write shows in `out`'s state.
void writeTendonSvg(const InspectedProject& project, const std::string& title,
                    const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_DRAWING_H_
