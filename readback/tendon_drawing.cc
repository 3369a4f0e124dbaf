#include "readback/tendon_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <ostream>

#include "format/tendon_block_coding.h"
#include "platform/gbk_text.h"

namespace {

constexpr double kLeftMargin = 64;
constexpr double kRightMargin = 96;
constexpr double kTopMargin = 28;
constexpr double kBottomMargin = 40;
// The height a view aims at; the exaggeration is a round number near it.
constexpr double kTargetPlotHeight = 220;

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return !(low <= high); }
};

// The vertical coordinate of a view: y as the source gives it, or z.
double along(const TendonPoint& p, TendonView view) {
  return view == TendonView::kElevation ? sourceY(p.y) : p.z;
}

const char* viewName(TendonView view) {
  return view == TendonView::kElevation ? "elevation" : "plan";
}

// A round step (1, 2 or 5 times a power of ten) giving about `count` ticks.
double niceStep(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0, 10.0}) {
    if (m * power >= raw) return m * power;
  }
  return 10 * power;
}

// The range widened to whole steps, with room when it is a single value.
Range roundedRange(Range r, int ticks, double& step) {
  if (r.empty()) r.low = r.high = 0;
  if (r.high - r.low < 1e-9) {
    r.low -= 0.5;
    r.high += 0.5;
  }
  step = niceStep(r.high - r.low, ticks);
  r.low = std::floor(r.low / step) * step;
  r.high = std::ceil(r.high / step) * step;
  return r;
}

std::string tickText(double value, double step) {
  const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, std::abs(value) < step * 1e-6 ? 0.0 : value);
  return text;
}

std::string number(double v) { return shortestText(v); }

// A position on the screen, to a tenth of a pixel.
std::string pixels(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", v);
  return text;
}

// A round exaggeration (1, 2, 5, 10, 20, ...) that brings the view near
// the target height, never below 1:1.
double exaggerationFor(double naturalHeight) {
  if (naturalHeight <= 0 || naturalHeight >= kTargetPlotHeight) return 1;
  const double wanted = kTargetPlotHeight / naturalHeight;
  double best = 1;
  for (double power = 1; power <= 1e6; power *= 10) {
    for (double m : {1.0, 2.0, 5.0}) {
      if (m * power <= wanted) best = m * power;
    }
  }
  return best;
}

struct Frame {
  Range u, v;
  double uStep = 1, vStep = 1;
  double sx = 1, sy = 1;  // pixels per metre, across and up
  double exaggeration = 1;
  double plotWidth = 0, plotHeight = 0;
  double screenX(double u) const { return kLeftMargin + (u - this->u.low) * sx; }
  double screenY(double v) const { return kTopMargin + (this->v.high - v) * sy; }
};

Frame frameFor(const std::vector<const InspectedTendon*>& tendons, TendonView view,
               const DrawingOptions& options) {
  Range u, v;
  const auto addAll = [&](const InspectedTendon& t) {
    for (const TendonPoint& p : t.points) {
      if (!std::isfinite(p.x) || !std::isfinite(along(p, view))) continue;
      u.add(p.x);
      v.add(along(p, view));
    }
  };
  if (options.sharedScaleOf != nullptr) {
    for (const InspectedTendon& t : *options.sharedScaleOf) addAll(t);
  } else {
    for (const InspectedTendon* t : tendons) addAll(*t);
  }
  Frame f;
  f.u = roundedRange(u, 10, f.uStep);
  f.plotWidth = options.width - kLeftMargin - kRightMargin;
  f.sx = f.plotWidth / (f.u.high - f.u.low);
  double vStep = 1;
  const Range vRounded = roundedRange(v, 4, vStep);
  f.exaggeration = exaggerationFor((vRounded.high - vRounded.low) * f.sx);
  f.v = roundedRange(v, 4, f.vStep);
  f.sy = f.sx * f.exaggeration;
  f.plotHeight = (f.v.high - f.v.low) * f.sy;
  return f;
}

// The <svg> element's opening tag and the plot's frame.
void appendViewOpening(std::string& out, const Frame& f, TendonView view,
                       const DrawingOptions& options) {
  const double height = kTopMargin + f.plotHeight + kBottomMargin;
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"view " + std::string(viewName(view)) +
         "-view\" width=\"" + number(options.width) + "\" height=\"" + number(height) +
         "\" viewBox=\"0 0 " + number(options.width) + " " + number(height) + "\">\n";
  out += "<rect class=\"plot\" x=\"" + number(kLeftMargin) + "\" y=\"" + number(kTopMargin) +
         "\" width=\"" + number(f.plotWidth) + "\" height=\"" + number(f.plotHeight) + "\"/>\n";
}

// Grid lines and ticks at round values, across and up.
void appendGrid(std::string& out, const Frame& f) {
  for (double u = f.u.low; u <= f.u.high + f.uStep * 1e-6; u += f.uStep) {
    const double x = f.screenX(u);
    out += "<line class=\"grid\" x1=\"" + number(x) + "\" y1=\"" + number(kTopMargin) + "\" x2=\"" +
           number(x) + "\" y2=\"" + number(kTopMargin + f.plotHeight) + "\"/>";
    out += "<text class=\"tick\" x=\"" + number(x) + "\" y=\"" + number(kTopMargin + f.plotHeight + 14) +
           "\" text-anchor=\"middle\">" + tickText(u, f.uStep) + "</text>\n";
  }
  for (double v = f.v.low; v <= f.v.high + f.vStep * 1e-6; v += f.vStep) {
    const double y = f.screenY(v);
    out += "<line class=\"grid\" x1=\"" + number(kLeftMargin) + "\" y1=\"" + number(y) + "\" x2=\"" +
           number(kLeftMargin + f.plotWidth) + "\" y2=\"" + number(y) + "\"/>";
    out += "<text class=\"tick\" x=\"" + number(kLeftMargin - 6) + "\" y=\"" + number(y + 4) +
           "\" text-anchor=\"end\">" + tickText(v, f.vStep) + "</text>\n";
  }
}

// The axes' names and the note that tells the view and its exaggeration.
void appendAxisTexts(std::string& out, const Frame& f, TendonView view, const Language& say) {
  const bool elevation = view == TendonView::kElevation;
  out += "<text class=\"axis\" x=\"" + number(kLeftMargin + f.plotWidth) + "\" y=\"" +
         number(kTopMargin + f.plotHeight + 32) + "\" text-anchor=\"end\">x (m)</text>\n";
  out += "<text class=\"axis\" x=\"" + number(kLeftMargin - 56) + "\" y=\"" + number(kTopMargin - 10) +
         "\">" + (elevation ? "y (m)" : "z (m)") + "</text>\n";
  const MessagePlaces factor = {{"factor", number(f.exaggeration)}};
  const std::string note =
      elevation
          ? say.say("elevation, vertical scale ×{factor}", "立面, 竖向比例放大 {factor} 倍", factor)
          : say.say("plan, vertical scale ×{factor}", "平面, 竖向比例放大 {factor} 倍", factor);
  out += "<text class=\"note\" x=\"" + number(kLeftMargin + f.plotWidth) + "\" y=\"" +
         number(kTopMargin - 10) + "\" text-anchor=\"end\">" + xmlEscaped(note) + "</text>\n";
}

// One tendon as a path whose numbers are the coordinates themselves, placed
// by a transform, and its label.
void appendTendonPath(std::string& out, const InspectedTendon& t, const Frame& f, TendonView view,
                      const DrawingOptions& options) {
  const bool elevation = view == TendonView::kElevation;
  out += "<path class=\"" + std::string(viewName(view)) + "\" data-tendon=\"" +
         std::to_string(t.number) + "\" transform=\"matrix(" + number(f.sx) + " 0 0 " +
         number(-f.sy) + " " + number(kLeftMargin - f.u.low * f.sx) + " " +
         number(kTopMargin + f.v.high * f.sy) + ")\" d=\"";
  bool first = true;
  // The label goes to the lowest point of an elevation (tendons mostly
  // meet at their ends) and to the end of a plan.
  const TendonPoint* labelAt = nullptr;
  for (const TendonPoint& p : t.points) {
    const double b = along(p, view);
    if (!std::isfinite(p.x) || !std::isfinite(b)) continue;
    out += (first ? "M" : " L") + number(p.x) + " " + number(b);
    first = false;
    if (labelAt == nullptr || !elevation || b < along(*labelAt, view)) labelAt = &p;
  }
  out += "\"><title>" + std::to_string(t.number) + "  " + xmlEscaped(gbkToUtf8(t.name)) +
         "</title></path>\n";
  if (labelAt == nullptr) return;
  std::string label = std::to_string(t.number);
  if (options.names) label += "  " + gbkToUtf8(t.name);
  out += "<text class=\"label\" x=\"" + number(f.screenX(labelAt->x) + 4) + "\" y=\"" +
         number(f.screenY(along(*labelAt, view)) + (elevation ? 12 : -4)) + "\">" +
         xmlEscaped(label) + "</text>\n";
}

// A small circle per point of a tendon's elevation, titled with the tendon,
// the point and its coordinates as the source gives them.
void appendPointTitles(std::string& out, const InspectedTendon& t, const Frame& f,
                       const Language& say) {
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    const TendonPoint& p = t.points[i];
    const double y = sourceY(p.y);
    if (!std::isfinite(p.x) || !std::isfinite(y)) continue;
    const std::string title = say.say("tendon {n}, point {point}: x = {x}, y = {y}, z = {z}",
                                      "钢束 {n}，点 {point}: x = {x}, y = {y}, z = {z}",
                                      {{"n", std::to_string(t.number)},
                                       {"point", std::to_string(i + 1)},
                                       {"x", number(p.x)},
                                       {"y", number(y)},
                                       {"z", number(p.z)}});
    out += "<circle class=\"point\" cx=\"" + pixels(f.screenX(p.x)) + "\" cy=\"" +
           pixels(f.screenY(y)) + "\" r=\"2.5\"><title>" + title + "</title></circle>\n";
  }
}

}  // namespace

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
        out += (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') ? '?' : c;
    }
  }
  return out;
}

std::string drawTendons(const std::vector<const InspectedTendon*>& tendons, TendonView view,
                        const DrawingOptions& options, const Language& say) {
  const Frame f = frameFor(tendons, view, options);
  std::string out;
  appendViewOpening(out, f, view, options);
  appendGrid(out, f);
  appendAxisTexts(out, f, view, say);
  for (const InspectedTendon* t : tendons) {
    appendTendonPath(out, *t, f, view, options);
    // One view of each tendon carries the points to hover (the plan shows
    // the same points): the page grows by one small element per point.
    if (options.pointTitles && view == TendonView::kElevation) appendPointTitles(out, *t, f, say);
  }
  out += "</svg>\n";
  return out;
}

void writeTendonSvg(const InspectedProject& project, const std::string& title, const Language& say,
                    std::ostream& out) {
  std::vector<const InspectedTendon*> all;
  for (const InspectedTendon& t : project.tendons) all.push_back(&t);
  DrawingOptions overview;
  overview.sharedScaleOf = &project.tendons;
  DrawingOptions single = overview;
  single.names = true;
  std::vector<std::string> parts;
  parts.push_back(drawTendons(all, TendonView::kElevation, overview, say));
  parts.push_back(drawTendons(all, TendonView::kPlan, overview, say));
  for (const InspectedTendon* t : all) {
    parts.push_back(drawTendons({t}, TendonView::kElevation, single, say));
    parts.push_back(drawTendons({t}, TendonView::kPlan, single, say));
  }
  // The views stacked, each placed by its own offset.
  double height = 60;
  std::string body;
  for (const std::string& part : parts) {
    const std::size_t at = part.find("height=\"") + 8;
    const double h = std::atof(part.c_str() + at);
    body += "<g transform=\"translate(0 " + number(height) + ")\">\n" + part + "</g>\n";
    height += h + 12;
  }
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"" << number(height)
      << "\" viewBox=\"0 0 960 " << number(height) << "\">\n<style>\n"
      << "text { font-family: 'Noto Sans CJK SC', 'Microsoft YaHei', SimHei, sans-serif; fill: "
         "#222; "
         "font-size: 11px; }\n"
      << ".title { font-size: 18px; font-weight: bold; }\n.note { fill: #555; }\n"
      << ".tick { fill: #666; font-size: 10px; }\n.axis { fill: #444; font-style: italic; }\n"
      << ".plot { fill: #fcfcfc; stroke: #bbb; stroke-width: 0.5; }\n"
      << ".grid { stroke: #e4e4e4; stroke-width: 0.5; }\n"
      << "path { fill: none; stroke-width: 1.5; vector-effect: non-scaling-stroke; }\n"
      << ".elevation { stroke: #c0392b; }\n.plan { stroke: #2471a3; }\n"
      << ".point { fill: #333; fill-opacity: 0.35; }\n.label { font-size: 10px; }\n</style>\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<text class=\"title\" x=\"20\" y=\"28\">"
      << say.say("{title} \xE2\x80\x94 {count} tendons", "{title} \xE2\x80\x94 {count} 根钢束",
                 {{"title", xmlEscaped(title)}, {"count", std::to_string(project.tendons.size())}})
      << "</text>\n"
      << "<text class=\"note\" x=\"20\" y=\"46\">"
      << xmlEscaped(say.say(
             "y as the source gives it (prestress.dat stores y × −1); all views on one scale",
             "y 按源文件方向绘制（prestress.dat 中存为 y × −1）；所有视图比例相同"))
      << "</text>\n"
      << body << "</svg>\n";
}
