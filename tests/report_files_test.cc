// The report files of tendon-inspect: the CSV read back by a CSV parser,
// every coordinate equal to the source's; the SVG well-formed, every path
// the source's points at the drawing's resolution, even for coordinates
// at the limits of a double; the HTML page leading from each row to its
// drawings, its hover texts exact.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "format/tendon_data_layout.h"
#include "fuzz/report_checks.h"
#include "platform/gbk_text.h"
#include "readback/audit.h"
#include "readback/html_report.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_figures.h"
#include "reader/source_reader.h"
#include "tests/test_support.h"
#include "writer/export_driver.h"

namespace fs = std::filesystem;

namespace {

// A source whose coordinates need every digit, with a tendon without points
// and a name with a comma and quotes.
const char kSource[] =
    "TDN[1].Name = \"\xB8\xD6\xCA\xF8,\"N1\"\";\nTDN[1].nW = 12\nTDN[1].SK = 1339.2\n"
    "TDN[1].VGeo[1].X = 0.1\nTDN[1].VGeo[1].Y = 0\nTDN[1].VGeo[1].Z = -0.25\n"
    "TDN[1].VGeo[2].X = 12.345678901234567\nTDN[1].VGeo[2].Y = -0.85\nTDN[1].VGeo[2].Z = 1e-7\n"
    "TDN[1].VGeo[3].X = 25\nTDN[1].VGeo[3].Y = -1.1000000000000001\nTDN[1].VGeo[3].Z = 0.125\n"
    "TDN[2].Name = \"T2\";\nTDN[2].nS = 4\n"
    "TDN[3].Name = \"T3\";\nTDN[3].VGeo[1].X = 3\nTDN[3].VGeo[2].X = 4\nTDN[3].VGeo[2].Y = 2.5\n";

AuditResult auditOf(ScopedTempDir& folder) {
  writeFileBytes(folder.path() / "model.dbs", kSource);
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  exportTendons(readTendonTableFromText(kSource));
  fs::current_path(previous);
  return auditFolder(folder.path().string(), kEnglish, true);
}

// RFC 4180: fields separated by commas, quoted fields with doubled quotes,
// records ended by CR LF.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  // A record joins the result only at its CR LF. Text after the last one is dropped, so an
  // unfinished last line shows as a missing record.
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one: the field "a""b" in quotes gives a"b. The
      // second quote is skipped here, or the next turn would take it for the closing one. Commas
      // and line ends within quotes fall to the last branch and are kept as text.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.push_back(field);
      // A CR without its LF is no record end; it goes into the field like any other character, as
      // a lone LF does.
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      record.push_back(field);
      records.push_back(record);
      record.clear();
      field.clear();
      ++i;
    } else {
      field += c;
    }
  }
  return records;
}

TEST(ReportFiles, TheCsvReadsBackToTheSourcesCoordinatesExactly) {
  ScopedTempDir folder;
  const AuditResult audit = auditOf(folder);
  std::ostringstream out;
  writeTendonCsv(audit.project, kEnglish, out);
  const std::string csv = out.str();
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");  // for Excel
  const auto records = parseCsv(csv.substr(3));
  ASSERT_EQ(records.size(), 1u + 3 + 1 + 2);
  EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 6),
            (std::vector<std::string>{"tendon", "name", "point", "x (m)",
                                      "y (m, as the source gives it)", "z (m)"}));
  const TendonTable table = readTendonTableFromText(kSource);
  std::size_t row = 1;
  for (std::size_t t = 0; t < table.size(); ++t) {
    const int points = std::max(1, table[t].pointCount);
    for (int i = 0; i < points; ++i, ++row) {
      const auto& r = records[row];
      ASSERT_EQ(r.size(), records[0].size());
      EXPECT_EQ(r[0], std::to_string(t + 1));
      if (table[t].pointCount == 0) {
        EXPECT_EQ(r[2] + r[3] + r[4] + r[5], "");  // a tendon without points: one row
        continue;
      }
      EXPECT_EQ(r[2], std::to_string(i + 1));
      const TendonPoint p = tendonPointAt(table[t], i);
      EXPECT_EQ(bitsOf(std::strtod(r[3].c_str(), nullptr)), bitsOf(p.x)) << r[3];
      EXPECT_EQ(bitsOf(std::strtod(r[4].c_str(), nullptr)), bitsOf(p.y)) << r[4];
      EXPECT_EQ(bitsOf(std::strtod(r[5].c_str(), nullptr)), bitsOf(p.z)) << r[5];
    }
  }
  EXPECT_EQ(records[1][1], "=\"钢束,\"\"N1\"\"\"");  // GBK to UTF-8, a text constant
  EXPECT_EQ(records[4][7], "4");                     // tendon 2's nS
  // The mode's code and words (no bLT: the right end), and tendon 1's
  // length, 24.9 m along its three points.
  EXPECT_EQ(records[0][13], "tensioning mode (1 left, 2 right, 3 both ends)");
  EXPECT_EQ(records[1][13], "2");
  EXPECT_EQ(records[1][14], "right end");
  EXPECT_EQ(records[0][17], "length L (m)");
  EXPECT_NEAR(std::strtod(records[1][17].c_str(), nullptr), 24.935, 0.001);
  EXPECT_EQ(records[1][24], "");  // no elongation at the left end, which is not jacked
  EXPECT_NE(records[1][25], "");
  EXPECT_EQ(records[0].size(), 26u);
}

// A spreadsheet reads no infinity or NaN as a number, and runs a cell that
// begins with '-' as a formula: such values are text cells, quoted as
// text is, while a finite negative number stays a number.
TEST(ReportFiles, ANonFiniteValueIsATextCellThatNoSpreadsheetRunsAsAFormula) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  InspectedProject project;
  InspectedTendon t;
  t.number = 1;
  t.name = "T1";
  t.attributes[0] = std::copysign(nan, -1.0);  // force
  t.attributes[6] = -inf;                      // SK
  t.attributes[9] = 12;                        // nW
  // As stored: y times -1, so that a NaN stored shows with its sign turned.
  t.points = {{-inf, nan, inf}, {-0.25, 0.5, -1e-300}};
  project.tendons.push_back(t);
  std::ostringstream out;
  writeTendonCsv(project, kEnglish, out);
  const auto records = parseCsv(out.str().substr(3));
  ASSERT_EQ(records.size(), 3u);
  const std::vector<std::string> point1(records[1].begin() + 3, records[1].begin() + 6);
  EXPECT_EQ(point1, (std::vector<std::string>{"'-inf", "'-nan", "inf"}));
  const std::vector<std::string> point2(records[2].begin() + 3, records[2].begin() + 6);
  EXPECT_EQ(point2, (std::vector<std::string>{"-0.25", "-0.5", "-1e-300"}));
  EXPECT_EQ(records[1][6], "12");      // nW
  EXPECT_EQ(records[1][8], "'-inf");   // SK
  EXPECT_EQ(records[1][15], "'-nan");  // force
  // A tendon whose points are not finite has no figures: empty cells.
  for (std::size_t figure = 17; figure < 26; ++figure) EXPECT_EQ(records[1][figure], "") << figure;
}

// nS as the script line writes it: a number where it is the decimal the
// converter writes, else the text it is, which no spreadsheet turns into a
// number.
TEST(ReportFiles, AScriptsStrandsAreANumberOnlyAsTheConverterWritesThem) {
  const struct {
    const char* strands;
    const char* cell;
  } cases[] = {{"0", "0"},        {"12", "12"},        {"-5", "-5"}, {"01", "=\"01\""},
               {"-0", "=\"-0\""}, {"1e3", "=\"1e3\""}, {"", ""}};
  for (const auto& c : cases) {
    InspectedProject project;
    InspectedTendon t;
    t.number = 1;
    t.scriptStrands = c.strands;
    project.tendons.push_back(t);
    std::ostringstream out;
    writeTendonCsv(project, kEnglish, out);
    const auto records = parseCsv(out.str().substr(3));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1][7], c.cell) << c.strands;
  }
}

TEST(ReportFiles, ControlBytesOfANameReachTheCsvAsTheConsoleShowsThem) {
  InspectedProject project;
  InspectedTendon t;
  t.number = 1;
  t.name = "a\x1B[2Jb\tc\x7F,\"d\"";
  t.points = {{1, 2, 3}};
  project.tendons.push_back(t);
  std::ostringstream out;
  writeTendonCsv(project, kEnglish, out);
  const auto records = parseCsv(out.str().substr(3));
  ASSERT_EQ(records.size(), 2u);
  // The name is a text constant, ="…", with its quotes doubled.
  EXPECT_EQ(records[1][1], "=\"a\\x1B[2Jb\\x09c\\x7F,\"\"d\"\"\"");
  EXPECT_EQ(out.str().find('\x1B'), std::string::npos);
}

// Any text that a spreadsheet would run as a formula, by whatever sign it
// begins with, stays text; a sign inside a text is no formula.
TEST(ReportFiles, ANameThatLooksLikeAFormulaStaysText) {
  const struct {
    const char* name;
    const char* cell;
  } cases[] = {{"=1+2", "'=1+2"},       {"+1+2", "'+1+2"},       {"-1+2", "'-1+2"},
               {"@SUM(1)", "'@SUM(1)"}, {"\t=1+2", "\\x09=1+2"}, {"\r=1+2", "\\x0D=1+2"},
               {"1+2", "1+2"},          {"a=b", "a=b"}};
  // A name too long for a text constant ="…" is a plain text cell, guarded
  // (its control characters escaped, as any cell's).
  const std::string longer(300, 'x');
  InspectedProject project;
  for (const auto& c : cases) {
    InspectedTendon t;
    t.number = static_cast<int>(project.tendons.size()) + 1;
    t.name = c.name + longer;
    project.tendons.push_back(t);
  }
  std::ostringstream out;
  writeTendonCsv(project, kEnglish, out);
  const auto records = parseCsv(out.str().substr(3));
  ASSERT_EQ(records.size(), 1 + project.tendons.size());
  for (std::size_t i = 0; i < project.tendons.size(); ++i) {
    EXPECT_EQ(records[i + 1][1], cases[i].cell + longer) << cases[i].name;
  }
}

// A name as long as a text constant holds is one; a byte longer, a plain
// text cell.
TEST(ReportFiles, ANameIsATextConstantUpToTheLongestOneASpreadsheetHolds) {
  InspectedProject project;
  for (std::size_t length : {250, 251}) {
    InspectedTendon t;
    t.number = static_cast<int>(project.tendons.size()) + 1;
    t.name = std::string(length, '1');
    project.tendons.push_back(t);
  }
  std::ostringstream out;
  writeTendonCsv(project, kEnglish, out);
  const auto records = parseCsv(out.str().substr(3));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1][1], "=\"" + std::string(250, '1') + "\"");
  EXPECT_EQ(records[2][1], std::string(251, '1'));
}

void setAttribute(InspectedTendon& t, std::size_t offset, double value) {
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    if (kAttributeSlots[i].offset == offset) t.attributes[i] = value;
  }
}

// The cells of tendon `number`'s row of the page's table.
std::vector<std::string> tableCells(const std::string& page, int number) {
  const std::size_t start =
      page.find("<tr><td class=\"n\"><a href=\"#tendon-" + std::to_string(number) + "\"");
  const std::size_t end = page.find("</tr>", start);
  std::vector<std::string> cells;
  if (start == std::string::npos || end == std::string::npos) return cells;
  for (std::size_t at = page.find("<td", start); at < end; at = page.find("<td", at + 1)) {
    const std::size_t open = page.find('>', at) + 1;
    cells.push_back(page.substr(open, page.find("</td>", open) - open));
  }
  return cells;
}

// Each figure to its places, "-" for none or one no number shows, and "-"
// for the nS of a tendon without a script line.
TEST(ReportFiles, TheHtmlTableShowsEachFigureToItsPlacesAndADashWhereThereIsNone) {
  ScopedTempDir folder;
  AuditResult audit = auditOf(folder);
  InspectedTendon& both = audit.project.tendons[0];
  setAttribute(both, kTensioningModeOffset, 3);
  both.hasScriptLine = false;
  InspectedTendon& endless = audit.project.tendons[2];
  setAttribute(endless, kTensioningModeOffset, 1);
  setAttribute(endless, kForceOffset, std::numeric_limits<double>::infinity());
  std::ostringstream out;
  writeHtmlReport(audit, folder.path().string(), "2026-01-01 00:00", kEnglish, out);
  const std::vector<std::string> first = tableCells(out.str(), 1);
  ASSERT_GE(first.size(), kFigureColumns + 1);
  const TendonFigures f = tendonFigures(both);
  ASSERT_TRUE(f.left.jacked && f.right.jacked);
  char right[32];
  std::snprintf(right, sizeof right, "%.1f", 1000 * f.right.elongation);
  EXPECT_EQ(first.back(), right);
  EXPECT_EQ(first[first.size() - kFigureColumns - 1], "-");  // nS
  const std::vector<std::string> third = tableCells(out.str(), 3);
  ASSERT_GE(third.size(), kFigureColumns);
  const TendonFigures g = tendonFigures(endless);
  const std::array<double, kFigureColumns> columns = figureColumns(g);
  for (std::size_t i = 0; i < kFigureColumns; ++i) {
    if (!std::isfinite(columns[i])) EXPECT_EQ(third[third.size() - kFigureColumns + i], "-") << i;
  }
  EXPECT_FALSE(std::isfinite(g.forceFar));
}

// The vertices of a path's d attribute ("M x y L x y x y ...").
std::vector<std::pair<double, double>> pathVertices(const std::string& d) {
  std::string spaced;
  // The letters become blanks, so "M1 2L3 4" splits into four numbers as well as "M 1 2 L 3 4"
  // does. Nothing else is taken as a separator: a token "1,2" would be read as 1 alone.
  for (char c : d) spaced += (c == 'M' || c == 'L') ? ' ' : c;
  std::istringstream in(spaced);
  std::vector<double> numbers;
  for (std::string token; in >> token;) numbers.push_back(std::strtod(token.c_str(), nullptr));
  std::vector<std::pair<double, double>> vertices;
  // Numbers are taken in pairs, and an odd one left at the end is ignored. An empty d gives no
  // vertices, which is what a tendon without points should have.
  for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
    vertices.push_back({numbers[i], numbers[i + 1]});
  return vertices;
}

// Gives "" both for a missing attribute and for an empty one. libxml2 hands out its own copy of
// the value, which has to be freed here once the string is made.
std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  const std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

// The text of the node and of everything within it, with entities resolved, so an escaped "&lt;"
// compares as "<". The copy is the caller's to free, as in attribute().
std::string content(xmlNode* node) {
  xmlChar* text = xmlNodeGetContent(node);
  const std::string out = text ? reinterpret_cast<const char*>(text) : "";
  xmlFree(text);
  return out;
}

// Walks the node, its following siblings and all their descendants, adding matches in document
// order. That order matters to mappingOf, which takes the first and the last tick found. The
// pointers belong to the document and end with it.
void collect(xmlNode* node, const char* element, std::vector<xmlNode*>& found) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE &&
        std::string(reinterpret_cast<const char*>(node->name)) == element) {
      found.push_back(node);
    }
    collect(node->children, element, found);
  }
}

// Starts from the children, so the node itself is never among the results: asked for "svg" within
// the root svg, it gives only the nested ones.
std::vector<xmlNode*> within(xmlNode* node, const char* element) {
  std::vector<xmlNode*> found;
  collect(node->children, element, found);
  return found;
}

// Compares whole words of the class list, so "elevation-view" does not count as "view".
bool hasClass(xmlNode* node, const std::string& name) {
  std::istringstream classes(attribute(node, "class"));
  for (std::string c; classes >> c;) {
    if (c == name) return true;
  }
  return false;
}

// Where a view puts a coordinate, read off its own tick labels: the first
// and the last tick of each axis, their values and their positions.
struct ViewMapping {
  // The defaults map 0 to 0 and 1 to 1, so a mapping that was never filled in changes nothing and
  // does not divide by zero.
  double u0 = 0, x0 = 0, u1 = 1, x1 = 1;  // across
  double v0 = 0, y0 = 0, v1 = 1, y1 = 1;  // up
  // A straight line through the two ticks, also used beyond them. With 0 at pixel 50 and 20 at
  // pixel 250, a value of 12.35 lands at 50 + 12.35 * 200 / 20 = 173.5.
  double x(double u) const { return x0 + (u - u0) * (x1 - x0) / (u1 - u0); }
  double y(double v) const { return y0 + (v - v0) * (y1 - y0) / (v1 - v0); }
};

// Reads the scale back from the drawing itself, so the test does not repeat the drawing's own
// arithmetic. Tick labels anchored in the middle belong to the horizontal axis, all others to the
// vertical one.
ViewMapping mappingOf(xmlNode* view) {
  std::vector<std::pair<double, double>> across, up;  // value, position
  for (xmlNode* text : within(view, "text")) {
    if (!hasClass(text, "tick")) continue;
    const double value = std::strtod(content(text).c_str(), nullptr);
    if (attribute(text, "text-anchor") == "middle") {
      across.push_back({value, std::strtod(attribute(text, "x").c_str(), nullptr)});
    } else {
      // Placed 4 pixels below the grid line, to stand beside it.
      up.push_back({value, std::strtod(attribute(text, "y").c_str(), nullptr) - 4});
    }
  }
  ViewMapping m;
  // One tick gives no scale. ADD_FAILURE marks the test failed but does not leave the function, so
  // the unchanged mapping is returned and the caller goes on.
  if (across.size() < 2 || up.size() < 2) {
    ADD_FAILURE() << "a view without two ticks on each axis";
    return m;
  }
  // The outermost ticks are used because the rounding of their written positions weighs least over
  // the longest distance.
  m.u0 = across.front().first, m.x0 = across.front().second;
  m.u1 = across.back().first, m.x1 = across.back().second;
  m.v0 = up.front().first, m.y0 = up.front().second;
  m.v1 = up.back().first, m.y1 = up.back().second;
  return m;
}

double distanceToSegment(std::pair<double, double> p, std::pair<double, double> a,
                         std::pair<double, double> b) {
  const double dx = b.first - a.first, dy = b.second - a.second;
  // This is the square of the length, which is what the projection below divides by.
  const double length = dx * dx + dy * dy;
  // The place of the nearest point along the segment, 0 at a and 1 at b. For p (5, 3), a (0, 0)
  // and b (4, 0) it is 20 / 16 = 1.25, clamped to 1, so the distance is taken to b: about 3.16. A
  // segment of no length counts as the point a.
  const double t =
      length > 0
          ? std::clamp(((p.first - a.first) * dx + (p.second - a.second) * dy) / length, 0.0, 1.0)
          : 0.0;
  return std::hypot(a.first + t * dx - p.first, a.second + t * dy - p.second);
}

// A view's line against the tendon's points, both on the screen: each
// vertex is a point where the view's own ticks put it (to the tenth of a
// pixel the positions are written in, and the ticks' own), in order, and no
// point is further from the line than the drawing's resolution.
void expectLineOfPoints(const std::vector<std::pair<double, double>>& line,
                        const std::vector<std::pair<double, double>>& points) {
  // A position rounded to a tenth of a pixel is off by at most 0.05; the other 0.1 is the
  // allowance for the ticks.
  constexpr double kPositionError = 0.05 + 0.1;
  constexpr double kResolution = 0.2;
  if (points.empty()) {
    EXPECT_TRUE(line.empty());
    return;
  }
  ASSERT_FALSE(line.empty());
  std::size_t next = 0;
  for (const auto& vertex : line) {
    // Points passed over here are those the drawing left out; the loop further down checks that
    // the line still runs close to them.
    while (next < points.size() &&
           std::hypot(points[next].first - vertex.first, points[next].second - vertex.second) >
               kPositionError) {
      ++next;
    }
    ASSERT_LT(next, points.size()) << "a vertex at " << vertex.first << " " << vertex.second
                                   << " that is no point, or out of order";
    // A matched point is used up, so two vertices cannot share it and a line that turns back to an
    // earlier point fails.
    ++next;
  }
  for (const auto& p : points) {
    // Starting from the first vertex gives a line of a single vertex a distance too, as it has no
    // segments to measure.
    double nearest = std::hypot(p.first - line[0].first, p.second - line[0].second);
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
      nearest = std::min(nearest, distanceToSegment(p, line[i], line[i + 1]));
    }
    EXPECT_LE(nearest, kResolution + kPositionError) << p.first << " " << p.second;
  }
}

TEST(ReportFiles, TheSvgDrawsEachTendonAtTheDrawingsResolution) {
  ScopedTempDir folder;
  const AuditResult audit = auditOf(folder);
  const InspectedProject& project = audit.project;
  std::ostringstream svg;
  writeTendonSvg(project, "bridge <1> & co", kEnglish, svg);
  const std::string text = svg.str();
  xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "tendons.svg",
                                   nullptr, XML_PARSE_NONET);
  ASSERT_NE(document, nullptr) << "not well-formed XML";
  std::vector<xmlNode*> views;
  for (xmlNode* node : within(xmlDocGetRootElement(document), "svg")) {
    if (hasClass(node, "view")) views.push_back(node);
  }
  // The overview's two views, then each tendon's two.
  ASSERT_EQ(views.size(), 2 + 2 * project.tendons.size());
  std::size_t paths = 0;
  for (xmlNode* view : views) {
    const bool elevation = hasClass(view, "elevation-view");
    const ViewMapping at = mappingOf(view);
    for (xmlNode* path : within(view, "path")) {
      ++paths;
      const int tendon = std::atoi(attribute(path, "data-tendon").c_str());
      ASSERT_GE(tendon, 1);
      ASSERT_LE(tendon, 3);
      EXPECT_EQ(attribute(path, "class"), elevation ? "elevation" : "plan");
      std::vector<std::pair<double, double>> points;
      for (const TendonPoint& p : project.tendons[tendon - 1].points) {
        // y as the source gives it: the stored value times -1.
        points.push_back({at.x(p.x), at.y(elevation ? -p.y : p.z)});
      }
      SCOPED_TRACE("tendon " + std::to_string(tendon) + (elevation ? " elevation" : " plan"));
      expectLineOfPoints(pathVertices(attribute(path, "d")), points);
    }
  }
  EXPECT_EQ(paths, 4 * project.tendons.size());
  std::vector<xmlNode*> texts;
  collect(xmlDocGetRootElement(document), "text", texts);
  std::string allText;
  for (xmlNode* node : texts) allText += content(node) + "\n";
  EXPECT_NE(allText.find("1  钢束,\"N1\""), std::string::npos) << allText;
  EXPECT_NE(allText.find("bridge <1> & co"), std::string::npos);
  EXPECT_NE(allText.find("x (m)"), std::string::npos);
  EXPECT_NE(allText.find("elevation, vertical scale ×"), std::string::npos);
  // The plan's second axis is z, across the bridge.
  EXPECT_NE(allText.find("plan, transverse scale ×"), std::string::npos);
  xmlFreeDoc(document);
}

// The nearest enclosing element of that name, or nullptr; the node itself does not count.
xmlNode* ancestor(xmlNode* node, const char* element) {
  for (node = node->parent; node != nullptr; node = node->parent) {
    if (node->type == XML_ELEMENT_NODE &&
        std::string(reinterpret_cast<const char*>(node->name)) == element) {
      return node;
    }
  }
  return nullptr;
}

// The value after "name = " in a point's title.
double titleValue(const std::string& title, const std::string& name) {
  // The first match is taken, and the 3 skips " = ". A name that is not found gives a NaN, whose
  // bits match no finite coordinate, so the comparison fails instead of passing on a default.
  const std::size_t at = title.find(name + " = ");
  return at == std::string::npos ? std::nan("")
                                 : std::strtod(title.c_str() + at + name.size() + 3, nullptr);
}

TEST(ReportFiles, TheHtmlPageLeadsFromEachRowToItsDrawingsAndHoversExactValues) {
  ScopedTempDir folder;
  const AuditResult audit = auditOf(folder);
  const InspectedProject& project = audit.project;
  std::ostringstream out;
  writeHtmlReport(audit, folder.path().string(), "2026-01-01 00:00", kEnglish, out);
  const std::string page = out.str();
  EXPECT_EQ(utf8Problem(page), "");
  htmlDocPtr document =
      htmlReadMemory(page.data(), static_cast<int>(page.size()), "report.html", "UTF-8",
                     HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  ASSERT_NE(document, nullptr);
  xmlNode* root = xmlDocGetRootElement(document);
  std::map<std::string, xmlNode*> ids;
  std::vector<xmlNode*> all;
  collect(root, "details", all);
  for (xmlNode* node : all) {
    if (!attribute(node, "id").empty()) ids[attribute(node, "id")] = node;
  }
  std::vector<xmlNode*> tables, rows;
  collect(root, "table", tables);
  for (xmlNode* table : tables) {
    if (!hasClass(table, "tendons")) continue;
    for (xmlNode* row : within(table, "tr")) rows.push_back(row);
  }
  std::size_t linked = 0;
  for (xmlNode* row : rows) {
    const std::vector<xmlNode*> cells = within(row, "td");
    if (cells.empty()) continue;  // the header
    const std::vector<xmlNode*> links = within(cells[0], "a");
    ASSERT_EQ(links.size(), 1u);
    const int number = std::atoi(content(links[0]).c_str());
    const std::string href = attribute(links[0], "href");
    ASSERT_EQ(href, "#tendon-" + std::to_string(number));
    ASSERT_EQ(ids.count(href.substr(1)), 1u) << href;
    // The link lands on the section itself, its title first.
    xmlNode* details = ids[href.substr(1)];
    ASSERT_EQ(std::string(reinterpret_cast<const char*>(details->name)), "details");
    EXPECT_EQ(attribute(details, "data-tendon"), std::to_string(number));
    EXPECT_EQ(content(cells[1]), gbkToUtf8(project.tendons[number - 1].name));
    ++linked;
  }
  EXPECT_EQ(linked, project.tendons.size());
  // Each point's hover text carries its values exactly, y as the source
  // gives it.
  std::vector<xmlNode*> circles;
  collect(root, "circle", circles);
  std::size_t points = 0;
  for (const InspectedTendon& t : project.tendons) points += t.points.size();
  EXPECT_EQ(circles.size(), points);
  for (xmlNode* circle : circles) {
    const std::string title = content(within(circle, "title").at(0));
    int tendon = 0, point = 0;
    ASSERT_EQ(std::sscanf(title.c_str(), "tendon %d, point %d", &tendon, &point), 2) << title;
    const TendonPoint& p = project.tendons.at(tendon - 1).points.at(point - 1);
    EXPECT_EQ(bitsOf(titleValue(title, "x")), bitsOf(p.x)) << title;
    EXPECT_EQ(bitsOf(titleValue(title, "y")), bitsOf(p.y * -1.0)) << title;
    EXPECT_EQ(bitsOf(titleValue(title, "z")), bitsOf(p.z)) << title;
  }
  xmlFreeDoc(document);
}

// The bytes of `value` as the data files hold a slot: little-endian.
std::string slotBytes(double value) {
  // Shifting the bits out, lowest byte first, gives the same bytes on any host. For 1.0, whose
  // bits are 3FF0000000000000, that is six zero bytes, then F0 and 3F.
  std::uint64_t bits = bitsOf(value);
  std::string bytes;
  for (int i = 0; i < 8; ++i, bits >>= 8) bytes += static_cast<char>(bits & 0xFF);
  return bytes;
}

TEST(ReportFiles, HostileCoordinatesGiveDrawingsThatEndWithOrWithoutTheSource) {
  // 1234.5678 marks the places where the data file then gets a NaN.
  const struct {
    const char* what;
    const char* points;
  } cases[] = {
      {"x at 2^52, one apart", "X = 4503599627370496|X = 4503599627370497"},
      {"x at 1e17, 32 apart", "X = 1e17|X = 100000000000000032"},
      {"plan z at 1e7, a spacing apart", "X = 0|Z = 10000000|X = 1|Z = 10000000.000000002"},
      {"x at 1e308, a spacing apart", "X = 1e308|X = 1.0000000000000002e308"},
      {"x across the doubles, y beyond them", "X = -1.7e308|Y = 1e400|X = 1.7e308|Y = -1e400"},
      {"a NaN where a point was", "X = 1234.5678|Y = 1234.5678|X = 3|Z = 1234.5678"},
  };
  for (const auto& c : cases) {
    for (bool withSource : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (withSource ? ", with its source" : ", outputs only"));
      std::string source = "TDN[1].Name = \"H1\";\nTDN[2].VGeo[1].X = 0\nTDN[2].VGeo[2].X = 40\n";
      std::istringstream lines(c.points);
      int point = 0;
      for (std::string line; std::getline(lines, line, '|');) {
        if (line[0] == 'X') ++point;
        source += "TDN[1].VGeo[" + std::to_string(point) + "]." + line + "\n";
      }
      ScopedTempDir folder;
      writeFileBytes(folder.path() / "model.dbs", source);
      const fs::path previous = fs::current_path();
      fs::current_path(folder.path());
      exportTendons(readTendonTableFromText(source));
      fs::current_path(previous);
      std::string data = readFileBytes(folder.path() / "prestress.dat");
      const std::string marker = slotBytes(1234.5678);
      int marked = 0;
      for (std::size_t at = data.find(marker); at != std::string::npos;
           at = data.find(marker, at)) {
        data.replace(at, 8, slotBytes(std::nan("")));
        ++marked;
      }
      EXPECT_EQ(marked > 0, std::strstr(c.points, "1234.5678") != nullptr);
      writeFileBytes(folder.path() / "prestress.dat", data);
      if (!withSource) fs::remove(folder.path() / "model.dbs");
      const AuditResult audit = auditFolder(folder.path().string(), kEnglish, true);
      ASSERT_EQ(audit.project.tendons.size(), 2u);
      std::ostringstream svg, html;
      writeTendonSvg(audit.project, "hostile", kEnglish, svg);
      writeHtmlReport(audit, folder.path().string(), "2026-01-01 00:00", kEnglish, html);
      const std::string text = svg.str();
      EXPECT_LT(text.size(), 64u * 1024);
      EXPECT_LT(html.str().size(), 128u * 1024);
      EXPECT_EQ(utf8Problem(html.str()), "");
      xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "tendons.svg",
                                       nullptr, XML_PARSE_NONET);
      ASSERT_NE(document, nullptr) << "not well-formed XML";
      xmlFreeDoc(document);
    }
  }
}

}  // namespace
