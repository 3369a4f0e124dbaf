#include "readback/tendon_csv.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "format/tendon_block_coding.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "readback/tendon_figures.h"

namespace {

// A cell as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line end, with quotes doubled.
std::string quoted(const std::string& cell) {
  if (cell.find_first_of(",\"\r\n") == std::string::npos) return cell;
  std::string out = "\"";
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// A text field, its control characters escaped as the console shows them
// (an ESC from a name must not reach a terminal that shows the file). A
// spreadsheet runs a cell that begins with = + - @ (or a tab or CR before
// them) as a formula, quoted or not: such a text gets a leading ' so that it
// stays text. Finite numbers are never fields.
std::string field(const std::string& text) {
  std::string cell = visibleControlBytesInLine(text);
  if (!cell.empty() && std::string_view("=+-@\t\r").find(cell[0]) != std::string_view::npos) {
    cell.insert(0, 1, '\'');
  }
  return quoted(cell);
}

// The longest text a spreadsheet's formula holds as a constant.
constexpr std::size_t kLongestTextConstant = 250;

// A text that must stay the text it is (a name such as 1-1, 01, 1E3 or
// 3/4, which a spreadsheet reads as a date or a number): the constant
// formula ="…", which a spreadsheet shows as exactly that text, and which
// runs nothing whatever the text holds; its control characters escaped as
// in any field.
std::string textCell(const std::string& text) {
  if (text.size() > kLongestTextConstant) return field(text);
  std::string formula = "=\"";
  for (char c : visibleControlBytesInLine(text)) {
    if (c == '"') formula += '"';
    formula += c;
  }
  return quoted(formula + "\"");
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
  if (strands.empty()) return strands;
  std::size_t at = strands.size() > 1 && strands[0] == '-' ? 1 : 0;
  // 01 and -0 are no decimal the converter writes, and no number would keep them.
  bool digits = at < strands.size() && (strands[at] != '0' || strands.size() == 1);
  for (; at < strands.size(); ++at) digits = digits && strands[at] >= '0' && strands[at] <= '9';
  return digits ? strands : textCell(strands);
}

// The figures as cells; empty where there is none.
std::string figureCells(const TendonFigures& f) {
  std::string out;
  for (double value : figureColumns(f)) out += "," + (std::isfinite(value) ? shortestText(value) : std::string());
  return out.substr(1);
}

std::string header(const Language& say) {
  const std::vector<std::string> cells = {
      say.say("tendon", "钢束"),
      say.say("name", "名称"),
      say.say("point", "点"),
      "x (m)",
      say.say("y (m, as the source gives it)", "y（m，按源文件方向）"),
      "z (m)",
      say.say("strands nW", "钢绞线根数 nW"),
      say.say("script nS", "脚本 nS"),
      say.say("control stress SK (MPa)", "张拉控制应力 SK（MPa）"),
      say.say("friction MU", "摩擦系数 MU"),
      say.say("wobble K (1/m)", "管道偏差系数 K（1/m）"),
      say.say("anchor slip DL (mm), as written: halved for both ends",
              "锚具回缩量 DL（mm）：写入值，两端张拉时减半"),
      say.say("relaxation SR/10", "松弛率 SR/10"),
      say.say("tensioning mode (1 left, 2 right, 3 both ends)", "张拉方式代码（1 左端，2 右端，3 两端）"),
      say.say("tensioning", "张拉方式"),
      say.say("force P (kN)", "张拉力 P（kN）"),
      say.say("area Ap (m²)", "面积 Ap（m²）")};
  std::string out;
  for (const std::string& cell : cells) out += (out.empty() ? "" : ",") + quoted(cell);
  for (const std::string& cell : figureHeaders(say)) out += "," + quoted(cell);
  return out + "\r\n";
}

}  // namespace

void writeTendonCsv(const InspectedProject& project, const Language& say, std::ostream& out) {
  std::string csv = "\xEF\xBB\xBF";
  csv += header(say);
  for (const InspectedTendon& t : project.tendons) {
    const std::string attributes =
        numberCell(attributeAt(t, kStrandCountOffset)) + "," + strandsCell(t.scriptStrands) + "," +
        numberCell(attributeAt(t, kControlStressOffset)) + "," +
        numberCell(attributeAt(t, kFrictionOffset)) + "," + numberCell(attributeAt(t, kWobbleOffset)) +
        "," + numberCell(attributeAt(t, kAnchorSlipOffset)) + "," +
        numberCell(attributeAt(t, kRelaxationOffset)) + "," +
        numberCell(attributeAt(t, kTensioningModeOffset)) + "," +
        quoted(tensioningModeWords(attributeAt(t, kTensioningModeOffset), say)) + "," +
        numberCell(attributeAt(t, kForceOffset)) + "," + numberCell(attributeAt(t, kAreaOffset)) + "," +
        figureCells(tendonFigures(t));
    const std::string head = std::to_string(t.number) + "," + textCell(gbkToUtf8(t.name)) + ",";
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
