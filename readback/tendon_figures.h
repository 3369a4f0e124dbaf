#ifndef TENDON_READBACK_TENDON_FIGURES_H_
#define TENDON_READBACK_TENDON_FIGURES_H_

#include <array>
#include <cstddef>
#include <vector>

#include "model/tendon_table.h"
#include "readback/project_files.h"

// What an engineer checks first after a conversion, from a tendon's stored
// points and attribute slots (docs/tendon-figures.md): its 3-D length, the
// angle it turns, the friction loss sigma_l1 = SK (1 - e^-(MU theta + K x))
// from its jacking end or ends, the force left, and the elongation at each
// jacking end.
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
  // The mode names the jacking ends (1 left, 2 right, 3 both); another mode
  // gives no losses.
  bool tensioned = false;
  JackingEnd left, right;
  // sigma_l1 (MPa) and the force left (kN) at mid-length and at the far end.
  // Both ends: each half from its own end, so the far end is mid-length, and
  // both take the larger of the halves' losses.
  double lossMid = 0, forceMid = 0;
  double lossFar = 0, forceFar = 0;
};

// The figures of `points` (y stored or as given: the same lengths and
// angles) with SK in MPa, force in kN, area in m² and modulus in kN/m². Not
// `known` for fewer than two points, a point that is not finite or a length
// beyond a double; no elongation (NaN) where area times modulus is not
// positive.
TendonFigures tendonFigures(const std::vector<TendonPoint>& points, double mode,
                            double controlStress, double friction, double wobble, double force,
                            double area, double modulus);

// The same from the tendon's stored attribute slots.
TendonFigures tendonFigures(const InspectedTendon& tendon);

// The figures as a table's columns: length L (m), angle θ (rad, °), σl1 and
// force at mid-length (MPa, kN) and at the far end (MPa, kN), elongation ΔL
// at the left and the right end (mm); NaN where there is none. Headed by
// report_texts.h's figureHeaders.
constexpr std::size_t kFigureColumns = 9;
std::array<double, kFigureColumns> figureColumns(const TendonFigures& figures);

// Radians as degrees.
double degrees(double radians);

#endif  // TENDON_READBACK_TENDON_FIGURES_H_
