// The report files of tendon-inspect: the CSV read back by a CSV parser,
// every coordinate equal to the source's; the SVG well-formed, with the
// coordinates of every path exact.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "readback/audit.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "reader/source_reader.h"
#include "tests/test_support.h"
#include "writer/export_driver.h"

namespace fs = std::filesystem;

namespace {

// A source whose coordinates need every digit, with a tendon without points
// and a name with a comma and quotes.
const char kSource[] =
    "TDN[1].Name = x\xB8\xD6\xCA\xF8,\"N1\"yy\nTDN[1].nW = 12\nTDN[1].SK = 1339.2\n"
    "TDN[1].VGeo[1].X = 0.1\nTDN[1].VGeo[1].Y = 0\nTDN[1].VGeo[1].Z = -0.25\n"
    "TDN[1].VGeo[2].X = 12.345678901234567\nTDN[1].VGeo[2].Y = -0.85\nTDN[1].VGeo[2].Z = 1e-7\n"
    "TDN[1].VGeo[3].X = 25\nTDN[1].VGeo[3].Y = -1.1000000000000001\nTDN[1].VGeo[3].Z = 0.125\n"
    "TDN[2].Name = xT2yy\nTDN[2].nS = 4\n"
    "TDN[3].Name = xT3yy\nTDN[3].VGeo[1].X = 3\nTDN[3].VGeo[2].X = 4\nTDN[3].VGeo[2].Y = 2.5\n";

AuditResult auditOf(ScopedTempDir& folder) {
  writeFileBytes(folder.path() / "model.dbs", kSource);
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  exportTendons(readTendonTableFromText(kSource));
  fs::current_path(previous);
  return auditFolder(folder.path().string(), Language{false}, true);
}

// RFC 4180: fields separated by commas, quoted fields with doubled quotes,
// records ended by CR LF.
std::vector<std::vector<std::string>> parseCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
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
  writeTendonCsv(audit.project, Language{false}, out);
  const std::string csv = out.str();
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");  // for Excel
  const auto records = parseCsv(csv.substr(3));
  ASSERT_EQ(records.size(), 1u + 3 + 1 + 2);
  EXPECT_EQ(records[0][0], "tendon");
  EXPECT_EQ(std::vector<std::string>(records[0].begin(), records[0].begin() + 6),
            (std::vector<std::string>{"tendon", "name", "point", "x", "y", "z"}));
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
  EXPECT_EQ(records[1][1], "钢束,\"N1\"");  // GBK to UTF-8, quoted
  EXPECT_EQ(records[4][7], "4");          // tendon 2's nS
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

TEST(ReportFiles, TheSvgDrawsEachTendonWithTheSourcesCoordinates) {
  ScopedTempDir folder;
  const AuditResult audit = auditOf(folder);
  const InspectedProject& project = audit.project;
  std::ostringstream svg;
  writeTendonSvg(project, "bridge <1> & co", Language{false}, svg);
  const std::string text = svg.str();
  xmlDoc* document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "tendons.svg",
                                   nullptr, XML_PARSE_NONET);
  ASSERT_NE(document, nullptr) << "not well-formed XML";
  std::vector<xmlNode*> paths;
  collect(xmlDocGetRootElement(document), "path", paths);
  // The overview's two views, then each tendon's two.
  ASSERT_EQ(paths.size(), 4 * project.tendons.size());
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
      // y as the source gives it: the stored value times -1, exactly.
      EXPECT_EQ(bitsOf(numbers[2 * i + 1]), bitsOf(elevation ? points[i].y * -1.0 : points[i].z));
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
  EXPECT_NE(allText.find("1  钢束,\"N1\""), std::string::npos) << allText;
  EXPECT_NE(allText.find("bridge <1> & co"), std::string::npos);
  EXPECT_NE(allText.find("x (m)"), std::string::npos);
  EXPECT_NE(allText.find("vertical scale ×"), std::string::npos);
  xmlFreeDoc(document);
}

}  // namespace
