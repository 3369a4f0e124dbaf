// The drawings of tendon-inspect: they end and stay small for any
// coordinates a damaged file can hold, their lines keep what the drawing
// can show, labels never pile, and the page's size follows the drawings'
// resolution, not the count of points.
#include "readback/tendon_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readback/audit.h"
#include "readback/html_report.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kLargest = std::numeric_limits<double>::max();

// A point as the source gives it; the files store y times -1.
TendonPoint sourcePoint(double x, double y, double z) { return {x, -y, z}; }

InspectedTendon tendonOf(int number, std::vector<TendonPoint> points) {
  InspectedTendon t;
  t.number = number;
  t.name = "T" + std::to_string(number);
  t.points = std::move(points);
  t.storedPoints = static_cast<int>(t.points.size());
  t.pointCount = static_cast<double>(t.points.size());
  return t;
}

// Each occurrence of `open`...`close` in `text`, the part between.
std::vector<std::string> between(const std::string& text, const std::string& open,
                                 const std::string& close) {
  std::vector<std::string> parts;
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const std::size_t end = text.find(close, at);
    if (end == std::string::npos) break;
    parts.push_back(text.substr(at, end - at));
    at = end;
  }
  return parts;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Every number in the attributes of `svg` (x, y, width, height, d, ...).
std::vector<double> attributeNumbers(const std::string& svg) {
  std::vector<double> numbers;
  for (const char* name : {" x=\"", " y=\"", " x1=\"", " y1=\"", " x2=\"", " y2=\"", " cx=\"",
                           " cy=\"", " width=\"", " height=\"", " d=\"", " viewBox=\""}) {
    for (const std::string& value : between(svg, name, "\"")) {
      std::string spaced;
      for (char c : value) spaced += (c == 'M' || c == 'L') ? ' ' : c;
      std::istringstream in(spaced);
      std::string token;
      while (in >> token) numbers.push_back(std::strtod(token.c_str(), nullptr));
    }
  }
  return numbers;
}

struct HostileCase {
  const char* what;
  std::vector<TendonPoint> points;
};

// Coordinates where adding a tick's step to a tick changes nothing (the
// step is below the spacing of doubles there), or where the span overflows,
// or that are no numbers at all.
std::vector<HostileCase> hostileCases() {
  std::vector<HostileCase> cases = {
      {"x at 2^52, one apart",
       {sourcePoint(4503599627370496, 0, 0), sourcePoint(4503599627370497, -1, 0)}},
      {"x at 1e17, 32 apart", {sourcePoint(1e17, 0, 0), sourcePoint(100000000000000032, -1, 0)}},
      {"z at 1e7, a spacing apart",
       {sourcePoint(0, 0, 10000000), sourcePoint(1, -1, 10000000.000000002)}},
      {"x at 1e308, a spacing apart",
       {sourcePoint(1e308, 0, 0), sourcePoint(1.0000000000000002e308, -1, 0)}},
      {"x from the lowest double to the largest",
       {sourcePoint(-kLargest, 0, 0), sourcePoint(kLargest, 1, 0)}},
      {"y and z at both ends of the doubles",
       {sourcePoint(0, -kLargest, kLargest), sourcePoint(1, kLargest, -kLargest)}},
      {"a tiny x span against a huge y span",
       {sourcePoint(0, 0, 0), sourcePoint(1e-300, 1e300, 0)}},
      {"a steep tendon: x still, y 30 m",
       {sourcePoint(5, 0, 0), sourcePoint(5, -15, 0), sourcePoint(5, -30, 0)}},
      {"denormals", {sourcePoint(5e-324, 0, 0), sourcePoint(1e-320, -5e-324, 1e-310)}},
      {"all one point", {sourcePoint(3, -1, 2), sourcePoint(3, -1, 2), sourcePoint(3, -1, 2)}},
      {"no numbers",
       {sourcePoint(kNaN, 0, 0), sourcePoint(kInf, -kInf, kNaN), sourcePoint(1, kNaN, kInf)}},
      {"numbers among no numbers",
       {sourcePoint(kNaN, 1, 1), sourcePoint(0, 0, 0), sourcePoint(-kInf, 1, 1),
        sourcePoint(10, -1, 0.5)}},
      {"no points", {}},
  };
  // A damaged prestress.dat: point slots of any bit pattern.
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  const auto anyDouble = [&] {
    state ^= state >> 12;
    state ^= state << 25;
    state ^= state >> 27;
    const std::uint64_t bits = state * 0x2545F4914F6CDD1Dull;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  HostileCase damaged{"a damaged file's bit patterns", {}};
  for (int i = 0; i < 980; ++i) damaged.points.push_back({anyDouble(), anyDouble(), anyDouble()});
  cases.push_back(damaged);
  return cases;
}

TEST(TendonDrawing, AnyCoordinatesGiveADrawingThatEndsAndStaysSmall) {
  for (const HostileCase& c : hostileCases()) {
    SCOPED_TRACE(c.what);
    InspectedProject project;
    project.tendons.push_back(tendonOf(1, c.points));
    project.tendons.push_back(tendonOf(2, {sourcePoint(0, 0, 0), sourcePoint(40, -1, 0.5)}));
    std::ostringstream out;
    writeTendonSvg(project, "hostile", kEnglish, out);
    const std::string svg = out.str();
    // Six views: the overview's two, each tendon's two.
    EXPECT_EQ(occurrences(svg, "<svg "), 7u);
    EXPECT_EQ(occurrences(svg, "</svg>"), 7u);
    EXPECT_LT(svg.size(), 64u * 1024 + 4 * 980 * 14);
    // At most a few dozen ticks an axis, and each tick's text short.
    EXPECT_LE(occurrences(svg, "class=\"tick\""), 6u * 2 * 41);
    for (const std::string& tick : between(svg, "class=\"tick\"", "</text>")) {
      EXPECT_LE(tick.size() - tick.find('>') - 1, 24u) << tick;
    }
    // Every position is a finite number on the drawing.
    for (double v : attributeNumbers(svg)) {
      ASSERT_TRUE(std::isfinite(v)) << svg.substr(0, 4000);
      EXPECT_GE(v, -1000);
      EXPECT_LE(v, 1e6);
    }
    for (const std::string& view : between(svg, "class=\"view", "</svg>")) {
      const double height = std::atof(view.c_str() + view.find("height=\"") + 8);
      EXPECT_GE(height, 40);
      EXPECT_LE(height, 700);
      // The ticks reach across the plot and up it: none stops short.
      const std::string plot = between(view, "<rect class=\"plot\"", "/>").at(0);
      const double plotWidth = std::atof(plot.c_str() + plot.find("width=\"") + 7);
      const double plotHeight = std::atof(plot.c_str() + plot.find("height=\"") + 8);
      std::vector<double> across, up;
      for (const std::string& tick : between(view, "<text class=\"tick\" ", ">")) {
        const double x = std::atof(tick.c_str() + tick.find("x=\"") + 3);
        const double y = std::atof(tick.c_str() + tick.find("y=\"") + 3);
        const bool alongX = tick.find("middle") != std::string::npos;
        (alongX ? across : up).push_back(alongX ? x : y);
      }
      ASSERT_GE(across.size(), 2u);
      ASSERT_GE(up.size(), 2u);
      EXPECT_GE(*std::max_element(across.begin(), across.end()) -
                    *std::min_element(across.begin(), across.end()),
                plotWidth / 2);
      EXPECT_GE(*std::max_element(up.begin(), up.end()) - *std::min_element(up.begin(), up.end()),
                plotHeight / 2);
    }
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
  }
}

// The vertices of a path's d attribute.
std::vector<std::pair<double, double>> vertices(const std::string& d) {
  std::vector<double> numbers;
  std::string spaced;
  for (char c : d) spaced += (c == 'M' || c == 'L') ? ' ' : c;
  std::istringstream in(spaced);
  for (double v; in >> v;) numbers.push_back(v);
  std::vector<std::pair<double, double>> points;
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
    points.push_back({numbers[i], numbers[i + 1]});
  return points;
}

double distanceToSegment(double px, double py, std::pair<double, double> a,
                         std::pair<double, double> b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  const double length = dx * dx + dy * dy;
  const double t =
      length > 0 ? std::clamp(((px - a.first) * dx + (py - a.second) * dy) / length, 0.0, 1.0) : 0;
  return std::hypot(a.first + t * dx - px, a.second + t * dy - py);
}

TEST(TendonDrawing, ALineKeepsWhatTheDrawingCanShowAndNoMore) {
  struct Case {
    const char* what;
    std::vector<TendonPoint> points;
    std::size_t mostVertices;
  };
  std::vector<Case> cases = {{"a straight tendon", {}, 2},
                             {"a sagging tendon", {}, 120},
                             {"a sag with one point out of line", {}, 130},
                             {"a line that runs on past its end and back", {}, 3}};
  for (int i = 0; i < 980; ++i) {
    const double t = i / 979.0;
    cases[0].points.push_back(sourcePoint(60 * t, -0.5 * t, 0));
    cases[1].points.push_back(sourcePoint(60 * t, -1.2 * std::sin(3.14159265358979 * t), 0));
  }
  cases[2].points = cases[1].points;
  cases[2].points[300].y += 0.05;  // 5 cm, a few pixels at this scale
  // In line with its ends, but beyond them: only the segment is near.
  for (double x : {0.0, 20.0, 40.0, 60.0, 50.0, 40.0})
    cases[3].points.push_back(sourcePoint(x, -0.5, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<InspectedTendon> tendons = {tendonOf(1, c.points)};
    const ViewScale scale = viewScaleOf(tendons, TendonView::kElevation);
    const std::string svg =
        drawTendons({&tendons[0]}, TendonView::kElevation, scale, DrawingOptions(), kEnglish);
    const std::vector<std::string> d = between(svg, " d=\"", "\"");
    ASSERT_EQ(d.size(), 1u);
    const auto line = vertices(d[0]);
    EXPECT_GE(line.size(), 2u);
    EXPECT_LE(line.size(), c.mostVertices);
    // Every point within a fifth of a pixel of the line, and a tenth more
    // for the positions' rounding.
    for (const TendonPoint& p : c.points) {
      const double x = scale.screenX(p.x), y = scale.screenY(-p.y);
      double nearest = 1e9;
      for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        nearest = std::min(nearest, distanceToSegment(x, y, line[i], line[i + 1]));
      }
      EXPECT_LE(nearest, 0.2 + 0.08) << p.x;
    }
  }
}

// Points of no shape, as a damaged file can hold them: each anywhere in a
// project's range, whatever the point before.
std::vector<TendonPoint> noisePoints(int count, std::uint64_t seed) {
  std::uint64_t state = seed;
  const auto unit = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  };
  std::vector<TendonPoint> points;
  for (int i = 0; i < count; ++i)
    points.push_back(sourcePoint(60 * unit(), -2 * unit(), 2 * unit() - 1));
  return points;
}

TEST(TendonDrawing, ALineCutToItsShareLeavesOutWhatMovesItLeast) {
  const auto path = [](const InspectedTendon& t, const ViewScale& scale, std::size_t most) {
    DrawingOptions options;
    options.mostLineVertices = most;
    const std::string svg = drawTendons({&t}, TendonView::kElevation, scale, options, kEnglish);
    return between(svg, " d=\"", "\"").at(0);
  };
  // Noise along x with two points far below it, in stretches of their own
  // once the first is kept: those two move the line most.
  std::vector<TendonPoint> points = noisePoints(980, 7);
  for (int i = 0; i < 980; ++i) points[i].x = 60.0 * i / 979;
  points[300] = sourcePoint(points[300].x, -40, 0);
  points[700] = sourcePoint(points[700].x, -30, 0);
  const std::vector<InspectedTendon> noisy = {tendonOf(1, points)};
  const ViewScale noisyScale = viewScaleOf(noisy, TendonView::kElevation);
  const struct {
    std::size_t most;
    int spikes;
  } cuts[] = {{2, 0}, {3, 1}, {50, 2}, {300, 2}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.most);
    const auto line = vertices(path(noisy[0], noisyScale, cut.most));
    EXPECT_EQ(line.size(), cut.most);
    int spikes = 0;
    for (double y : {-40.0, -30.0}) {
      spikes += static_cast<int>(std::count_if(line.begin(), line.end(), [&](const auto& v) {
        return std::abs(v.second - noisyScale.screenY(y)) < 0.1;
      }));
    }
    EXPECT_EQ(spikes, cut.spikes);
  }
  // A tendon's shape is whole within the share of the largest project.
  std::vector<TendonPoint> wavy;
  for (int i = 0; i < 980; ++i) {
    const double t = i / 979.0;
    wavy.push_back(sourcePoint(120 * t, -1.5 * std::abs(std::sin(3.14159265358979 * 6 * t)), 0));
  }
  const std::vector<InspectedTendon> shaped = {tendonOf(1, wavy)};
  const ViewScale scale = viewScaleOf(shaped, TendonView::kElevation);
  const std::string whole = path(shaped[0], scale, std::numeric_limits<std::size_t>::max());
  EXPECT_GT(vertices(whole).size(), 60u);
  EXPECT_EQ(path(shaped[0], scale, lineVertexShare(999)), whole);
}

TEST(TendonDrawing, OverviewLabelsStandOnlyWhereThereIsRoom) {
  for (std::size_t count : {3u, 60u, 999u}) {
    SCOPED_TRACE(count);
    std::vector<InspectedTendon> tendons;
    for (std::size_t n = 1; n <= count; ++n) {
      std::vector<TendonPoint> points;
      for (int i = 0; i <= 20; ++i) {
        const double t = i / 20.0;
        points.push_back(
            sourcePoint(40 * t, -(0.5 + 0.001 * n) * std::sin(3.14159 * t), 0.1 * (n % 7)));
      }
      tendons.push_back(tendonOf(static_cast<int>(n), points));
    }
    std::vector<const InspectedTendon*> all;
    for (const InspectedTendon& t : tendons) all.push_back(&t);
    DrawingOptions overview;
    overview.labelsWhereRoom = true;
    for (TendonView view : {TendonView::kElevation, TendonView::kPlan}) {
      const std::string svg =
          drawTendons(all, view, viewScaleOf(tendons, view), overview, kEnglish);
      // Boxes as narrow as a label's digits can be at its size.
      struct Box {
        double left, top, right, bottom;
      };
      std::vector<Box> boxes;
      for (const std::string& label : between(svg, "<text class=\"label\" ", "</text>")) {
        const double x = std::atof(label.c_str() + label.find("x=\"") + 3);
        const double y = std::atof(label.c_str() + label.find("y=\"") + 3);
        const std::size_t characters = label.size() - label.find('>') - 1;
        boxes.push_back({x, y - 8, x + 5.0 * characters, y});
      }
      EXPECT_GE(boxes.size(), std::min<std::size_t>(count, 3));
      if (count <= 3) {
        EXPECT_EQ(boxes.size(), count);
      }
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
          const Box& a = boxes[i];
          const Box& b = boxes[j];
          EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
              << "labels " << i << " and " << j << " overlap";
        }
      }
      // Many lines are drawn thin.
      EXPECT_EQ(svg.find(" many\"") != std::string::npos, count > 10);
    }
  }
}

// A project of `tendons` tendons of `points` points each, sagging, or
// with points of no shape (a damaged file's).
AuditResult projectOf(int tendons, int points, bool noise) {
  AuditResult audit;
  for (int n = 1; n <= tendons; ++n) {
    std::vector<TendonPoint> geometry;
    for (int i = 0; i < points; ++i) {
      const double t = static_cast<double>(i) / (points - 1);
      geometry.push_back(sourcePoint((40 + n % 7 * 5) * t + 0.000001 * n,
                                     -(0.6 + 0.0007 * n) * std::sin(3.14159265358979 * t),
                                     (n % 20) * 0.12 - 1.2));
    }
    if (noise) geometry = noisePoints(points, static_cast<std::uint64_t>(n));
    audit.project.tendons.push_back(tendonOf(n, geometry));
  }
  return audit;
}

TEST(HtmlReport, TheFirstPartSaysWhatTheReportIsAboutAndNoTitleBreaksTheStyle) {
  AuditResult audit = projectOf(2, 5, false);
  audit.sourceName = "model.dbs";
  audit.projectTitle = "A \"</style><script>alert(1)</script>\\\n";
  std::ostringstream page;
  writeHtmlReport(audit, "/bridge", "2026-01-01 00:00", kEnglish, page);
  const std::string html = page.str();
  const std::size_t styleEnd = html.find("</style>");
  ASSERT_NE(styleEnd, std::string::npos);
  EXPECT_EQ(html.find("<script>alert"), std::string::npos);
  // The running title stands in the page's style as one CSS string.
  EXPECT_NE(
      html.find("@top-left { content: \"Tendon conversion report  A \\22 \\3C /style>\\3C script>"),
      std::string::npos);
  EXPECT_EQ(occurrences(html, "</style>"), 1u);
  for (const char* text :
       {"Project folder", "/bridge", "Source file", "model.dbs", "tendon-inspect ",
        "2026-01-01 00:00", "Prepared by", "Checked by", "Approved by", "counter(pages)"}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
  EXPECT_LT(html.find("Approved by"), html.find("id=\"findings\""));
}

TEST(HtmlReport, ThePageGrowsWithItsDrawingsNotWithItsPoints) {
  const struct {
    int tendons, points;
    bool noise;
    std::size_t mostBytes;
  } cases[] = {{3, 11, false, 60 * 1024},
               // Up to 200,000 points in all, the tendons' sections carry
               // their coordinate tables (about 45 bytes a point).
               {60, 40, false, 900 * 1024},
               {500, 500, false, 6000 * 1000},
               {999, 980, false, 20000 * 1000},
               {999, 980, true, 20000 * 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tendons) + " x " + std::to_string(c.points) +
                 (c.noise ? ", noise" : ""));
    const AuditResult audit = projectOf(c.tendons, c.points, c.noise);
    std::ostringstream page;
    writeHtmlReport(audit, "/bridge", "2026-01-01 00:00", kEnglish, page);
    const std::string html = page.str();
    EXPECT_LE(html.size(), c.mostBytes);
    // Small projects carry every point's exact values on hover; large ones
    // leave them to the CSV.
    const std::size_t points = static_cast<std::size_t>(c.tendons) * c.points;
    EXPECT_EQ(occurrences(html, "<circle "), points <= 25000 ? points : 0u);
    // Each row leads to its tendon's section.
    for (int n : {1, c.tendons}) {
      const std::string id = "tendon-" + std::to_string(n);
      EXPECT_NE(html.find("<a href=\"#" + id + "\">"), std::string::npos) << id;
      EXPECT_NE(html.find("<details class=\"tendon\" id=\"" + id + "\" data-tendon=\"" +
                          std::to_string(n) + "\""),
                std::string::npos)
          << id;
    }
    EXPECT_EQ(occurrences(html, "<table class=\"points\">"),
              points <= 200000 ? static_cast<std::size_t>(c.tendons) : 0u);
  }
}

}  // namespace
