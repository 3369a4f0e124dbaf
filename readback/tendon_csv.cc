#include "readback/tendon_csv.h"

#include <cmath>
#include <string>
#include <vector>

#include "format/tendon_block_coding.h"
#include "platform/ascii_text.h"
#include "platform/gbk_text.h"
#include "readback/report_texts.h"
#include "readback/tendon_figures.h"
#include "readback/text_escapes.h"

namespace {

// A number as the shortest text that reads back as it. A spreadsheet reads
// no infinity or NaN as a number and runs "-inf" as a formula: those are text.
std::string numberCell(double value) {
  return std::isfinite(value) ? shortestText(value) : csvField(shortestText(value));
}

// The nS field of a script line: a number when it is one (as the converter
// writes it), text otherwise.
std::string strandsCell(const std::string& strands) {
  if (strands.empty()) return strands;
  std::size_t at = strands.size() > 1 && strands[0] == '-' ? 1 : 0;
  // 01 and -0 are no decimal the converter writes, and no number would keep them.
  bool digits = at < strands.size() && (strands[at] != '0' || strands.size() == 1);
  for (; at < strands.size(); ++at) digits = digits && isDigitByte(strands[at]);
  return digits ? strands : csvTextCell(strands);
}

// The figures, empty where there is none.
std::string figureCells(const TendonFigures& f) {
  std::string out;
  for (double value : figureColumns(f))
    out += "," + (std::isfinite(value) ? shortestText(value) : std::string());
  return out.substr(1);
}

std::string header(const Language& say) {
  std::string out;
  for (const std::string& cell : csvHeaders(say)) out += (out.empty() ? "" : ",") + csvQuoted(cell);
  for (const std::string& cell : figureHeaders(say)) out += "," + csvQuoted(cell);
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
        numberCell(attributeAt(t, kFrictionOffset)) + "," +
        numberCell(attributeAt(t, kWobbleOffset)) + "," +
        numberCell(attributeAt(t, kAnchorSlipOffset)) + "," +
        numberCell(attributeAt(t, kRelaxationOffset)) + "," +
        numberCell(attributeAt(t, kTensioningModeOffset)) + "," +
        csvQuoted(tensioningModeWords(attributeAt(t, kTensioningModeOffset), say)) + "," +
        numberCell(attributeAt(t, kForceOffset)) + "," + numberCell(attributeAt(t, kAreaOffset)) +
        "," + figureCells(tendonFigures(t));
    const std::string head = std::to_string(t.number) + "," + csvTextCell(gbkToUtf8(t.name)) + ",";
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
