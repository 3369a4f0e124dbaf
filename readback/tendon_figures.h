#ifndef TENDON_READBACK_TENDON_FIGURES_H_
#define TENDON_READBACK_TENDON_FIGURES_H_

#include <array>
#include <cstddef>
#include <vector>

#include "model/tendon_table.h"
#include "readback/project_files.h"

// What an engineer checks first after a conversion, worked out from a
// tendon's stored points and attribute slots (docs/tendon-figures.md):
// its length along the 3-D polyline, the angle it turns through, the
// friction loss sigma_l1 = SK (1 - e^-(MU theta + K x)) from its jacking
// end or ends, the force that leaves, and the theoretical elongation at each
// jacking end. A tendon of fewer than two points (or a point that is not
// finite) has no figures.
struct JackingEnd {
  bool jacked = false;
  double reach = 0;       // m of tendon this end tensions
  double angle = 0;       // rad turned over that reach
  double loss = 0;        // sigma_l1 at the reach's far end, MPa
  double forceLeft = 0;   // force there, kN
  double elongation = 0;  // m
};

struct TendonFigures {
  bool known = false;
  double length = 0;  // m
  double angle = 0;   // rad, the sum of the angles between consecutive segments
  // The tensioning mode names its jacking ends (1 left, 2 right, 3 both);
  // another mode gives no losses.
  bool tensioned = false;
  JackingEnd left, right;
  // sigma_l1 at mid-length and at the far end, MPa, and the force left
  // there, kN. Both ends: each half from its own end, so the far end is
  // mid-length, and both take the larger of the halves' losses.
  double lossMid = 0, forceMid = 0;
  double lossFar = 0, forceFar = 0;
};

// The figures of `points` (y as stored or as given: lengths and angles are
// the same) with the tendon's attribute values.
TendonFigures tendonFigures(const std::vector<TendonPoint>& points, double mode,
                            double controlStress, double friction, double wobble, double force,
                            double area, double modulus);

// The same from what the files hold of one tendon.
TendonFigures tendonFigures(const InspectedTendon& tendon);

// The figures as a table's columns, in this order: length L (m), angle θ
// (rad, °), σl1 and force at mid-length (MPa, kN), at the far end (MPa,
// kN), elongation ΔL at the left and the right end (mm); NaN where there is
// none. Their headers are report_texts.h's figureHeaders.
constexpr std::size_t kFigureColumns = 9;
std::array<double, kFigureColumns> figureColumns(const TendonFigures& figures);

// Radians as degrees.
double degrees(double radians);

#endif  // TENDON_READBACK_TENDON_FIGURES_H_
