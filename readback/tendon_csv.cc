#include "readback/tendon_csv.h"

#include <cmath>
#include <string>
#include <string_view>

#include "format/tendon_block_coding.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"

namespace {

// A text field as RFC 4180 wants it: its control characters escaped as the
// console shows them (an ESC from a name must not reach a terminal that
// shows the file), quoted when it holds a comma or a quote, with quotes
// doubled. A spreadsheet runs a cell that begins
// with = + - @ (or a tab or CR before them) as a formula, quoted or not: such
// a text gets a leading ' so that it stays text. Finite numbers are never
// fields.
std::string field(const std::string& text) {
  std::string cell = visibleControlBytesInLine(text);
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos) {
    cell.insert(0, 1, '\'');
  }
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// A number as a cell: the shortest text that reads back as it. A spreadsheet
// reads no infinity or NaN as a number, and runs "-inf" as a formula, so
// those are text cells like any other.
std::string numberCell(double value) {
  return std::isfinite(value) ? shortestText(value) : field(shortestText(value));
}

// The nS field of a script line as a cell: a number when it is one (as the
// converter writes it), text otherwise.
std::string strandsCell(const std::string& strands) {
  std::size_t at = strands.size() > 1 && strands[0] == '-' ? 1 : 0;
  bool digits = at < strands.size();
  for (; at < strands.size(); ++at) digits = digits && strands[at] >= '0' && strands[at] <= '9';
  return digits ? strands : field(strands);
}

}  // namespace

void writeTendonCsv(const InspectedProject& project, const Language& say, std::ostream& out) {
  std::string csv = "\xEF\xBB\xBF";
  csv += say.say("tendon,name,point,x,y,z,nW,nS,SK,MU,K,DL,SR/10,tensioning mode,force,area\r\n",
                 "钢束,名称,点,x,y,z,nW,nS,SK,MU,K,DL,SR/10,张拉方式,张拉力,面积\r\n");
  for (const InspectedTendon& t : project.tendons) {
    const std::string attributes =
        numberCell(attributeAt(t, kStrandCountOffset)) + "," + strandsCell(t.scriptStrands) + "," +
        numberCell(attributeAt(t, kControlStressOffset)) + "," +
        numberCell(attributeAt(t, kFrictionOffset)) + "," + numberCell(attributeAt(t, kWobbleOffset)) +
        "," + numberCell(attributeAt(t, kAnchorSlipOffset)) + "," +
        numberCell(attributeAt(t, kRelaxationOffset)) + "," +
        numberCell(attributeAt(t, kTensioningModeOffset)) + "," +
        numberCell(attributeAt(t, kForceOffset)) + "," + numberCell(attributeAt(t, kAreaOffset));
    const std::string head = std::to_string(t.number) + "," + field(gbkToUtf8(t.name)) + ",";
    if (t.points.empty()) csv += head + ",,,," + attributes + "\r\n";
    for (std::size_t i = 0; i < t.points.size(); ++i) {
      const TendonPoint& p = t.points[i];
      csv += head + std::to_string(i + 1) + "," + numberCell(p.x) + "," + numberCell(sourceY(p.y)) +
             "," + numberCell(p.z) + "," + attributes + "\r\n";
    }
    if (csv.size() > (1u << 16)) {
      out << csv;
      csv.clear();
    }
  }
  out << csv;
}
