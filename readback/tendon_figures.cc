#include "readback/tendon_figures.h"

#include <algorithm>
#include <cmath>

#include "format/tendon_data_layout.h"

namespace {

struct Vector {
  double x, y, z;
};

Vector between(const TendonPoint& a, const TendonPoint& b) {
  return {b.x - a.x, b.y - a.y, b.z - a.z};
}
double norm(const Vector& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// The angle between two directions, accurate for small angles too (an
// arc cosine of a near-one dot product loses half the digits).
double angleBetween(const Vector& a, const Vector& b) {
  const Vector cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(norm(cross), a.x * b.x + a.y * b.y + a.z * b.z);
}

// Where each bend stands (m from the first point) and the angle it turns.
// A repeated point is no segment and turns nothing.
struct Polyline {
  double length = 0;
  std::vector<double> bendAt, bendAngle;
};

Polyline polylineOf(const std::vector<TendonPoint>& points) {
  Polyline line;
  Vector incoming{0, 0, 0};
  bool hasIncoming = false;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Vector segment = between(points[i - 1], points[i]);
    const double length = norm(segment);
    if (length == 0) continue;
    if (hasIncoming) {
      line.bendAt.push_back(line.length);
      line.bendAngle.push_back(angleBetween(incoming, segment));
    }
    line.length += length;
    incoming = segment;
    hasIncoming = true;
  }
  return line;
}

// The angle turned from the first point (`fromEnd`: the last) up to `reach`
// metres along; a bend at `reach` (to rounding: the lengths from either end
// are sums in other orders) counts half, so that the halves of a tendon
// tensioned at both ends share it.
double angleWithin(const Polyline& line, double reach, bool fromEnd) {
  const double rounding = 1e-9 * line.length;
  double angle = 0;
  for (std::size_t i = 0; i < line.bendAt.size(); ++i) {
    const double at = fromEnd ? line.length - line.bendAt[i] : line.bendAt[i];
    if (at < reach - rounding) {
      angle += line.bendAngle[i];
    } else if (at <= reach + rounding) {
      angle += line.bendAngle[i] / 2;
    }
  }
  return angle;
}

JackingEnd jackingEnd(const Polyline& line, double reach, bool fromEnd, double controlStress,
                      double friction, double wobble, double force, double stiffness) {
  JackingEnd end;
  end.jacked = true;
  end.reach = reach;
  end.angle = angleWithin(line, reach, fromEnd);
  const double exponent = friction * end.angle + wobble * reach;
  const double lost = -std::expm1(-exponent);  // 1 - e^-exponent
  end.loss = controlStress * lost;
  end.forceLeft = force * std::exp(-exponent);
  const double meanForce = exponent == 0 ? force : force * lost / exponent;
  end.elongation = stiffness > 0 ? meanForce * reach / stiffness : std::nan("");
  return end;
}

}  // namespace

std::array<double, kFigureColumns> figureColumns(const TendonFigures& f) {
  const double none = std::nan("");
  const auto known = [&](double v) { return f.known ? v : none; };
  const auto tensioned = [&](double v) { return f.tensioned ? v : none; };
  const auto elongation = [&](const JackingEnd& end) {
    return end.jacked ? 1000 * end.elongation : none;
  };
  return {known(f.length),       known(f.angle),        known(degrees(f.angle)),
          tensioned(f.lossMid),  tensioned(f.forceMid), tensioned(f.lossFar),
          tensioned(f.forceFar), elongation(f.left),    elongation(f.right)};
}

double degrees(double radians) { return radians * (180 / 3.14159265358979323846); }

TendonFigures tendonFigures(const std::vector<TendonPoint>& points, double mode,
                            double controlStress, double friction, double wobble, double force,
                            double area, double modulus) {
  TendonFigures figures;
  if (points.size() < 2) return figures;
  for (const TendonPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return figures;
  }
  const Polyline line = polylineOf(points);
  // Coordinates near a double's limit give segments beyond it: no figures.
  if (!std::isfinite(line.length)) return figures;
  figures.known = true;
  figures.length = line.length;
  for (double angle : line.bendAngle) figures.angle += angle;
  const bool left = mode == 1 || mode == 3;
  const bool right = mode == 2 || mode == 3;
  figures.tensioned = left || right;
  if (!figures.tensioned) return figures;
  const double reach = mode == 3 ? line.length / 2 : line.length;
  const double stiffness = area * modulus;
  if (left)
    figures.left =
        jackingEnd(line, reach, false, controlStress, friction, wobble, force, stiffness);
  if (right)
    figures.right =
        jackingEnd(line, reach, true, controlStress, friction, wobble, force, stiffness);
  if (mode == 3) {
    const JackingEnd& worse =
        figures.left.loss >= figures.right.loss ? figures.left : figures.right;
    figures.lossMid = figures.lossFar = worse.loss;
    figures.forceMid = figures.forceFar = worse.forceLeft;
  } else {
    const JackingEnd& end = left ? figures.left : figures.right;
    const JackingEnd half =
        jackingEnd(line, line.length / 2, right, controlStress, friction, wobble, force, stiffness);
    figures.lossFar = end.loss;
    figures.forceFar = end.forceLeft;
    figures.lossMid = half.loss;
    figures.forceMid = half.forceLeft;
  }
  return figures;
}

TendonFigures tendonFigures(const InspectedTendon& t) {
  return tendonFigures(t.points, attributeAt(t, kTensioningModeOffset),
                       attributeAt(t, kControlStressOffset), attributeAt(t, kFrictionOffset),
                       attributeAt(t, kWobbleOffset), attributeAt(t, kForceOffset),
                       attributeAt(t, kAreaOffset), attributeAt(t, kElasticModulusOffset));
}
