#include "readback/tendon_report.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "readback/console_width.h"
#include "readback/tendon_figures.h"

namespace {

// Findings of one kind shown on the console before "… and N more".
constexpr std::size_t kScreenful = 20;

struct Cell {
  std::string text;   // UTF-8
  std::size_t width;  // console columns it takes
};

Cell textCell(const std::string& utf8) { return {utf8, consoleColumns(utf8)}; }
// A cell whose text comes from a file: escaped before it is measured, so
// that its columns are those it takes on the console.
Cell dataCell(const std::string& utf8) { return textCell(visibleControlBytesInLine(utf8)); }
Cell numberCell(double value) { return textCell(readableText(value)); }

void printTendonTable(const InspectedProject& project, const Language& say, std::ostream& out) {
  const std::vector<std::string> headers = {say.say("No", "序号"),
                                            say.say("Name", "名称"),
                                            say.say("Points", "点数"),
                                            say.say("Force", "张拉力"),
                                            say.say("Area", "面积"),
                                            say.say("Mode", "张拉方式"),
                                            "DL",
                                            "SK",
                                            "MU",
                                            "K",
                                            "SR/10",
                                            "nW",
                                            "nS"};
  const std::size_t columns = headers.size();
  std::vector<std::vector<Cell>> rows;
  std::vector<Cell> header;
  for (const std::string& h : headers) header.push_back(textCell(h));
  rows.push_back(header);
  for (const InspectedTendon& t : project.tendons) {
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

std::string kindHeading(FindingKind kind, const Language& say) {
  switch (kind) {
    case FindingKind::kDamaged:
      return say.say("damaged (the files disagree with each other or with the layout)",
                     "损坏（文件之间或与格式不一致）");
    case FindingKind::kMismatch:
      return say.say("mismatch (the files do not hold what a conversion of the source writes)",
                     "不符（文件内容与按源文件转换的结果不同）");
    case FindingKind::kLost:
      return say.say("lost (source lines whose value does not reach the outputs)",
                     "丢失（其值未写入输出文件的源数据行）");
    case FindingKind::kNotice:
      break;
  }
  return say.say("notice", "提示");
}

std::string findingPlace(const Finding& f, const Language& say) {
  std::string where = visibleControlBytesInLine(f.file);
  if (say.id == LanguageId::kChinese) {
    // As the converter names a line: "model.dbs 第 5 行（钢束 1）："
    if (f.line > 0) where += (where.empty() ? "第 " : " 第 ") + std::to_string(f.line) + " 行";
    if (f.tendon > 0) {
      where += (where.empty() ? "钢束 " : "（钢束 ") + std::to_string(f.tendon) +
               (where.empty() ? "" : "）");
    }
    return where.empty() ? std::string() : where + "：";
  }
  if (f.line > 0) where += ":" + std::to_string(f.line);
  if (f.tendon > 0) {
    if (!where.empty()) where += " ";
    where += "tendon " + std::to_string(f.tendon);
  }
  return where.empty() ? std::string() : where + ": ";
}

std::string auditVerdict(const AuditResult& audit, const Language& say) {
  const Findings& f = audit.findings;
  const MessagePlaces places = {{"tendons", std::to_string(audit.project.tendons.size())},
                                {"source", audit.sourceName},
                                {"lost", std::to_string(f.count(FindingKind::kLost))},
                                {"damaged", std::to_string(f.count(FindingKind::kDamaged))},
                                {"mismatch", std::to_string(f.count(FindingKind::kMismatch))},
                                {"notices", std::to_string(f.count(FindingKind::kNotice))}};
  std::string text;
  if (audit.preview && audit.project.tendons.empty()) {
    // No output was read: nothing can disagree, there is nothing to convert.
    return say.say(
        "no tendon: a conversion of {source} would write nothing (preview, no output read)",
        "没有钢束：转换 {source} 时不会写入任何文件（预览，未读取输出文件）", places);
  }
  if (audit.preview && audit.status != kAuditDisagrees) {
    text =
        audit.status == kAuditAgrees
            ? say.say("{tendons} tendons: a conversion of {source} would carry every line",
                      "{tendons} 根钢束：转换 {source} 时不会丢失源数据行", places)
            : say.say("{tendons} tendons: a conversion of {source} would lose {lost} source lines",
                      "{tendons} 根钢束：转换 {source} 时将有 {lost} 行源数据丢失", places);
    // One bracket in Chinese: "（预览，未读取输出文件；6 条提示）".
    const bool notices = f.count(FindingKind::kNotice) > 0;
    text += say.say(" (preview, no output read)", "（预览，未读取输出文件");
    if (notices) text += say.say(" ({notices} notices)", "；{notices} 条提示", places);
    return text + say.say("", "）");
  }
  switch (audit.status) {
    case kAuditAgrees:
      text = audit.sourceName.empty()
                 ? say.say("{tendons} tendons, the four files agree",
                           "{tendons} 根钢束，四个文件一致", places)
                 : say.say("{tendons} tendons, the outputs are the faithful conversion of {source}",
                           "{tendons} 根钢束，输出文件与 {source} 的转换结果完全一致", places);
      break;
    case kAuditLostLines:
      text = say.say(
          "{tendons} tendons, the outputs are the faithful conversion of {source}, but {lost} "
          "source "
          "lines are lost",
          "{tendons} 根钢束，输出文件与 {source} 的转换结果一致，但有 {lost} 行源数据丢失", places);
      break;
    default:
      text = say.say("the outputs do not agree: {damaged} damaged, {mismatch} mismatch",
                     "输出文件不一致：损坏 {damaged} 处，不符 {mismatch} 处", places);
      break;
  }
  if (f.count(FindingKind::kNotice) > 0)
    text += say.say(" ({notices} notices)", "（{notices} 条提示）", places);
  return text;
}

void printAuditReport(const AuditResult& audit, const Language& say, std::ostream& out) {
  printTendonTable(audit.project, say, out);
  for (int k = 0; k < kFindingKinds; ++k) {
    const FindingKind kind = static_cast<FindingKind>(k);
    const std::uint64_t count = audit.findings.count(kind);
    if (count == 0) continue;
    out << '\n' << kindHeading(kind, say) << say.say(": ", "：") << count << '\n';
    std::size_t shown = 0;
    for (const Finding& f : audit.findings.kept()) {
      if (f.kind != kind) continue;
      if (shown++ == kScreenful) break;
      // Each is one line, whatever bytes of a file it quotes.
      out << "  " << findingPlace(f, say) << visibleControlBytesInLine(f.text) << '\n';
      if (!f.lineText.empty()) out << "      | " << visibleControlBytesInLine(f.lineText) << '\n';
    }
    if (count > kScreenful) {
      out << "  "
          << say.say("... and {more} more", "…… 另有 {more} 条",
                     {{"more", std::to_string(count - kScreenful)}})
          << '\n';
    }
  }
  out << '\n' << visibleControlBytesInLine(auditVerdict(audit, say)) << '\n';
}
