#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readback/project_files.h"
#include "readback/tendon_svg.h"
#include "reader/source_reader.h"
#include "tests/test_support.h"
#include "writer/export_driver.h"

namespace {

const char kSource[] =
    "TDN[1].Name = \"\xB8\xB9\xB0\xE5\xCA\xF8N1\";\n"
    "TDN[1].nW = 12\nTDN[1].nS = 3\nTDN[1].SK = 1339.2\nTDN[1].DL = 7\nTDN[1].MU = 0.17\n"
    "TDN[1].K = 0.0015\nTDN[1].bLT = 1\nTDN[1].bRT = 1\nTDN[1].SR = 3\n"
    "TDN[1].VGeo[1].X = 0\nTDN[1].VGeo[1].Y = 0\nTDN[1].VGeo[1].Z = -0.25\n"
    "TDN[1].VGeo[2].X = 12.5\nTDN[1].VGeo[2].Y = -0.85\nTDN[1].VGeo[2].Z = -0.25\n"
    "TDN[1].VGeo[3].X = 25\nTDN[1].VGeo[3].Y = -0.1\nTDN[1].VGeo[3].Z = 0.125\n"
    "TDN[2].Name = xT2yy\nTDN[2].nW = 9\nTDN[2].nS = -1\nTDN[2].bLT = 1\nTDN[2].DL = 6\n"
    "TDN[3].Name = \"N3\";\nTDN[3].SK = 1395\nTDN[3].VGeo[1].X = 1\nTDN[3].VGeo[2].X = 2\n";

// The four files of converting kSource, read back.
ProjectFiles convertedFiles() {
  ScopedTempDir folder(true);
  exportTendons(readTendonTableFromText(kSource));
  ProjectFiles files;
  UnreadableFile unreadable;
  EXPECT_TRUE(loadProjectFiles(".", files, unreadable)) << unreadable.name;
  return files;
}

TEST(Inspect, GivesBackEveryValueTheSourceSet) {
  const InspectedProject project = inspectProject(convertedFiles());
  EXPECT_TRUE(project.problems.empty()) << project.problems.front();
  ASSERT_EQ(project.tendons.size(), 3u);
  const InspectedTendon& t1 = project.tendons[0];
  EXPECT_EQ(t1.name, "\xB8\xB9\xB0\xE5\xCA\xF8N1");
  EXPECT_EQ(t1.scriptName, "1-\xB8\xB9\xB0\xE5\xCA\xF8N1");
  EXPECT_EQ(t1.scriptStrands, "3");
  EXPECT_EQ(t1.strands, 12);
  EXPECT_EQ(t1.SK, 1339.2);
  EXPECT_EQ(bitsOf(t1.force), bitsOf(((1339.2 * 139.0) * 12) / 1000.0));
  EXPECT_EQ(bitsOf(t1.area), bitsOf((12 * 139.0) / 1000000.0));
  EXPECT_EQ(t1.MU, 0.17);
  EXPECT_EQ(t1.K, 0.0015);
  EXPECT_EQ(t1.tensioningMode, 3);  // both ends
  EXPECT_EQ(t1.slipSlot, 3);        // DL 7 halved
  EXPECT_EQ(bitsOf(t1.relaxationSlot), bitsOf(3 / 10.0));
  ASSERT_EQ(t1.points.size(), 3u);
  const double source[3][3] = {{0, 0, -0.25}, {12.5, -0.85, -0.25}, {25, -0.1, 0.125}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t1.points[i].x, source[i][0]);
    EXPECT_EQ(bitsOf(t1.points[i].y), bitsOf(source[i][1] * -1.0));
    EXPECT_EQ(t1.points[i].z, source[i][2]);
  }
  const InspectedTendon& t2 = project.tendons[1];
  EXPECT_EQ(t2.name, "T2");
  EXPECT_EQ(t2.tensioningMode, 1);
  EXPECT_EQ(t2.slipSlot, 6);
  EXPECT_EQ(t2.scriptStrands, "-1");
  EXPECT_EQ(project.tendons[2].points.size(), 2u);
  EXPECT_EQ(project.tendons[2].tensioningMode, 2);
}

void putDouble(std::string& file, std::size_t offset, double value) {
  std::memcpy(&file[offset], &value, sizeof value);
}

TEST(Inspect, ListsEveryInconsistencyWithItsTendonAndSlot) {
  struct Damage {
    const char* expected;
    void (*apply)(ProjectFiles&);
  };
  const Damage damages[] = {
      {"prestress.dat: 161712 bytes",
       [](ProjectFiles& f) { f.tendonData.resize(f.tendonData.size() + 8); }},
      {"prestress2.dat: header count 2 differs",
       [](ProjectFiles& f) { putDouble(f.tendonData2, 0, 2); }},
      {"tendon 2, slot 117 (DL): prestress2.dat holds 5, prestress.dat 6",
       [](ProjectFiles& f) { putDouble(f.tendonData2, 80000 + 928, 5); }},
      {"tendon 3: TextRec.dat's second name slot differs",
       [](ProjectFiles& f) { f.nameTable[180040] = 'X'; }},
      {"script file: 2 lines for 3 tendons",
       [](ProjectFiles& f) { f.script.resize(f.script.rfind("3-N3")); }},
      {"tendon 2: script line names \"2-T9\"",
       [](ProjectFiles& f) { f.script.replace(f.script.find("2-T2"), 4, "2-T9"); }},
      {"tendon 1, slot 101 (point count): 1200 points do not fit",
       [](ProjectFiles& f) { putDouble(f.tendonData, 800, 1200); }},
      {"tendon 3, slot 116: not a finite number",
       [](ProjectFiles& f) {
         putDouble(f.tendonData, 160000 + 920, std::numeric_limits<double>::quiet_NaN());
       }},
      {"tendon 1, point 2: not a finite coordinate",
       [](ProjectFiles& f) {
         putDouble(f.tendonData, 1680, std::numeric_limits<double>::infinity());
       }},
      {"tendon 2, slot 114 (tendon number): holds 7",
       [](ProjectFiles& f) { putDouble(f.tendonData, 80000 + 904, 7); }},
      {"prestress.dat: header count 2.5 is not a tendon count",
       [](ProjectFiles& f) { putDouble(f.tendonData, 0, 2.5); }},
  };
  const ProjectFiles intact = convertedFiles();
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.expected);
    ProjectFiles files = intact;
    damage.apply(files);
    const InspectedProject project = inspectProject(files);
    bool found = false;
    for (const std::string& problem : project.problems) {
      found = found || problem.find(damage.expected) != std::string::npos;
    }
    EXPECT_TRUE(found) << (project.problems.empty() ? "no problems" : project.problems.front());
  }
}

// Every number of a path's d attribute, in order.
std::vector<double> pathNumbers(const std::string& d) {
  std::vector<double> numbers;
  std::string token;
  std::istringstream in(d);
  while (in >> token) {
    if (token[0] == 'M' || token[0] == 'L') token = token.substr(1);
    numbers.push_back(std::strtod(token.c_str(), nullptr));
  }
  return numbers;
}

std::string attribute(xmlNode* node, const char* name) {
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  const std::string text = value ? reinterpret_cast<const char*>(value) : "";
  xmlFree(value);
  return text;
}

void collect(xmlNode* node, const char* element, std::vector<xmlNode*>& found) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE &&
        std::string(reinterpret_cast<const char*>(node->name)) == element) {
      found.push_back(node);
    }
    collect(node->children, element, found);
  }
}

TEST(Inspect, TheSvgHoldsOnePathPerTendonAndViewWithTheStoredCoordinates) {
  const InspectedProject project = inspectProject(convertedFiles());
  std::ostringstream svg;
  writeTendonSvg(project, "bridge <1> & co", svg);
  const std::string text = svg.str();
  xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "tendons.svg",
                                   nullptr, XML_PARSE_NONET);
  ASSERT_NE(document, nullptr) << "not well-formed XML";
  std::vector<xmlNode*> paths;
  collect(xmlDocGetRootElement(document), "path", paths);
  ASSERT_EQ(paths.size(), 2 * project.tendons.size());
  for (xmlNode* path : paths) {
    const int tendon = std::atoi(attribute(path, "data-tendon").c_str());
    ASSERT_GE(tendon, 1);
    ASSERT_LE(tendon, 3);
    const bool elevation = attribute(path, "class") == "elevation";
    const std::vector<double> numbers = pathNumbers(attribute(path, "d"));
    const std::vector<TendonPoint>& points = project.tendons[tendon - 1].points;
    ASSERT_EQ(numbers.size(), 2 * points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(bitsOf(numbers[2 * i]), bitsOf(points[i].x));
      EXPECT_EQ(bitsOf(numbers[2 * i + 1]), bitsOf(elevation ? points[i].y : points[i].z));
    }
  }
  std::vector<xmlNode*> texts;
  collect(xmlDocGetRootElement(document), "text", texts);
  std::string allText;
  for (xmlNode* node : texts) {
    xmlChar* content = xmlNodeGetContent(node);
    allText += reinterpret_cast<const char*>(content);
    allText += '\n';
    xmlFree(content);
  }
  EXPECT_NE(allText.find("1  腹板束N1"), std::string::npos);
  EXPECT_NE(allText.find("2  T2"), std::string::npos);
  EXPECT_NE(allText.find("bridge <1> & co"), std::string::npos);
  xmlFreeDoc(document);
}

}  // namespace
