#include "readback/tendon_csv.h"

#include <string>

#include "format/tendon_block_coding.h"
#include "platform/gbk_text.h"

namespace {

// A field as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line end, with quotes doubled.
std::string field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

void writeTendonCsv(const InspectedProject& project, std::ostream& out) {
  std::string csv = "\xEF\xBB\xBF";
  csv += "tendon,name,point,x,y,z,nW,nS,SK,MU,K,DL,SR/10,tensioning mode,force,area\r\n";
  for (const InspectedTendon& t : project.tendons) {
    const std::string attributes =
        shortestText(attributeAt(t, kStrandCountOffset)) + "," + field(t.scriptStrands) + "," +
        shortestText(attributeAt(t, kControlStressOffset)) + "," +
        shortestText(attributeAt(t, kFrictionOffset)) + "," + shortestText(attributeAt(t, kWobbleOffset)) +
        "," + shortestText(attributeAt(t, kAnchorSlipOffset)) + "," +
        shortestText(attributeAt(t, kRelaxationOffset)) + "," +
        shortestText(attributeAt(t, kTensioningModeOffset)) + "," +
        shortestText(attributeAt(t, kForceOffset)) + "," + shortestText(attributeAt(t, kAreaOffset));
    const std::string head = std::to_string(t.number) + "," + field(gbkToUtf8(t.name)) + ",";
    if (t.points.empty()) csv += head + ",,,," + attributes + "\r\n";
    for (std::size_t i = 0; i < t.points.size(); ++i) {
      const TendonPoint& p = t.points[i];
      csv += head + std::to_string(i + 1) + "," + shortestText(p.x) + "," +
             shortestText(sourceY(p.y)) + "," + shortestText(p.z) + "," + attributes + "\r\n";
    }
    if (csv.size() > (1u << 16)) {
      out << csv;
      csv.clear();
    }
  }
  out << csv;
}
