#ifndef TENDON_READBACK_TENDON_DRAWING_H_
#define TENDON_READBACK_TENDON_DRAWING_H_

#include <cstddef>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "readback/findings.h"
#include "readback/project_files.h"

// Drawings of stored tendons as SVG elements (UTF-8), one view each:
// the elevation (x against y) or the plan (x against z). y is drawn the way
// the source gives it, the stored y times -1, so a sagging tendon sags.
// Axes carry ticks at round values, a light grid and units (m), and the
// vertical exaggeration is written on the drawing. Each tendon is one path
// in screen coordinates at the drawing's resolution (a tenth of a pixel,
// points that would move the line by less than a fifth of a pixel left
// out), labelled with its number; exact values are the CSV's, the table's
// and the points' hover texts. Any coordinates give a drawing of bounded
// size: values that are not finite are left out, ticks stop at a few
// dozen however fine the step is against the values, and a line of points
// with no shape at that resolution (a damaged file's) keeps no more than
// its share of the document's vertices.
enum class TendonView { kElevation, kPlan };

// One scale for every view of a kind, so that the views compare at a
// glance: the ranges widened to round tick steps, and where a coordinate
// lands on the screen. Positions are taken from halves of the values, so
// that no difference of two coordinates overflows.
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

// The scale that holds every finite point of `tendons` in `view`.
ViewScale viewScaleOf(const std::vector<InspectedTendon>& tendons, TendonView view);

struct DrawingOptions {
  // A small circle per point whose title tells tendon, point and x, y, z
  // exactly (elevation only: the plan shows the same points).
  bool pointTitles = false;
  // Tendon names beside the numbers (the overview has no room for them).
  bool names = false;
  // Labels only where they overlap no other label (an overview of many
  // tendons); otherwise each tendon is labelled at its lowest point (an
  // elevation) or its end (a plan).
  bool labelsWhereRoom = false;
  // The plot's frame, grid, ticks and axis texts; without them the view is
  // drawn to stand in front of frameImage, which a page of many views of
  // one scale holds once.
  bool frame = true;
  // The most vertices a line keeps; past them, those that move it most.
  std::size_t mostLineVertices = std::numeric_limits<std::size_t>::max();
};

// What each line of a document of `tendons` tendons' drawings (the
// overview's two views and each tendon's two) may keep: more than a
// tendon's shape takes at the drawing's resolution, so that only points of
// no shape (a damaged file's) are drawn cut, and such a document stays of
// bounded size.
std::size_t lineVertexShare(std::size_t tendons);

// One view of `tendons` on `scale` as an <svg> element.
std::string drawTendons(const std::vector<const InspectedTendon*>& tendons, TendonView view,
                        const ViewScale& scale, const DrawingOptions& options,
                        const Language& language);

// The frame of every view of a kind on `scale` (the plot's frame, grid,
// ticks, axis texts and exaggeration) as a whole SVG document with its
// own styles, of the size of such a view.
std::string frameImage(const ViewScale& scale, TendonView view, const Language& language);

// A whole SVG document: the overview of all tendons (elevation and plan),
// then each tendon's elevation and plan, on the same scales.
void writeTendonSvg(const InspectedProject& project, const std::string& title,
                    const Language& language, std::ostream& out);

#endif  // TENDON_READBACK_TENDON_DRAWING_H_
