#include "readback/tendon_report.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "platform/gbk_text.h"

std::string shortestText(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

namespace {

struct Cell {
  std::string text;   // as printed
  std::size_t width;  // console columns it takes
};

// A GBK double-byte character takes two console columns, as many as its
// bytes, so the GBK byte count is the display width.
Cell nameCell(const std::string& gbk) { return {gbkForConsole(gbk), gbk.size()}; }
Cell numberCell(double value) {
  const std::string text = shortestText(value);
  return {text, text.size()};
}
Cell textCell(const std::string& text) { return {text, text.size()}; }

}  // namespace

void printTendonTable(const InspectedProject& project, std::ostream& out) {
  const char* const headers[] = {"No", "Name", "Points", "Force", "Area", "Mode", "DL",
                                 "SK",  "MU",   "K",      "SR/10", "nW",  "nS"};
  constexpr std::size_t kColumns = std::size(headers);
  std::vector<std::vector<Cell>> rows;
  std::vector<Cell> header;
  for (const char* h : headers) header.push_back(textCell(h));
  rows.push_back(header);
  for (const InspectedTendon& t : project.tendons) {
    rows.push_back({textCell(std::to_string(t.number)), nameCell(t.name), numberCell(t.pointCount),
                    numberCell(t.force), numberCell(t.area), numberCell(t.tensioningMode),
                    numberCell(t.slipSlot), numberCell(t.SK), numberCell(t.MU), numberCell(t.K),
                    numberCell(t.relaxationSlot), numberCell(t.strands),
                    textCell(t.hasScriptLine ? t.scriptStrands : "-")});
  }
  std::vector<std::size_t> widths(kColumns, 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < kColumns; ++c) widths[c] = std::max(widths[c], row[c].width);
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < kColumns; ++c) {
      const std::string pad(widths[c] - row[c].width, ' ');
      if (c > 0) line += "  ";
      // Names read left-aligned, numbers right-aligned.
      line += c == 1 ? row[c].text + pad : pad + row[c].text;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}
