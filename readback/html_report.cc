#include "readback/html_report.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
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
.tendons a { color: #1a5276; }
.summary td:first-child { color: #555; }
.verdict-0 { color: #1e7b34; font-weight: bold; } .verdict-1, .verdict-2 { color: #b03a2e; font-weight: bold; }
.verdict-3 { color: #b9770e; font-weight: bold; }
.finding { margin: 2px 0; font-size: 13px; } .where { color: #555; }
pre.line { margin: 0 0 6px 24px; color: #444; background: #f6f6f6; padding: 1px 6px; white-space: pre-wrap; }
.explain { color: #555; font-size: 12px; }
details { margin: 6px 0; } summary { cursor: pointer; }
svg.view { display: block; max-width: 100%; height: auto; }
svg text { font-family: inherit; font-size: 11px; fill: #222; }
svg .tick { fill: #666; font-size: 10px; } svg .axis { fill: #444; font-style: italic; }
svg .note { fill: #555; }
svg .plot { fill: #fcfcfc; stroke: #bbb; stroke-width: 0.5; }
svg .grid { stroke: #e4e4e4; stroke-width: 0.5; }
svg .label { font-size: 10px; paint-order: stroke; stroke: #fff; stroke-width: 2.5px; stroke-opacity: 0.8; }
svg path { fill: none; stroke-width: 1.5; }
svg.many path { stroke-width: 0.5; stroke-opacity: 0.45; }
svg path.elevation { stroke: #c0392b; } svg path.plan { stroke: #2471a3; }
svg .point { fill: #333; fill-opacity: 0.35; }
.tendons { table-layout: fixed; width: 100%; }
.tendons td { overflow-wrap: anywhere; }
.part { content-visibility: auto; contain-intrinsic-size: auto 2500px; }
.part > table { margin-top: -1px; } .part.overview { contain-intrinsic-size: auto 900px; }
@page { size: landscape; margin: 12mm; }
@media print {
  body { margin: 0; max-width: none; }
  .tendons a { color: inherit; text-decoration: none; }
  tr, .finding, pre.line, svg.view { break-inside: avoid; }
  details.tendon { break-before: page; }
  summary { list-style: none; font-weight: bold; } summary::-webkit-details-marker { display: none; }
  .part { content-visibility: visible; }
}
/* Where the browser knows no ::details-content, the script unfolds for printing. */
@media print { details::details-content { content-visibility: visible; display: block; } }
)";

// Opens the folded section that holds a link's target (the table's
// numbers lead to each tendon's drawings), and every folded section while
// the page prints. The page reads the same without it.
constexpr char kScript[] = R"(
(function () {
  function openAround(id) {
    var target = document.getElementById(id);
    for (var e = target; e; e = e.parentElement) if (e.tagName === 'DETAILS') e.open = true;
    return target;
  }
  document.addEventListener('click', function (event) {
    var link = event.target.closest && event.target.closest('a[href^="#"]');
    if (link) openAround(decodeURIComponent(link.getAttribute('href').slice(1)));
  });
  var shown = location.hash && openAround(decodeURIComponent(location.hash.slice(1)));
  if (shown) shown.scrollIntoView();
  var folded = [];
  addEventListener('beforeprint', function () {
    folded = [].slice.call(document.querySelectorAll('details:not([open])'));
    folded.forEach(function (d) { d.open = true; });
  });
  addEventListener('afterprint', function () {
    folded.forEach(function (d) { d.open = false; });
    folded = [];
  });
})();
)";

// The points whose exact values the single-tendon drawings carry on hover
// (about 130 bytes each); a project with more carries them in the CSV
// only, so that its page stays small enough to open and to send.
constexpr std::size_t kMostHoverPoints = 25000;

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

// The link from a tendon's row to its drawings.
std::string drawingsId(int tendon) { return "tendon-" + std::to_string(tendon); }

// A browser lays out a long table whole before it shows any of it (999 rows
// took most of a second), but skips a part of the page that is off the
// screen: the table's rows go in parts of their own, each a table under the
// header's columns, and so do the tendons' drawings.
constexpr std::size_t kTendonsPerPart = 100;
// The columns' shares of the table's width, the same for the header and
// every part.
constexpr double kColumnShares[] = {3.5, 10, 4, 5, 6, 6.5, 6, 6, 7.5, 5.5, 5.5, 6, 4};

std::string columns() {
  double sum = 0;
  for (double share : kColumnShares) sum += share;
  std::string out = "<colgroup>";
  for (double share : kColumnShares) {
    char width[16];
    std::snprintf(width, sizeof width, "%.2f%%", 100 * share / sum);
    out += "<col style=\"width: " + std::string(width) + "\">";
  }
  return out + "</colgroup>\n";
}

std::string tableRow(const InspectedTendon& t, const Language& say) {
  // Rounded for reading; the exact value, as the file holds it, on hover.
  const auto n = [&](double v) {
    const std::string exact = shortestText(v);
    const std::string shown = readableText(v);
    return "<td class=\"n\"" + (shown == exact ? std::string() : " title=\"" + html(exact) + "\"") +
           ">" + html(shown) + "</td>";
  };
  return "<tr><td class=\"n\"><a href=\"#" + drawingsId(t.number) + "\">" +
         std::to_string(t.number) + "</a></td><td>" + html(gbkToUtf8(t.name)) + "</td>" +
         n(t.pointCount) + n(attributeAt(t, kStrandCountOffset)) +
         n(attributeAt(t, kControlStressOffset)) + n(attributeAt(t, kForceOffset)) +
         n(attributeAt(t, kAreaOffset)) + "<td>" +
         html(modeText(attributeAt(t, kTensioningModeOffset), say)) + "</td>" +
         n(attributeAt(t, kAnchorSlipOffset)) + n(attributeAt(t, kFrictionOffset)) +
         n(attributeAt(t, kWobbleOffset)) + n(attributeAt(t, kRelaxationOffset)) +
         "<td class=\"n\">" + html(t.hasScriptLine ? cutText(t.scriptStrands, kWidestCellBytes) : "-") +
         "</td></tr>\n";
}

void writeTable(const AuditResult& audit, const Language& say, std::string& out) {
  const std::string widths = columns();
  out += "<h2>" + html(say.say("Tendons", "钢束")) + "</h2>\n<p class=\"explain\">" +
         html(say.say("A tendon's number leads to its drawings.", "点击序号可查看该钢束的图。")) +
         "</p>\n<table class=\"tendons\">\n" + widths + "<thead><tr>";
  const std::string headers[] = {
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
  static_assert(sizeof headers / sizeof headers[0] == std::size(kColumnShares), "a share each");
  for (const std::string& h : headers) out += "<th>" + html(h) + "</th>";
  out += "</tr></thead>\n</table>\n";
  const std::vector<InspectedTendon>& tendons = audit.project.tendons;
  for (std::size_t first = 0; first < tendons.size(); first += kTendonsPerPart) {
    out += "<div class=\"part rows\"><table class=\"tendons\">\n" + widths + "<tbody>\n";
    const std::size_t last = std::min(tendons.size(), first + kTendonsPerPart);
    for (std::size_t i = first; i < last; ++i) out += tableRow(tendons[i], say);
    out += "</tbody>\n</table></div>\n";
  }
}

// `text` as a data: URL, for an image the page's style holds.
std::string dataUrl(const std::string& mediaType, const std::string& text) {
  std::string out = "data:" + mediaType + ",";
  for (unsigned char c : text) {
    if (std::isalnum(c) || std::strchr("-_.~=:;,/!*()'", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// Every single view of a kind has the same frame: the page's style holds
// it once as the views' background, so that a thousand views cost no
// thousand copies of its grid and ticks (which a browser builds even for a
// folded view). Printed too, as any drawing is.
std::string singleViewStyle(const ViewScale& elevation, const ViewScale& plan,
                            const Language& say) {
  std::string out;
  const auto frame = [&](const char* view, const ViewScale& s, TendonView kind) {
    out += std::string(".drawings .") + view + "-view { background: url(\"" +
           dataUrl("image/svg+xml", frameImage(s, kind, say)) +
           "\") 0 0 / 100% 100% no-repeat; print-color-adjust: exact; "
           "-webkit-print-color-adjust: exact; }\n";
  };
  frame("elevation", elevation, TendonView::kElevation);
  frame("plan", plan, TendonView::kPlan);
  return out;
}

void writeDrawings(const AuditResult& audit, const ViewScale& elevation, const ViewScale& plan,
                   const Language& say, std::ostream& page, std::string& out) {
  const InspectedProject& project = audit.project;
  std::size_t points = 0;
  for (const InspectedTendon& t : project.tendons) points += t.points.size();
  const bool hover = points <= kMostHoverPoints;
  out +=
      "<h2>" + html(say.say("Drawings", "图")) + "</h2>\n<p class=\"explain\">" +
      html(say.say(
          "y is drawn as the source gives it (a sagging tendon sags); prestress.dat stores y × −1. "
          "Units m. Lines are drawn to the drawing's resolution; exact values are in the table and "
          "the CSV (--csv).",
          "y 按源文件方向绘制（下垂的钢束向下）；prestress.dat 中存为 y × −1。单位 m。"
          "线条按图的分辨率绘制；精确数值见表格和 CSV（--csv）。")) +
      " " +
      html(hover ? say.say("Hover a point of a tendon's elevation for its exact values.",
                           "鼠标悬停在单根钢束立面图的点上可看精确数值。")
                 : say.say(
                       "The {points} points are too many for the page to carry each one's values: "
                       "they are in the CSV.",
                       "共 {points} 个点，页面无法逐点附带数值：见 CSV。",
                       {{"points", std::to_string(points)}})) +
      "</p>\n";
  std::vector<const InspectedTendon*> all;
  for (const InspectedTendon& t : project.tendons) all.push_back(&t);
  DrawingOptions overview;
  overview.labelsWhereRoom = true;
  overview.mostLineVertices = lineVertexShare(all.size());
  out += "<div class=\"part overview\">\n<h3>" +
         html(say.say("All tendons: elevation", "全部钢束：立面")) + "</h3>\n" +
         drawTendons(all, TendonView::kElevation, elevation, overview, say) + "<h3>" +
         html(say.say("All tendons: plan", "全部钢束：平面")) + "</h3>\n" +
         drawTendons(all, TendonView::kPlan, plan, overview, say);
  if (all.size() > 1) {
    out += "<p class=\"explain\">" +
           html(say.say(
               "Numbers stand where there is room; hover a line for its tendon, or follow a "
               "number in the table to the tendon's own drawings.",
               "编号仅标在有空位处；鼠标悬停在线上可看钢束，或点击表格中的序号查看该钢束的图。")) +
           "</p>\n";
  }
  out += "</div>\n<h3>" + html(say.say("Each tendon", "各钢束")) + "</h3>\n";
  DrawingOptions single;
  single.pointTitles = hover;
  single.names = true;
  single.frame = false;
  single.mostLineVertices = overview.mostLineVertices;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const InspectedTendon* t = all[i];
    if (i % kTendonsPerPart == 0) out += "<div class=\"part views\">\n";
    out += "<details class=\"tendon\" data-tendon=\"" + std::to_string(t->number) + "\"" +
           (all.size() <= 10 ? " open" : "") + "><summary>" + std::to_string(t->number) + "  " +
           html(gbkToUtf8(t->name)) + " " +
           say.say("({count} points)", "（{count} 个点）",
                   {{"count", std::to_string(t->points.size())}}) +
           "</summary>\n<div class=\"drawings\" id=\"" + drawingsId(t->number) + "\">\n" +
           drawTendons({t}, TendonView::kElevation, elevation, single, say) +
           drawTendons({t}, TendonView::kPlan, plan, single, say) + "</div>\n</details>\n";
    if (i % kTendonsPerPart == kTendonsPerPart - 1 || i + 1 == all.size()) out += "</div>\n";
    // Written out tendon by tendon: the page of a large project is large.
    page << out;
    out.clear();
  }
}

}  // namespace

void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& say, std::ostream& page) {
  // One scale for all views of a kind, so that they compare at a glance.
  const ViewScale elevation = viewScaleOf(audit.project.tendons, TendonView::kElevation);
  const ViewScale plan = viewScaleOf(audit.project.tendons, TendonView::kPlan);
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + say.say("en", "zh-CN") +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    html(say.say("Tendon conversion report: {folder}", "钢束转换报告：{folder}",
                                 {{"folder", narrowTextToUtf8(folder)}})) +
                    "</title>\n<style>" + kStyle + singleViewStyle(elevation, plan, say) +
                    "</style>\n</head>\n<body>\n<h1>" +
                    html(say.say("Tendon conversion report", "钢束转换报告")) + "</h1>\n";
  writeSummary(audit, folder, madeAt, say, out);
  writeFindings(audit, say, out);
  writeTable(audit, say, out);
  writeDrawings(audit, elevation, plan, say, page, out);
  out += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  page << out;
}
