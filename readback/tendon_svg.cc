/*
 * Draws the tendons of a project as one SVG page, a grid with one cell per tendon and two panels
 * in each, x against y above x against z. A first pass over all points finds the ranges of x, y
 * and z, which must be complete before anything is drawn, because every cell uses the same ones.
 * The page is then written straight to the stream, header first and cells in the project's order.
 * The paths hold stored coordinates, and a transform on each places them in its panel.
 */
#include "readback/tendon_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "readback/findings.h"
#include "platform/gbk_text.h"

namespace {

// Panel positions count from the cell's top left corner. The upper panel spans 26 to 88 and the
// lower 112 to 174, with the x labels at 185, inside the cell's 190; a change to one of these must
// leave room for the others.
constexpr double kCellWidth = 250;
constexpr double kCellHeight = 190;
constexpr double kPanelLeft = 46;
constexpr double kPanelWidth = 190;
constexpr double kPanelHeight = 62;
constexpr double kElevationTop = 26;
constexpr double kPlanTop = 112;
constexpr double kPageMargin = 20;
constexpr double kHeaderHeight = 70;

// Starts inverted, low above high, so the first finite value sets both ends and a range that got
// no value can be recognised. Values that are not finite are passed over, since a single infinity
// would ruin the scale of every panel.
struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // A range that a scale can be made of, even for one value or none.
  Range usable() const {
    Range r = *this;
    if (!(r.low <= r.high)) r.low = r.high = 0;
    // Values that are all equal would give a span of zero to divide by. A lone 5 becomes 4.5 to
    // 5.5 and, with the margin, 4.44 to 5.56; no value at all gives -0.56 to 0.56.
    if (r.high - r.low < 1e-9) {
      r.low -= 0.5;
      r.high += 0.5;
    }
    // A margin keeps lines at the extremes off the frame.
    const double margin = (r.high - r.low) * 0.06;
    r.low -= margin;
    r.high += margin;
    return r;
  }
};

// Replaces in a single pass, so the ampersands it adds are not escaped again. Line breaks become
// '?' like other control bytes; tabs stay. The unsigned cast keeps UTF-8 bytes above 0x7F from
// counting as control characters where char is signed.
std::string xmlEscaped(const std::string& utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // XML 1.0 admits no control characters but tab, LF and CR.
        out += (static_cast<unsigned char>(c) < 0x20 && c != '\t') ? '?' : c;
    }
  }
  return out;
}

// Path data keeps every stored digit; labels are for reading.
std::string number(double v) { return shortestText(v); }
std::string label(double v) {
  char text[32];
  // Four significant digits: 12.3456 reads 12.35.
  std::snprintf(text, sizeof text, "%.4g", v);
  return text;
}

// One view: axis labels, a frame, and the path of (u, v) pairs mapped into
// the panel at (left, top) by a transform, so the path's own numbers are the
// stored coordinates.
void writeView(std::ostream& out, const InspectedTendon& t, bool elevation, const Range& u,
               const Range& v, double top) {
  // Pixels per stored unit, separate for each direction, so slopes on the page are not true
  // slopes.
  const double sx = kPanelWidth / (u.high - u.low);
  const double sy = kPanelHeight / (v.high - v.low);
  out << "<rect class=\"frame\" x=\"" << kPanelLeft << "\" y=\"" << top << "\" width=\""
      << kPanelWidth << "\" height=\"" << kPanelHeight << "\"/>\n";
  out << "<text class=\"tick\" x=\"" << kPanelLeft - 3 << "\" y=\"" << top + 8
      << "\" text-anchor=\"end\">" << label(v.high) << "</text>\n";
  out << "<text class=\"tick\" x=\"" << kPanelLeft - 3 << "\" y=\"" << top + kPanelHeight
      << "\" text-anchor=\"end\">" << label(v.low) << "</text>\n";
  out << "<text class=\"axis\" x=\"" << kPanelLeft - 36 << "\" y=\"" << top + kPanelHeight / 2 + 4
      << "\">" << (elevation ? "y" : "z") << "</text>\n";
  // The matrix maps u to left + (u - low) * sx and v to top + (high - v) * sy; the minus turns the
  // axis over, as SVG's y grows downwards. With u from -1 to 18, sx is 10 and the offset 56, so u
  // = -1 lands on 46, the panel's left edge.
  out << "<path class=\"" << (elevation ? "elevation" : "plan") << "\" data-tendon=\"" << t.number
      << "\" transform=\"matrix(" << number(sx) << " 0 0 " << number(-sy) << " "
      << number(kPanelLeft - u.low * sx) << " " << number(top + v.high * sy) << ")\" d=\"";
  bool first = true;
  for (const TendonPoint& p : t.points) {
    const double b = elevation ? p.y : p.z;
    // A skipped point leaves no gap: the line joins its neighbours. `first` changes only once a
    // point is written, so the path starts with M even when the leading points are skipped.
    if (!std::isfinite(p.x) || !std::isfinite(b)) continue;
    out << (first ? "M" : " L") << number(p.x) << " " << number(b);
    first = false;
  }
  out << "\"/>\n";
}

}  // namespace

void writeTendonSvg(const InspectedProject& project, const std::string& title, std::ostream& out) {
  Range x, y, z;
  for (const InspectedTendon& t : project.tendons) {
    for (const TendonPoint& p : t.points) {
      x.add(p.x);
      y.add(p.y);
      z.add(p.z);
    }
  }
  // Done once, after the last point, because each call to usable() adds its margin again.
  x = x.usable();
  y = y.usable();
  z = z.usable();
  const std::size_t count = project.tendons.size();
  // At least one column, so that an empty project does not divide by zero below. The rows round
  // up: 12 tendons take 5 columns and 3 rows, on a page of 1290 by 660.
  const std::size_t columns = count <= 4 ? std::max<std::size_t>(count, 1) : (count <= 30 ? 5 : 8);
  const std::size_t rows = (count + columns - 1) / columns;
  const double width = 2 * kPageMargin + columns * kCellWidth;
  const double height = kHeaderHeight + kPageMargin + rows * kCellHeight;

  // The non-scaling stroke keeps lines evenly thick although the transforms stretch the two
  // directions differently. The white rectangle comes first because later elements paint over
  // earlier ones.
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n"
      << "<style>\n"
      << "text { font-family: 'Noto Sans CJK SC', 'Microsoft YaHei', SimHei, sans-serif; fill: #222; }\n"
      << ".title { font-size: 18px; font-weight: bold; }\n"
      << ".note { font-size: 12px; fill: #555; }\n"
      << ".label { font-size: 12px; font-weight: bold; }\n"
      << ".tick { font-size: 9px; fill: #666; }\n"
      << ".axis { font-size: 10px; fill: #666; font-style: italic; }\n"
      << ".frame { fill: #fafafa; stroke: #ccc; stroke-width: 0.5; }\n"
      << "path { fill: none; stroke-width: 1.5; vector-effect: non-scaling-stroke; }\n"
      << ".elevation { stroke: #c0392b; }\n"
      << ".plan { stroke: #2471a3; }\n"
      << "</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  out << "<text class=\"title\" x=\"" << kPageMargin << "\" y=\"28\">" << xmlEscaped(title)
      << " \xE2\x80\x94 " << count << " tendons</text>\n";
  // The literal is split after \x92 because a hex escape takes in all hex digits that follow, and
  // the 1 would become part of it.
  out << "<text class=\"note\" x=\"" << kPageMargin << "\" y=\"48\">"
      << "Per tendon: elevation (red, x against y) above plan (blue, x against z), in the units "
         "stored in prestress.dat; y as stored is the source's y \xC3\x97 \xE2\x88\x92" "1.</text>\n";
  out << "<text class=\"note\" x=\"" << kPageMargin << "\" y=\"64\">"
      << "Shared scales: x " << label(x.low) << " to " << label(x.high) << ", y "
      << label(y.low) << " to " << label(y.high) << ", z " << label(z.low) << " to "
      << label(z.high) << ".</text>\n";
  for (std::size_t i = 0; i < count; ++i) {
    const InspectedTendon& t = project.tendons[i];
    // Cells fill row by row: with 5 columns, index 7 is column 2 of row 1, at 520, 260.
    const double left = kPageMargin + (i % columns) * kCellWidth;
    const double top = kHeaderHeight + (i / columns) * kCellHeight;
    out << "<g class=\"tendon\" transform=\"translate(" << left << " " << top << ")\">\n";
    out << "<text class=\"label\" x=\"" << kPanelLeft << "\" y=\"16\">" << t.number << "  "
        << xmlEscaped(gbkToUtf8(t.name)) << "  (" << t.points.size() << " points)</text>\n";
    // Both panels get the same x range, so a point sits at the same distance across in each, and
    // one pair of x labels under the lower panel serves both.
    writeView(out, t, true, x, y, kElevationTop);
    writeView(out, t, false, x, z, kPlanTop);
    out << "<text class=\"tick\" x=\"" << kPanelLeft << "\" y=\"" << kPlanTop + kPanelHeight + 11
        << "\">" << label(x.low) << "</text>\n";
    out << "<text class=\"tick\" x=\"" << kPanelLeft + kPanelWidth << "\" y=\""
        << kPlanTop + kPanelHeight + 11 << "\" text-anchor=\"end\">x " << label(x.high)
        << "</text>\n";
    out << "</g>\n";
  }
  out << "</svg>\n";
}
