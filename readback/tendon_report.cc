/*
 * Prints an audit as console text: first a table of the tendons, then the findings grouped by
 * kind, then the verdict. The table is built in full before its first line goes out, because a
 * column's width depends on the widest cell in it. Findings are read from one mixed list, once for
 * each kind that has a count. Wording comes from the language passed in, and results go only to
 * the given stream.
 */
#include "readback/tendon_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "readback/console_width.h"
#include "readback/program_texts.h"
#include "readback/report_texts.h"
#include "readback/tendon_figures.h"

namespace {

// Findings of one kind shown on the console before "… and N more".
constexpr std::size_t kScreenful = 20;

struct Cell {
  std::string text;   // UTF-8
  // Kept apart from the byte length, which would misalign the table: a Chinese character is three
  // bytes in UTF-8 but normally two columns wide.
  std::size_t width;  // console columns it takes
};

Cell textCell(const std::string& utf8) { return {utf8, consoleColumns(utf8)}; }
// A cell whose text comes from a file: escaped before it is measured, so
// that its columns are those it takes on the console.
Cell dataCell(const std::string& utf8) { return textCell(visibleControlBytesInLine(utf8)); }
Cell numberCell(double value) { return textCell(readableText(value)); }

void printTendonTable(const InspectedProject& project, const Language& say, std::ostream& out) {
  const std::vector<std::string> headers = tendonTableHeadings(say);
  const std::size_t columns = headers.size();
  std::vector<std::vector<Cell>> rows;
  std::vector<Cell> header;
  for (const std::string& h : headers) header.push_back(textCell(h));
  rows.push_back(header);
  for (const InspectedTendon& t : project.tendons) {
    // Cells stand in the order of the headings, and there must be at least as many as headings,
    // since the loops below index every row by the heading count.
    rows.push_back(
        {textCell(std::to_string(t.number)), dataCell(gbkToUtf8(t.name)), numberCell(t.pointCount),
         numberCell(attributeAt(t, kForceOffset)), numberCell(attributeAt(t, kAreaOffset)),
         numberCell(attributeAt(t, kTensioningModeOffset)),
         numberCell(attributeAt(t, kAnchorSlipOffset)),
         numberCell(attributeAt(t, kControlStressOffset)),
         numberCell(attributeAt(t, kFrictionOffset)), numberCell(attributeAt(t, kWobbleOffset)),
         numberCell(attributeAt(t, kRelaxationOffset)),
         numberCell(attributeAt(t, kStrandCountOffset)),
         dataCell(t.hasScriptLine ? cutText(t.scriptStrands, kWidestCellBytes) : "-")});
  }
  std::vector<std::size_t> widths(columns, 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < columns; ++c) widths[c] = std::max(widths[c], row[c].width);
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < columns; ++c) {
      // Cannot wrap below zero, as the width is the maximum over all rows, headings included: a
      // 2-column cell in a 6-column field gets 4 spaces.
      const std::string pad(widths[c] - row[c].width, ' ');
      if (c > 0) line += "  ";
      // Names read left-aligned, numbers right-aligned.
      line += c == 1 ? row[c].text + pad : pad + row[c].text;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

}  // namespace

void printAuditReport(const AuditResult& audit, const Language& say, std::ostream& out) {
  printTendonTable(audit.project, say, out);
  for (int k = 0; k < kFindingKinds; ++k) {
    // Relies on the kinds being numbered from 0 without gaps.
    const FindingKind kind = static_cast<FindingKind>(k);
    const std::uint64_t count = audit.findings.count(kind);
    if (count == 0) continue;
    out << '\n' << findingCountHeading(kindHeading(kind, say), count, say) << '\n';
    std::size_t shown = 0;
    for (const Finding& f : audit.findings.kept()) {
      if (f.kind != kind) continue;
      // Stops at the twenty-first match: of 25 kept findings, 20 are printed and the line below
      // the loop reports 5 more.
      if (shown++ == kScreenful) break;
      // Each is one line, whatever bytes of a file it quotes.
      out << "  " << findingPlace(f, say) << visibleControlBytesInLine(f.text) << '\n';
      if (!f.lineText.empty()) out << "      | " << visibleControlBytesInLine(f.lineText) << '\n';
    }
    if (count > kScreenful) {
      out << "  " << moreFindingsText(say, count - kScreenful) << '\n';
    }
  }
  out << '\n' << visibleControlBytesInLine(auditVerdict(audit, say)) << '\n';
}
