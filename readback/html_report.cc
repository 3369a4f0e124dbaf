#include "readback/html_report.h"

#include <string>
#include <vector>

#include "platform/gbk_text.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"

namespace {

constexpr char kStyle[] = R"(
body { font-family: 'Noto Sans CJK SC', 'Microsoft YaHei', SimHei, sans-serif; margin: 24px;
       color: #222; max-width: 1000px; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 3px 6px; }
th { background: #f0f0f0; font-weight: normal; text-align: left; vertical-align: bottom; }
td.n { text-align: right; font-variant-numeric: tabular-nums; }
.summary td:first-child { color: #555; }
.verdict-0 { color: #1e7b34; font-weight: bold; } .verdict-1, .verdict-2 { color: #b03a2e; font-weight: bold; }
.verdict-3 { color: #b9770e; font-weight: bold; }
.finding { margin: 2px 0; font-size: 13px; } .where { color: #555; }
pre.line { margin: 0 0 6px 24px; color: #444; background: #f6f6f6; padding: 1px 6px; white-space: pre-wrap; }
.explain { color: #555; font-size: 12px; }
details { margin: 6px 0; } summary { cursor: pointer; }
svg text { font-family: inherit; font-size: 11px; fill: #222; }
svg .tick { fill: #666; font-size: 10px; } svg .axis { fill: #444; font-style: italic; }
svg .note { fill: #555; } svg .label { font-size: 10px; }
svg .plot { fill: #fcfcfc; stroke: #bbb; stroke-width: 0.5; }
svg .grid { stroke: #e4e4e4; stroke-width: 0.5; }
svg path { fill: none; stroke-width: 1.5; vector-effect: non-scaling-stroke; }
svg path.elevation { stroke: #c0392b; } svg path.plan { stroke: #2471a3; }
svg .point { fill: #333; fill-opacity: 0.35; }
@media print { details { display: block; } }
)";

constexpr std::uint64_t kUnfoldedFindings = 20;

std::string html(const std::string& utf8) { return xmlEscaped(utf8); }

std::string modeText(double mode, const Language& say) {
  if (mode == 1) return say.say("left end", "左端张拉");
  if (mode == 2) return say.say("right end", "右端张拉");
  if (mode == 3) return say.say("both ends", "两端张拉");
  return shortestText(mode);
}

void writeSummary(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                  const Language& say, std::string& out) {
  out += "<table class=\"summary\">\n";
  const auto row = [&](const std::string& label, const std::string& value) {
    out += "<tr><td>" + html(label) + "</td><td>" + value + "</td></tr>\n";
  };
  row(say.say("Project folder", "项目文件夹"), html(narrowTextToUtf8(folder)));
  row(say.say("Source file", "源文件"),
      audit.sourceName.empty() ? html(say.say("none (outputs checked against each other only)",
                                              "无（仅检查输出文件之间是否一致）"))
                               : html(audit.sourceName));
  row(say.say("Tendons", "钢束数"), std::to_string(audit.project.tendons.size()));
  row(say.say("Verdict", "结论"), "<span class=\"verdict-" + std::to_string(audit.status) + "\">" +
                                      html(audit.error.empty() ? auditVerdict(audit, say) : audit.error) +
                                      "</span>");
  row(say.say("Exit status", "退出状态"),
      std::to_string(audit.status) + " <span class=\"explain\">" +
          html(say.say("(0 agrees, 1 damaged or mismatch, 2 cannot be read, 3 source lines lost)",
                       "（0 一致，1 损坏或不符，2 无法读取，3 有源数据行丢失）")) +
          "</span>");
  row(say.say("Made", "生成时间"), html(madeAt));
  out += "</table>\n";
}

void writeFindings(const AuditResult& audit, const Language& say, std::string& out) {
  out += "<h2>" + html(say.say("Findings", "检查结果")) + "</h2>\n";
  if (audit.findings.total() == 0) {
    out += "<p>" + html(say.say("None.", "无。")) + "</p>\n";
    return;
  }
  for (int k = 0; k < kFindingKinds; ++k) {
    const FindingKind kind = static_cast<FindingKind>(k);
    const std::uint64_t count = audit.findings.count(kind);
    if (count == 0) continue;
    out += "<h3 class=\"kind-" + std::string(findingKindName(kind)) + "\">" + html(kindHeading(kind, say)) +
           ": " + std::to_string(count) + "</h3>\n";
    std::uint64_t shown = 0;
    for (const Finding& f : audit.findings.kept()) {
      if (f.kind != kind) continue;
      // Past a screenful the rest is folded, so that the drawings stay near.
      if (shown++ == kUnfoldedFindings) {
        out += "<details class=\"more\"><summary>" +
               html(say.say("{more} more", "另外 {more} 条",
                            {{"more", std::to_string(count - kUnfoldedFindings)}})) +
               "</summary>\n";
      }
      std::string where = f.file;
      if (f.line > 0) where += ":" + std::to_string(f.line);
      if (f.tendon > 0) {
        where += (where.empty() ? "" : " ") + say.say("tendon {n}", "钢束 {n}", {{"n", std::to_string(f.tendon)}});
      }
      out += "<div class=\"finding " + std::string(findingKindName(kind)) + "\"><span class=\"where\">" +
             html(where) + (where.empty() ? "" : ": ") + "</span>" + html(f.text) + "</div>\n";
      if (!f.lineText.empty()) out += "<pre class=\"line\">" + html(f.lineText) + "</pre>\n";
    }
    if (shown > kUnfoldedFindings) out += "</details>\n";
    if (count > shown) {
      out += "<p class=\"explain\">" +
             html(say.say("... and {more} more (see --json for counts)", "…… 另有 {more} 条",
                          {{"more", std::to_string(count - shown)}})) +
             "</p>\n";
    }
  }
}

void writeTable(const AuditResult& audit, const Language& say, std::string& out) {
  out += "<h2>" + html(say.say("Tendons", "钢束")) + "</h2>\n<table class=\"tendons\">\n<tr>";
  const std::vector<std::string> headers = {
      say.say("No.", "序号"),
      say.say("Name", "名称"),
      say.say("Points", "点数"),
      say.say("Strands nW", "钢绞线根数 nW"),
      say.say("Control stress SK (MPa)", "张拉控制应力 SK (MPa)"),
      say.say("Force (kN) = SK × 139 mm² × nW / 1000", "张拉力 (kN) = SK × 139 mm² × nW / 1000"),
      say.say("Area (m²) = nW × 139 mm²", "面积 (m²) = nW × 139 mm²"),
      say.say("Tensioning", "张拉方式"),
      say.say("Anchor slip DL (mm), as written; halved for both ends",
              "锚具回缩 DL (mm)，按写入值；两端张拉时减半"),
      say.say("Friction MU", "摩阻系数 MU"),
      say.say("Wobble K (1/m)", "偏差系数 K (1/m)"),
      say.say("SR/10: relaxation SR divided by 10", "SR/10：松弛率 SR 除以 10"),
      say.say("Script nS", "脚本 nS")};
  for (const std::string& h : headers) out += "<th>" + html(h) + "</th>";
  out += "</tr>\n";
  for (const InspectedTendon& t : audit.project.tendons) {
    // Rounded for reading; the exact value, as the file holds it, on hover.
    const auto n = [&](double v) {
      const std::string exact = shortestText(v);
      const std::string shown = readableText(v);
      return "<td class=\"n\"" + (shown == exact ? std::string() : " title=\"" + html(exact) + "\"") +
             ">" + html(shown) + "</td>";
    };
    out += "<tr><td class=\"n\">" + std::to_string(t.number) + "</td><td>" + html(gbkToUtf8(t.name)) +
           "</td>" + n(t.pointCount) + n(attributeAt(t, kStrandCountOffset)) +
           n(attributeAt(t, kControlStressOffset)) + n(attributeAt(t, kForceOffset)) +
           n(attributeAt(t, kAreaOffset)) + "<td>" +
           html(modeText(attributeAt(t, kTensioningModeOffset), say)) + "</td>" +
           n(attributeAt(t, kAnchorSlipOffset)) + n(attributeAt(t, kFrictionOffset)) +
           n(attributeAt(t, kWobbleOffset)) + n(attributeAt(t, kRelaxationOffset)) + "<td class=\"n\">" +
           html(t.hasScriptLine ? t.scriptStrands : "-") + "</td></tr>\n";
  }
  out += "</table>\n";
}

void writeDrawings(const AuditResult& audit, const Language& say, std::ostream& page, std::string& out) {
  const InspectedProject& project = audit.project;
  out += "<h2>" + html(say.say("Drawings", "图")) + "</h2>\n<p class=\"explain\">" +
         html(say.say("y is drawn as the source gives it (a sagging tendon sags); prestress.dat stores y × −1. "
                      "Units m. Hover a point for its values.",
                      "y 按源文件方向绘制（下垂的钢束向下）；prestress.dat 中存为 y × −1。单位 m。鼠标悬停在点上可看数值。")) +
         "</p>\n";
  std::vector<const InspectedTendon*> all;
  for (const InspectedTendon& t : project.tendons) all.push_back(&t);
  DrawingOptions overview;
  overview.sharedScaleOf = &project.tendons;
  out += "<h3>" + html(say.say("All tendons: elevation", "全部钢束：立面")) + "</h3>\n" +
         drawTendons(all, TendonView::kElevation, overview, say);
  out += "<h3>" + html(say.say("All tendons: plan", "全部钢束：平面")) + "</h3>\n" +
         drawTendons(all, TendonView::kPlan, overview, say);
  out += "<h3>" + html(say.say("Each tendon", "各钢束")) + "</h3>\n";
  DrawingOptions single = overview;
  single.pointTitles = true;
  single.names = true;
  for (const InspectedTendon* t : all) {
    out += "<details class=\"tendon\" data-tendon=\"" + std::to_string(t->number) + "\"" +
           (all.size() <= 10 ? " open" : "") + "><summary>" + std::to_string(t->number) + "  " +
           html(gbkToUtf8(t->name)) + " " +
           say.say("({count} points)", "（{count} 个点）", {{"count", std::to_string(t->points.size())}}) +
           "</summary>\n" + drawTendons({t}, TendonView::kElevation, single, say) +
           drawTendons({t}, TendonView::kPlan, single, say) + "</details>\n";
    // Written out tendon by tendon: the page of a large project is large.
    page << out;
    out.clear();
  }
}

}  // namespace

void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& say, std::ostream& page) {
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + say.say("en", "zh-CN") +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    html(say.say("Tendon conversion report: {folder}", "钢束转换报告：{folder}",
                                 {{"folder", narrowTextToUtf8(folder)}})) +
                    "</title>\n<style>" + kStyle + "</style>\n</head>\n<body>\n<h1>" +
                    html(say.say("Tendon conversion report", "钢束转换报告")) + "</h1>\n";
  writeSummary(audit, folder, madeAt, say, out);
  writeFindings(audit, say, out);
  writeTable(audit, say, out);
  writeDrawings(audit, say, page, out);
  out += "</body>\n</html>\n";
  page << out;
}
