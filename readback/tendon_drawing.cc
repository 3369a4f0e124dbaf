#include "readback/tendon_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>
#include <queue>

#include "format/tendon_block_coding.h"
#include "platform/gbk_text.h"
#include "readback/report_texts.h"
#include "readback/text_escapes.h"

namespace {

constexpr double kDrawingWidth = 960;
constexpr double kLeftMargin = 64;
constexpr double kRightMargin = 96;
constexpr double kTopMargin = 28;
constexpr double kBottomMargin = 40;
// The height a view aims at; the exaggeration is a round number near it.
constexpr double kTargetPlotHeight = 220;
// A round exaggeration that leaves the view outside these (coordinates
// near the limits of a double) gives way to the target height.
constexpr double kLeastPlotHeight = 40;
constexpr double kMostPlotHeight = 600;
// The most ticks an axis gets, however fine its step against its values.
constexpr int kMostTicks = 40;
// The resolution: a point that moves its line by fewer pixels is left out.
constexpr double kLineTolerance = 0.2;
// The vertices a document's lines share alike (about 11 bytes each): a
// tendon's shape takes a few dozen, so that only shapeless lines (a damaged
// file's noise) are cut, and the largest project's page stays within 20 MB.
constexpr std::size_t kMostDocumentVertices = 1200000;
// Past this many tendons a view's lines are drawn thin, so that a bundle
// still shows each line.
constexpr std::size_t kFewTendons = 10;
constexpr double kLargestDouble = std::numeric_limits<double>::max();

// The frame's styles, for a document of drawings and for frameImage.
constexpr char kFrameStyle[] =
    "text { font-family: 'Noto Sans CJK SC', 'Microsoft YaHei', SimHei, sans-serif; fill: #222; "
    "font-size: 11px; }\n"
    ".note { fill: #555; }\n.tick { fill: #666; font-size: 10px; }\n"
    ".axis { fill: #444; font-style: italic; }\n"
    ".plot { fill: #fcfcfc; stroke: #bbb; stroke-width: 0.5; }\n"
    ".grid { stroke: #e4e4e4; stroke-width: 0.5; }\n";

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return !(low <= high); }
};

struct Axis {
  double low = 0, high = 1, step = 1;
};

// Half the span from `low` to `high`: finite for any two finite values.
double halfSpan(double low, double high) { return high / 2 - low / 2; }

// The vertical coordinate of a view: y as the source gives it, or z.
double along(const TendonPoint& p, TendonView view) {
  return view == TendonView::kElevation ? sourceY(p.y) : p.z;
}

bool drawable(const TendonPoint& p, TendonView view) {
  return std::isfinite(p.x) && std::isfinite(along(p, view));
}

const char* viewName(TendonView view) {
  return view == TendonView::kElevation ? "elevation" : "plan";
}

// The round step (1, 2 or 5 times a power of ten) at or just above `raw`
// (positive and finite).
double niceStep(double raw) {
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The round factor (1, 2 or 5 times a power of ten) at or just below
// `wanted`; `wanted` itself when it is not positive and finite.
double roundFactorBelow(double wanted) {
  if (!(wanted > 0) || !std::isfinite(wanted)) return wanted;
  double power = std::pow(10.0, std::floor(std::log10(wanted)));
  if (power > wanted) power /= 10;
  double best = power;
  for (double m : {2.0, 5.0}) {
    if (m * power <= wanted) best = m * power;
  }
  return best;
}

// The range widened to whole steps, about `ticks` of them; a range too
// narrow to divide (one value, or two a few spacings of doubles apart)
// first gets room around it.
Axis axisFor(Range r, int ticks) {
  if (r.empty()) r.low = r.high = 0;
  const double magnitude = std::max(std::abs(r.low), std::abs(r.high));
  if (halfSpan(r.low, r.high) < std::max(0.5e-9, magnitude * 0.5e-12)) {
    const double room = std::max(0.5, magnitude * 1e-9);
    r.low = std::max(r.low - room, -kLargestDouble);
    r.high = std::min(r.high + room, kLargestDouble);
  }
  Axis axis;
  axis.step = niceStep(halfSpan(r.low, r.high) / ticks * 2);
  const double low = std::floor(r.low / axis.step) * axis.step;
  const double high = std::ceil(r.high / axis.step) * axis.step;
  axis.low = std::isfinite(low) ? low : r.low;
  axis.high = std::isfinite(high) ? high : r.high;
  return axis;
}

std::string number(double v) { return shortestText(v); }

// A screen position to a tenth of a pixel, without a trailing ".0".
std::string pixels(double v) {
  char text[32];
  const int length = std::snprintf(text, sizeof text, "%.1f", v);
  std::string out(text, std::min(sizeof text - 1, static_cast<std::size_t>(std::max(length, 0))));
  if (out.size() > 2 && out.compare(out.size() - 2, 2, ".0") == 0) out.resize(out.size() - 2);
  return out == "-0" ? "0" : out;
}

// A tick's value with the decimals its step needs, in exponent form where
// fixed notation would be long (a damaged file's values).
std::string tickText(double value, double step) {
  if (std::abs(value) < step * 1e-6) value = 0;
  const int stepPower = static_cast<int>(std::floor(std::log10(step) + 1e-9));
  char text[48];
  if (stepPower >= -9 && std::abs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%.*f", std::max(0, -stepPower), value);
  } else {
    const double largest = std::max(std::abs(value), step);
    const int digits = static_cast<int>(std::floor(std::log10(largest))) - stepPower + 1;
    std::snprintf(text, sizeof text, "%.*g", std::clamp(digits, 1, 17), value);
  }
  return text;
}

double viewHeight(const ViewScale& s) { return kTopMargin + s.plotHeight + kBottomMargin; }

// Ticks at round values from `low` on, placed by `place` (value to screen);
// one within a pixel of the last is left out. Counted and summed in halves,
// so that a step below the spacing of doubles still moves and none
// overflows.
template <typename Place, typename Draw>
void appendTicks(double low, double high, double step, Place&& place, Draw&& draw) {
  const double halfEnd = high / 2 + step / 2 * 1e-6;
  double last = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i <= kMostTicks; ++i) {
    const double half = low / 2 + i * (step / 2);
    if (!(half <= halfEnd)) break;
    const double value = half * 2;
    if (!std::isfinite(value)) break;
    const double at = place(value);
    if (std::abs(at - last) < 1) continue;
    last = at;
    draw(value, at);
  }
}

// The plot's frame, grid, ticks, axis names, and the view's note.
std::string frameOf(const ViewScale& s, TendonView view, const Language& say) {
  const double bottom = kTopMargin + s.plotHeight;
  const double right = kLeftMargin + s.plotWidth;
  std::string out = "<rect class=\"plot\" x=\"" + number(kLeftMargin) + "\" y=\"" +
                    number(kTopMargin) + "\" width=\"" + pixels(s.plotWidth) + "\" height=\"" +
                    pixels(s.plotHeight) + "\"/>\n";
  appendTicks(
      s.uLow, s.uHigh, s.uStep, [&](double u) { return s.screenX(u); },
      [&](double u, double x) {
        out += "<line class=\"grid\" x1=\"" + pixels(x) + "\" y1=\"" + number(kTopMargin) +
               "\" x2=\"" + pixels(x) + "\" y2=\"" + pixels(bottom) + "\"/>";
        out += "<text class=\"tick\" x=\"" + pixels(x) + "\" y=\"" + pixels(bottom + 14) +
               "\" text-anchor=\"middle\">" + tickText(u, s.uStep) + "</text>\n";
      });
  appendTicks(
      s.vLow, s.vHigh, s.vStep, [&](double v) { return s.screenY(v); },
      [&](double v, double y) {
        out += "<line class=\"grid\" x1=\"" + number(kLeftMargin) + "\" y1=\"" + pixels(y) +
               "\" x2=\"" + pixels(right) + "\" y2=\"" + pixels(y) + "\"/>";
        out += "<text class=\"tick\" x=\"" + number(kLeftMargin - 6) + "\" y=\"" + pixels(y + 4) +
               "\" text-anchor=\"end\">" + tickText(v, s.vStep) + "</text>\n";
      });
  const bool elevation = view == TendonView::kElevation;
  out += "<text class=\"axis\" x=\"" + pixels(right) + "\" y=\"" + pixels(bottom + 32) +
         "\" text-anchor=\"end\">x (m)</text>\n";
  out += "<text class=\"axis\" x=\"" + number(kLeftMargin - 56) + "\" y=\"" +
         number(kTopMargin - 10) + "\">" + (elevation ? "y (m)" : "z (m)") + "</text>\n";
  // Values far beyond a project's (a damaged file) can span so unevenly
  // that no double tells the factor.
  const bool toScale = s.exaggeration > 0 && std::isfinite(s.exaggeration);
  const std::string note = viewNoteText(view, toScale, number(s.exaggeration), say);
  out += "<text class=\"note\" x=\"" + pixels(right) + "\" y=\"" + number(kTopMargin - 10) +
         "\" text-anchor=\"end\">" + xmlEscaped(note) + "</text>\n";
  return out;
}

struct ScreenPoint {
  double x = 0, y = 0;
};

// The tendon's drawable points where they land on the screen.
std::vector<ScreenPoint> screenPoints(const InspectedTendon& t, TendonView view,
                                      const ViewScale& s) {
  std::vector<ScreenPoint> points;
  points.reserve(t.points.size());
  for (const TendonPoint& p : t.points) {
    if (drawable(p, view)) points.push_back({s.screenX(p.x), s.screenY(along(p, view))});
  }
  return points;
}

// The squared distance from `p` to the segment from `a` to `b`.
double squaredDistance(ScreenPoint p, ScreenPoint a, ScreenPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = dx * dx + dy * dy;
  double t = length > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
  return ex * ex + ey * ey;
}

// The points that make a visible difference to the line (Douglas-Peucker),
// in order, at most `mostVertices` (the two ends at least). The farthest go
// first, so that a line cut short loses what moves it least.
std::vector<ScreenPoint> visibleLine(const std::vector<ScreenPoint>& points,
                                     std::size_t mostVertices) {
  if (points.size() <= 2) return points;
  std::vector<bool> keep(points.size(), false);
  keep.front() = keep.back() = true;
  // A stretch between two kept points, and its point farthest from their
  // segment.
  struct Stretch {
    double squaredDistance;
    std::size_t first, farthest, last;
    bool operator<(const Stretch& o) const { return squaredDistance < o.squaredDistance; }
  };
  std::priority_queue<Stretch> pending;
  const auto consider = [&](std::size_t first, std::size_t last) {
    double farthest = kLineTolerance * kLineTolerance;
    std::size_t at = first;
    for (std::size_t i = first + 1; i < last; ++i) {
      const double d = squaredDistance(points[i], points[first], points[last]);
      if (d > farthest) {
        farthest = d;
        at = i;
      }
    }
    if (at != first) pending.push({farthest, first, at, last});
  };
  consider(0, points.size() - 1);
  for (std::size_t kept = 2; !pending.empty() && kept < mostVertices; ++kept) {
    const Stretch s = pending.top();
    pending.pop();
    keep[s.farthest] = true;
    consider(s.first, s.farthest);
    consider(s.farthest, s.last);
  }
  std::vector<ScreenPoint> line;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (keep[i]) line.push_back(points[i]);
  }
  return line;
}

// A label's box on the screen, estimated: an ASCII character about 6
// pixels wide at the labels' size, any other 10.
struct Box {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool meets(const Box& o) const {
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
  }
};

Box labelBox(double x, double y, const std::string& utf8) {
  double width = 0;
  for (unsigned char c : utf8) {
    if (c < 0x80) width += 6;
    if (c >= 0xC0) width += 10;  // the first byte of a character beyond ASCII
  }
  return {x, y - 10, x + width, y + 2};
}

// Where a tendon's label goes: below its lowest point in an elevation
// (tendons mostly meet at their ends), above its end in a plan; where labels
// must not overlap, the first free place in the plot of a few along the
// tendon. False when none is.
bool placeLabel(const std::vector<ScreenPoint>& points, TendonView view, const ViewScale& s,
                const std::string& label, bool whereRoom, std::vector<Box>& placed,
                ScreenPoint& at) {
  if (points.empty()) return false;
  const bool elevation = view == TendonView::kElevation;
  std::size_t anchor = points.size() - 1;
  if (elevation) {
    anchor = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (points[i].y > points[anchor].y) anchor = i;
    }
  }
  constexpr double kBelow = 12, kAbove = -4;
  const double first = elevation ? kBelow : kAbove;
  const double second = elevation ? kAbove : kBelow;
  if (!whereRoom) {
    at = {points[anchor].x + 4, points[anchor].y + first};
    return true;
  }
  const std::size_t n = points.size() - 1;
  const Box area{kLeftMargin, kTopMargin, s.width, kTopMargin + s.plotHeight};
  for (std::size_t i : {anchor, n, std::size_t{0}, n / 2, n / 4, 3 * n / 4}) {
    for (double side : {first, second}) {
      const ScreenPoint candidate{points[i].x + 4, points[i].y + side};
      const Box box = labelBox(candidate.x, candidate.y, label);
      if (box.left < area.left || box.right > area.right || box.top < area.top ||
          box.bottom > area.bottom) {
        continue;
      }
      const Box spaced{box.left - 2, box.top - 1, box.right + 2, box.bottom + 1};
      if (std::any_of(placed.begin(), placed.end(),
                      [&](const Box& b) { return b.meets(spaced); })) {
        continue;
      }
      placed.push_back(box);
      at = candidate;
      return true;
    }
  }
  return false;
}

// One tendon as a path titled with its number and name; its label goes to
// `labels`, drawn above every line.
void appendTendonPath(std::string& out, std::string& labels, const InspectedTendon& t,
                      TendonView view, const ViewScale& s, const DrawingOptions& options,
                      std::vector<Box>& placed) {
  const std::vector<ScreenPoint> points = screenPoints(t, view, s);
  const std::vector<ScreenPoint> line = visibleLine(points, options.mostLineVertices);
  out += "<path class=\"" + std::string(viewName(view)) + "\" data-tendon=\"" +
         std::to_string(t.number) + "\" d=\"";
  for (std::size_t i = 0; i < line.size(); ++i) {
    out += (i == 0 ? "M" : i == 1 ? "L" : " ") + pixels(line[i].x) + " " + pixels(line[i].y);
  }
  const std::string name = gbkToUtf8(t.name);
  out += "\"><title>" + std::to_string(t.number) + "  " + xmlEscaped(name) + "</title></path>\n";
  std::string label = std::to_string(t.number);
  if (options.names) label += "  " + name;
  ScreenPoint at;
  if (!placeLabel(points, view, s, label, options.labelsWhereRoom, placed, at)) return;
  labels += "<text class=\"label\" x=\"" + pixels(at.x) + "\" y=\"" + pixels(at.y) + "\">" +
            xmlEscaped(label) + "</text>\n";
}

// A small circle per point of a tendon's elevation, titled with its exact
// coordinates.
void appendPointTitles(std::string& out, const InspectedTendon& t, const ViewScale& s,
                       const Language& say) {
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    const TendonPoint& p = t.points[i];
    if (!drawable(p, TendonView::kElevation)) continue;
    const double y = sourceY(p.y);
    const std::string title =
        pointTitleText(t.number, i + 1, number(p.x), number(y), number(p.z), say);
    out += "<circle class=\"point\" cx=\"" + pixels(s.screenX(p.x)) + "\" cy=\"" +
           pixels(s.screenY(y)) + "\" r=\"2.5\"><title>" + title + "</title></circle>\n";
  }
}

}  // namespace

double ViewScale::screenX(double u) const {
  return kLeftMargin + (u / 2 - uLow / 2) * pixelsPerHalfU;
}

double ViewScale::screenY(double v) const {
  return kTopMargin + (vHigh / 2 - v / 2) * pixelsPerHalfV;
}

std::size_t lineVertexShare(std::size_t tendons) {
  const std::size_t lines = std::max<std::size_t>(1, 4 * tendons);
  return std::max<std::size_t>(kMostDocumentVertices / lines, 2);
}

ViewScale viewScaleOf(const std::vector<InspectedTendon>& tendons, TendonView view) {
  Range u, v;
  for (const InspectedTendon& t : tendons) {
    for (const TendonPoint& p : t.points) {
      if (!drawable(p, view)) continue;
      u.add(p.x);
      v.add(along(p, view));
    }
  }
  const Axis across = axisFor(u, 10);
  const Axis up = axisFor(v, 4);
  ViewScale s;
  s.uLow = across.low;
  s.uHigh = across.high;
  s.uStep = across.step;
  s.vLow = up.low;
  s.vHigh = up.high;
  s.vStep = up.step;
  s.width = kDrawingWidth;
  s.plotWidth = s.width - kLeftMargin - kRightMargin;
  s.pixelsPerHalfU = s.plotWidth / halfSpan(s.uLow, s.uHigh);
  // The height at 1:1, brought near the target by a round factor: up for a
  // flat tendon, down for a steep one.
  const double natural = halfSpan(s.vLow, s.vHigh) * s.pixelsPerHalfU;
  double factor = 1;
  if (!(natural >= kTargetPlotHeight && natural <= kMostPlotHeight)) {
    factor = roundFactorBelow(kTargetPlotHeight / natural);
  }
  s.plotHeight = natural * factor;
  if (!(s.plotHeight >= kLeastPlotHeight && s.plotHeight <= kMostPlotHeight)) {
    s.plotHeight = kTargetPlotHeight;
    factor = s.plotHeight / natural;
  }
  s.exaggeration = factor;
  s.pixelsPerHalfV = s.plotHeight / halfSpan(s.vLow, s.vHigh);
  return s;
}

std::string frameImage(const ViewScale& s, TendonView view, const Language& say) {
  const std::string height = pixels(viewHeight(s));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(s.width) + "\" height=\"" +
         height + "\" viewBox=\"0 0 " + number(s.width) + " " + height + "\">\n<style>\n" +
         kFrameStyle + "</style>\n" + frameOf(s, view, say) + "</svg>\n";
}

std::string drawTendons(const std::vector<const InspectedTendon*>& tendons, TendonView view,
                        const ViewScale& s, const DrawingOptions& options, const Language& say) {
  const std::string height = pixels(viewHeight(s));
  std::string out =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"view " + std::string(viewName(view)) +
      "-view" + (tendons.size() > kFewTendons ? " many" : "") + "\" width=\"" + number(s.width) +
      "\" height=\"" + height + "\" viewBox=\"0 0 " + number(s.width) + " " + height + "\">\n";
  if (options.frame) out += frameOf(s, view, say);
  std::vector<Box> placed;
  std::string labels;
  for (const InspectedTendon* t : tendons) {
    appendTendonPath(out, labels, *t, view, s, options, placed);
    if (options.pointTitles && view == TendonView::kElevation) appendPointTitles(out, *t, s, say);
  }
  out += labels + "</svg>\n";
  return out;
}

void writeTendonSvg(const InspectedProject& project, const std::string& title, const Language& say,
                    std::ostream& out) {
  std::vector<const InspectedTendon*> all;
  for (const InspectedTendon& t : project.tendons) all.push_back(&t);
  const ViewScale elevation = viewScaleOf(project.tendons, TendonView::kElevation);
  const ViewScale plan = viewScaleOf(project.tendons, TendonView::kPlan);
  DrawingOptions overview;
  overview.labelsWhereRoom = true;
  overview.mostLineVertices = lineVertexShare(all.size());
  DrawingOptions single;
  single.names = true;
  single.mostLineVertices = overview.mostLineVertices;
  // The views stacked: the overview's two, then each tendon's two.
  constexpr double kTitleHeight = 60;
  constexpr double kGap = 12;
  const double pair = viewHeight(elevation) + viewHeight(plan) + 2 * kGap;
  const double height = kTitleHeight + pair * static_cast<double>(all.size() + 1);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(kDrawingWidth)
      << "\" height=\"" << pixels(height) << "\" viewBox=\"0 0 " << number(kDrawingWidth) << " "
      << pixels(height) << "\">\n<style>\n"
      << kFrameStyle << ".title { font-size: 18px; font-weight: bold; }\n"
      << "path { fill: none; stroke-width: 1.5; }\n.many path { stroke-width: 0.5; stroke-opacity: "
         "0.45; }\n"
      << ".elevation { stroke: #c0392b; }\n.plan { stroke: #2471a3; }\n"
      << ".point { fill: #333; fill-opacity: 0.35; }\n"
      << ".label { font-size: 10px; paint-order: stroke; stroke: #fff; stroke-width: 2.5px; "
         "stroke-opacity: 0.8; }\n</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text class=\"title\" x=\"20\" y=\"28\">"
      << drawingTitleText(xmlEscaped(title), project.tendons.size(), say) << "</text>\n"
      << "<text class=\"note\" x=\"20\" y=\"46\">" << xmlEscaped(drawingNoteText(say))
      << "</text>\n";
  double top = kTitleHeight;
  const auto place = [&](const std::string& view, const ViewScale& s) {
    out << "<g transform=\"translate(0 " << pixels(top) << ")\">\n" << view << "</g>\n";
    top += viewHeight(s) + kGap;
  };
  place(drawTendons(all, TendonView::kElevation, elevation, overview, say), elevation);
  place(drawTendons(all, TendonView::kPlan, plan, overview, say), plan);
  for (const InspectedTendon* t : all) {
    place(drawTendons({t}, TendonView::kElevation, elevation, single, say), elevation);
    place(drawTendons({t}, TendonView::kPlan, plan, single, say), plan);
  }
  out << "</svg>\n";
}
