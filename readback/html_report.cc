/*
 * Writes an inspection's result as one HTML page that carries its own style, script and drawings.
 * writeHtmlReport first works out what several sections share, the two view scales and each
 * tendon's figures, then runs the section writers in page order. They append to one string, `out`,
 * which writeDrawings sends to the stream and empties after each tendon, so text must be appended
 * in the order it is to appear. Figures and tendons are paired by index and must keep the same
 * order. Ids of the form tendon-N join the table's rows, the overview's lines and the sections.
 */
#include "readback/html_report.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "readback/report_texts.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_figures.h"
#include "readback/tendon_report.h"
#include "readback/text_escapes.h"

namespace {

// Goes into the style element as it stands. The class names must agree with the markup built
// below: verdict-0 to verdict-3 are made from audit.status, so a status beyond 3 would show
// without a colour until a rule is added. The contain-intrinsic-size values stand in for the
// height of parts the browser has not laid out yet.
constexpr char kStyle[] = R"(
body { font-family: 'Noto Sans CJK SC', 'Microsoft YaHei', SimHei, sans-serif; margin: 24px;
       color: #222; max-width: 1400px; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; border-bottom: 1px solid #ccc; }
h1 .project { display: block; font-size: 17px; font-weight: normal; margin-top: 4px; }
table { border-collapse: collapse; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 3px 6px; }
th { background: #f0f0f0; font-weight: normal; text-align: left; vertical-align: bottom; }
td.n { text-align: right; font-variant-numeric: tabular-nums; white-space: nowrap; }
.tendons a { color: #1a5276; }
.summary td:first-child { color: #555; }
.signoff { margin-top: 18px; } .signoff td { border: none; padding: 10px 8px 2px 0; }
.signoff .line { display: inline-block; width: 150px; border-bottom: 1px solid #444; }
.verdict-0 { color: #1e7b34; font-weight: bold; } .verdict-1, .verdict-2 { color: #b03a2e; font-weight: bold; }
.verdict-3 { color: #b9770e; font-weight: bold; }
.finding { margin: 2px 0; font-size: 13px; } .where { color: #555; }
pre.line { margin: 0 0 6px 24px; color: #444; background: #f6f6f6; padding: 1px 6px; white-space: pre-wrap; }
.explain { color: #555; font-size: 12px; }
nav.contents { font-size: 13px; margin: 12px 0; } nav.contents a { margin-right: 16px; color: #1a5276; }
details { margin: 6px 0; } summary { cursor: pointer; }
details.tendon { scroll-margin-top: 8px; }
details.tendon > summary { font-weight: bold; font-size: 15px; margin: 10px 0 4px; }
table.facts { margin: 4px 0; font-size: 12px; }
table.points { font-size: 12px; } table.points td { padding: 1px 8px; }
svg.view { display: block; width: 100%; height: auto; }
svg text { font-family: inherit; font-size: 11px; fill: #222; }
svg .tick { fill: #666; font-size: 10px; } svg .axis { fill: #444; font-style: italic; }
svg .note { fill: #555; }
svg .plot { fill: #fcfcfc; stroke: #bbb; stroke-width: 0.5; }
svg .grid { stroke: #e4e4e4; stroke-width: 0.5; }
svg .label { font-size: 10px; paint-order: stroke; stroke: #fff; stroke-width: 2.5px; stroke-opacity: 0.8; }
svg path { fill: none; stroke-width: 1.5; }
svg.many path { stroke-width: 0.5; stroke-opacity: 0.45; }
svg path.elevation { stroke: #c0392b; } svg path.plan { stroke: #2471a3; }
.overview svg path:hover { stroke-width: 3; stroke-opacity: 1; stroke: #111; cursor: pointer; }
svg .point { fill: #333; fill-opacity: 0.35; }
table.tendons { font-size: 12px; } .tendons th, .tendons td { padding: 3px 4px; }
.tendons td { white-space: nowrap; } .tendons th { min-width: 2.5em; }
.tendons thead th { position: sticky; top: 0; z-index: 1; box-shadow: inset 0 -1px #ccc; }
.part { content-visibility: auto; contain-intrinsic-size: auto 2500px; }
.part.overview { contain-intrinsic-size: auto 900px; }
@media print {
  body { margin: 0; max-width: none; }
  .tendons a { color: inherit; text-decoration: none; }
  table { font-size: 11px; } th, td { padding: 2px 4px; }
  tr, .finding, pre.line, svg.view { break-inside: avoid; }
  h1, h2, h3, summary, .explain { break-after: avoid; }
  .cover { break-after: page; }
  nav.contents, h3.each { display: none; }
  .tendons thead th { position: static; box-shadow: none; }
  .part.overview { break-before: page; }
  svg.view { width: auto; max-width: 100%; max-height: 74mm; }
  details.tendon { break-before: page; }
  summary { list-style: none; font-weight: bold; } summary::-webkit-details-marker { display: none; }
  .part { content-visibility: visible; }
}
/* Where the browser knows no ::details-content, the script unfolds for printing. */
@media print { details::details-content { content-visibility: visible; display: block; } }
)";

// Opens the folded section that holds a link's target, and every folded
// section while the page prints. The page reads the same without it.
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
    var line = event.target.closest && event.target.closest('.overview path[data-tendon]');
    if (line) {
      var id = 'tendon-' + line.getAttribute('data-tendon');
      openAround(id);
      location.hash = id;
    }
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

// Past this many points only the CSV has their exact values (on hover about
// 130 bytes each), so that the page stays small enough to open and to send.
constexpr std::size_t kMostHoverPoints = 25000;

// How many findings of a kind show openly; of 25, the first 20 do and 5 go into a fold.
constexpr std::uint64_t kUnfoldedFindings = 20;

// For plain text on its way into the markup, once. Strings that already hold tags, such as
// finished cells, must not pass through it, or their tags would show as text.
std::string html(const std::string& utf8) { return xmlEscaped(utf8); }

// `utf8` as a CSS string, escaped so that a project's name cannot end the
// string or the style.
std::string cssString(const std::string& utf8) {
  std::string out = "\"";
  for (unsigned char c : validUtf8(utf8)) {
    // Control characters are escaped as well, since a bare line break would end a CSS string
    // early.
    if (c == '"' || c == '\\' || c == '<' || c < 0x20 || c == 0x7F) {
      char escaped[8];
      // The space after the digits ends the escape and is not shown. Without it a following digit
      // or a letter from A to F would be read as part of the code: a quote before "B2" becomes \22
      // B2, not \22B2.
      std::snprintf(escaped, sizeof escaped, "\\%X ", c);
      out += escaped;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The printed page: running title at the head, number and count at the foot.
std::string pageStyle(const std::string& runningTitle, const ReportPageLabels& labels) {
  // The running title is plain text and gets quoted here, while pageNumberCss goes in unquoted and
  // so must already be a complete CSS content value.
  return "@page { size: landscape; margin: 14mm 12mm 14mm 12mm;\n"
         "  @top-left { content: " +
         cssString(runningTitle) +
         "; font-size: 9px; color: #555; }\n"
         "  @bottom-right { content: " +
         labels.pageNumberCss + "; font-size: 9px; color: #555; } }\n";
}

// The cover: what the report is about, what made it and when, and the lines a
// firm's review signs.
void writeCover(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                const ReportPageLabels& labels, const Language& say, std::string& out) {
  out += "<div class=\"cover\">\n<h1>" + html(labels.title);
  // The heading leaves a missing project title out, while the table below says in words that there
  // is none.
  if (!audit.projectTitle.empty())
    out += "<span class=\"project\">" + html(audit.projectTitle) + "</span>";
  out += "</h1>\n<table class=\"summary\">\n";
  // The label is escaped here but the value is taken as markup, because some rows pass a span;
  // callers escape the text inside it themselves.
  const auto row = [&](const std::string& label, const std::string& value) {
    out += "<tr><td>" + html(label) + "</td><td>" + value + "</td></tr>\n";
  };
  row(labels.project,
      html(audit.projectTitle.empty() ? labels.noProjectTitle : audit.projectTitle));
  row(labels.projectFolder, html(narrowTextToUtf8(fullFolderText(folder))));
  row(labels.sourceFile, html(audit.sourceName.empty() ? labels.noSource : audit.sourceName));
  row(labels.tendonCount, std::to_string(audit.project.tendons.size()));
  // An error text, when there is one, takes the verdict's place; the colour follows the status in
  // both cases.
  row(labels.verdict, "<span class=\"verdict-" + std::to_string(audit.status) + "\">" +
                          html(audit.error.empty() ? auditVerdict(audit, say) : audit.error) +
                          "</span>");
  row(labels.exitStatus, std::to_string(audit.status) + " <span class=\"explain\">" +
                             html(labels.exitStatusMeaning) + "</span>");
  row(labels.madeBy, html(std::string("tendon-inspect ") + TENDON_VERSION));
  row(labels.madeAt, html(madeAt));
  out += "</table>\n<table class=\"signoff\">\n";
  const std::string line = "<span class=\"line\"></span>";
  for (const std::string& role : labels.signers) {
    out += "<tr><td>" + html(role) + "</td><td>" + line + "</td><td>" + html(labels.date) +
           "</td><td>" + line + "</td></tr>\n";
  }
  // The four links need the ids that writeFindings, writeTable, writeDrawingsIntro and
  // writeDrawings put on their elements; an id renamed there must be renamed here.
  out += "</table>\n</div>\n<nav class=\"contents\"><a href=\"#findings\">" +
         html(labels.findings) + "</a><a href=\"#tendons\">" + html(labels.tendonTable) +
         "</a><a href=\"#overview\">" + html(labels.allDrawings) + "</a><a href=\"#each\">" +
         html(labels.eachTendon) + "</a></nav>\n";
}

void writeFindings(const AuditResult& audit, const ReportPageLabels& labels, const Language& say,
                   std::string& out) {
  out += "<h2 id=\"findings\">" + html(labels.findings) + "</h2>\n";
  if (audit.findings.total() == 0) {
    out += "<p>" + html(labels.noFindings) + "</p>\n";
    return;
  }
  // Goes through the kept list once per kind, so the kinds come in the order of the enum and the
  // findings within a kind keep the order of the list.
  for (int k = 0; k < kFindingKinds; ++k) {
    const FindingKind kind = static_cast<FindingKind>(k);
    const std::uint64_t count = audit.findings.count(kind);
    if (count == 0) continue;
    out += "<h3 class=\"kind-" + std::string(findingKindName(kind)) + "\">" +
           html(findingCountHeading(kindHeading(kind, say), count, say)) + "</h3>\n";
    // Counts the kept findings written for this kind. `count` also includes those that were only
    // counted, so the two differ once a kind passes Findings::kKeptPerKind.
    std::uint64_t shown = 0;
    for (const Finding& f : audit.findings.kept()) {
      if (f.kind != kind) continue;
      // Past a screenful the rest is folded, so that the drawings stay near.
      if (shown++ == kUnfoldedFindings) {
        out += "<details class=\"more\"><summary>" +
               html(foldedFindingsText(count - kUnfoldedFindings, say)) + "</summary>\n";
      }
      out += "<div class=\"finding " + std::string(findingKindName(kind)) +
             "\"><span class=\"where\">" + html(findingPlace(f, say)) + "</span>" + html(f.text) +
             "</div>\n";
      if (!f.lineText.empty()) out += "<pre class=\"line\">" + html(f.lineText) + "</pre>\n";
    }
    // The fold was opened just before the 21st finding, so it is closed only when more than 20
    // were written; with exactly 20 there is none to close.
    if (shown > kUnfoldedFindings) out += "</details>\n";
    // Accounts for the findings that were counted but not kept: with 1500 found and 1000 kept, the
    // line speaks of 500.
    if (count > shown) {
      out += "<p class=\"explain\">" + html(uncountedFindingsText(count - shown, say)) + "</p>\n";
    }
  }
}

// The link from a tendon's row to its section.
std::string drawingsId(int tendon) { return "tendon-" + std::to_string(tendon); }

// A browser lays out a long table whole before showing any of it (999 rows
// took most of a second) but skips parts off the screen: the rows go in parts
// of their own, each a table with its own header, and so do the drawings.
constexpr std::size_t kTendonsPerPart = 100;
// Past this many points the tendons' sections leave their coordinates to
// the CSV (about 40 bytes each in a table).
constexpr std::size_t kMostTabledPoints = 200000;

// Returns the bare row, escaped; the callers put the thead element around it.
std::string headerRow(const std::vector<std::string>& headers) {
  std::string out = "<tr>";
  for (const std::string& h : headers) out += "<th>" + html(h) + "</th>";
  return out + "</tr>";
}

// A value rounded for reading; the exact value, as the file holds it, on hover.
std::string numberCell(double v) {
  // The hover title is written only when rounding changed the text: 2423.9098000000004 shows as
  // 2423.9098 with a title, while 0.5 reads the same both ways and gets none, which keeps the page
  // smaller.
  const std::string exact = shortestText(v);
  const std::string shown = readableText(v);
  return "<td class=\"n\"" + (shown == exact ? std::string() : " title=\"" + html(exact) + "\"") +
         ">" + html(shown) + "</td>";
}

// A figure to `decimals` places, "-" where there is none.
std::string figureCell(double v, int decimals) {
  // Catches infinities as well as NaN, which printf would otherwise write out as words in the
  // cell.
  if (!std::isfinite(v)) return "<td class=\"n\">-</td>";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, v);
  return std::string("<td class=\"n\">") + text + "</td>";
}

std::string modeCell(double mode, const Language& say) {
  return "<td>" + html(modeCellText(tensioningModeWords(mode, say), shortestText(mode), say)) +
         "</td>";
}

std::string attributeCells(const InspectedTendon& t, const Language& say) {
  // The cells must stay in the order of attributeHeaders, which heads them both in the large table
  // and in a tendon's facts. A cell added here needs its header there, or the columns after it
  // shift. Tendons without a script line show "-" in the last cell.
  return numberCell(t.pointCount) + numberCell(attributeAt(t, kStrandCountOffset)) +
         numberCell(attributeAt(t, kControlStressOffset)) +
         numberCell(attributeAt(t, kForceOffset)) + numberCell(attributeAt(t, kAreaOffset)) +
         modeCell(attributeAt(t, kTensioningModeOffset), say) +
         numberCell(attributeAt(t, kAnchorSlipOffset)) +
         numberCell(attributeAt(t, kFrictionOffset)) + numberCell(attributeAt(t, kWobbleOffset)) +
         numberCell(attributeAt(t, kRelaxationOffset)) + "<td class=\"n\">" +
         html(t.hasScriptLine ? cutText(t.scriptStrands, kWidestCellBytes) : "-") + "</td>";
}

// The decimals a reader needs of each figure.
constexpr int kFigureDecimals[kFigureColumns] = {3, 4, 2, 1, 1, 1, 1, 1, 1};

std::string figureCells(const TendonFigures& f) {
  // Value, decimals and header are paired by position. When kFigureColumns grows, kFigureDecimals
  // needs an entry too: an initializer left out counts as 0 and would show the new figure without
  // decimals.
  const std::array<double, kFigureColumns> values = figureColumns(f);
  std::string out;
  for (std::size_t i = 0; i < kFigureColumns; ++i) out += figureCell(values[i], kFigureDecimals[i]);
  return out;
}

std::string tableRow(const InspectedTendon& t, const TendonFigures& f, const Language& say) {
  // The name is GBK and has to be converted before it is escaped. The cells follow the headers
  // writeTable puts together: number, name, attributes, figures.
  return "<tr><td class=\"n\"><a href=\"#" + drawingsId(t.number) + "\">" +
         std::to_string(t.number) + "</a></td><td>" + html(gbkToUtf8(t.name)) + "</td>" +
         attributeCells(t, say) + figureCells(f) + "</tr>\n";
}

void writeTable(const AuditResult& audit, const std::vector<TendonFigures>& figures,
                const ReportPageLabels& labels, const Language& say, std::string& out) {
  std::vector<std::string> headers = {labels.number, labels.name};
  for (const std::string& h : attributeHeaders(false, say)) headers.push_back(h);
  for (const std::string& h : figureHeaders(say)) headers.push_back(h);
  // Built once and repeated in each part, because a part is a table of its own and would otherwise
  // have no column names.
  const std::string head = "<thead>" + headerRow(headers) + "</thead>\n";
  out += "<h2 id=\"tendons\">" + html(labels.tendons) + "</h2>\n<p class=\"explain\">" +
         html(labels.numberLeads) + " " + html(figuresExplained(say)) + "</p>\n";
  const std::vector<InspectedTendon>& tendons = audit.project.tendons;
  // 250 tendons make three parts: indexes 0 to 99, 100 to 199 and 200 to 249. No tendons make no
  // table at all, just the heading and its explanation.
  for (std::size_t first = 0; first < tendons.size(); first += kTendonsPerPart) {
    out += "<div class=\"part rows\"><table class=\"tendons\">\n" + head + "<tbody>\n";
    const std::size_t last = std::min(tendons.size(), first + kTendonsPerPart);
    for (std::size_t i = first; i < last; ++i) out += tableRow(tendons[i], figures[i], say);
    out += "</tbody>\n</table></div>\n";
  }
}

// A tendon's facts: its row of the table, its figures and, when `tabled`,
// its coordinates (folded).
std::string tendonFacts(const InspectedTendon& t, const TendonFigures& f, bool tabled,
                        const ReportPageLabels& labels, const Language& say) {
  // Uses the same cell functions as the large table, so a tendon's section and its row cannot show
  // different values.
  std::string out = "<table class=\"facts\"><thead>" + headerRow(attributeHeaders(true, say)) +
                    "</thead><tbody><tr>" + attributeCells(t, say) +
                    "</tr></tbody></table>\n<table class=\"facts\"><thead>" +
                    headerRow(figureHeaders(say)) + "</thead><tbody><tr>" + figureCells(f) +
                    "</tr></tbody></table>\n";
  // A tendon without points ends after its two tables, with neither a fold nor the note about the
  // CSV.
  if (t.points.empty()) return out;
  if (!tabled) {
    return out + "<p class=\"explain\">" + html(labels.coordinatesInCsv) + "</p>\n";
  }
  out += "<details class=\"points\"><summary>" +
         html(coordinatesSummaryText(t.points.size(), say)) +
         "</summary>\n<table class=\"points\"><thead>" +
         headerRow({labels.point, "x (m)", labels.sourceY, "z (m)"}) + "</thead><tbody>\n";
  // Points are numbered from 1. The y column shows what sourceY makes of the stored y, while x and
  // z are shown as stored; all three are exact, not rounded.
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    const TendonPoint& p = t.points[i];
    // The cells' ends are implied: a thousand points a tendon add up.
    out += "<tr><td class=n>" + std::to_string(i + 1) + "<td class=n>" + html(shortestText(p.x)) +
           "<td class=n>" + html(shortestText(sourceY(p.y))) + "<td class=n>" +
           html(shortestText(p.z)) + "\n";
  }
  return out + "</tbody></table>\n</details>\n";
}

// `text` as a data: URL, for an image the page's style holds.
std::string dataUrl(const std::string& mediaType, const std::string& text) {
  std::string out = "data:" + mediaType + ",";
  for (unsigned char c : text) {
    // The characters kept are those that do no harm inside a double-quoted url(). A double quote
    // would end it and becomes %22; a # would start a fragment and cut the image short, so it
    // becomes %23; a < becomes %3C and cannot close the style element.
    if (std::isalnum(c) || std::strchr("-_.~=:;,/!*()'", c) != nullptr) {
      out += static_cast<char>(c);
    } else {
      // Room for the percent sign, two hex digits and the terminating zero. Bytes are escaped one
      // at a time, so a multi-byte character becomes several escapes.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// Every single view of a kind has the same frame: the page's style holds it
// once as their background, so that a thousand views cost no thousand
// copies of its grid (which a browser builds even for a folded view). A
// browser prints no background unless told to.
std::string singleViewStyle(const ViewScale& elevation, const ViewScale& plan,
                            const Language& say) {
  std::string out;
  const auto frame = [&](const char* view, const ViewScale& s, TendonView kind) {
    // The rule applies only inside the "drawings" box that writeTendonSection writes, so the
    // overview's two views keep the frame drawn in them. The background is stretched to the view's
    // full size, and the frame is made from the same scale as the lines, so grid and lines meet.
    out += std::string(".drawings .") + view + "-view { background: url(\"" +
           dataUrl("image/svg+xml", frameImage(s, kind, say)) +
           "\") 0 0 / 100% 100% no-repeat; print-color-adjust: exact; "
           "-webkit-print-color-adjust: exact; }\n";
  };
  frame("elevation", elevation, TendonView::kElevation);
  frame("plan", plan, TendonView::kPlan);
  return out;
}

// The drawings' heading and what they show; `hover` when the single
// elevations carry each point's values.
void writeDrawingsIntro(std::size_t points, bool hover, const ReportPageLabels& labels,
                        const Language& say, std::string& out) {
  // Opens the overview part and leaves it open: writeDrawings closes it after writeOverview has
  // added the drawings.
  out += "<div class=\"part overview\" id=\"overview\">\n<h2>" + html(labels.drawings) +
         "</h2>\n<p class=\"explain\">" + html(labels.drawingsExplained) + " " +
         html(hover ? labels.hoverHint : tooManyPointsText(points, say)) + "</p>\n";
}

// All tendons in one elevation and one plan.
void writeOverview(const std::vector<const InspectedTendon*>& all, const ViewScale& elevation,
                   const ViewScale& plan, const DrawingOptions& overview,
                   const ReportPageLabels& labels, const Language& say, std::string& out) {
  // With a single tendon there are no lines to tell apart, so the hint is left out.
  if (all.size() > 1) out += "<p class=\"explain\">" + html(labels.overviewHint) + "</p>\n";
  out += "<h3>" + html(labels.allElevation) + "</h3>\n" +
         drawTendons(all, TendonView::kElevation, elevation, overview, say) + "<h3>" +
         html(labels.allPlan) + "</h3>\n" +
         drawTendons(all, TendonView::kPlan, plan, overview, say);
}

// How each tendon's section is drawn: on the page's scales, its coordinates
// tabled unless the points are too many.
struct SectionDrawing {
  // References, not copies: the scales belong to writeHtmlReport and must outlive this object.
  // Sharing them puts all the sections on one scale, so that tendons can be compared by eye, and
  // lets one background frame fit them all.
  const ViewScale& elevation;
  const ViewScale& plan;
  DrawingOptions single;
  bool tabled = true;
};

// One tendon's section: its facts, its elevation and its plan, folded
// unless the project is small.
void writeTendonSection(const InspectedTendon& t, const TendonFigures& figures, std::size_t tendons,
                        const SectionDrawing& drawing, const ReportPageLabels& labels,
                        const Language& say, std::string& out) {
  // Sections start open in a project of up to 10 tendons and folded from the 11th on. The id must
  // stay what drawingsId gives, because the script builds the same "tendon-" text from a clicked
  // line's data-tendon before it opens the section.
  out += "<details class=\"tendon\" id=\"" + drawingsId(t.number) + "\" data-tendon=\"" +
         std::to_string(t.number) + "\"" + (tendons <= 10 ? " open" : "") + "><summary>" +
         html(tendonSummaryText(t.number, gbkToUtf8(t.name), t.points.size(), say)) +
         "</summary>\n" + tendonFacts(t, figures, drawing.tabled, labels, say) +
         "<div class=\"drawings\">\n" +
         drawTendons({&t}, TendonView::kElevation, drawing.elevation, drawing.single, say) +
         drawTendons({&t}, TendonView::kPlan, drawing.plan, drawing.single, say) +
         "</div>\n</details>\n";
}

void writeDrawings(const AuditResult& audit, const std::vector<TendonFigures>& figures,
                   const ViewScale& elevation, const ViewScale& plan,
                   const ReportPageLabels& labels, const Language& say, std::ostream& page,
                   std::string& out) {
  const InspectedProject& project = audit.project;
  // The sum over all tendons decides two limits: up to 25000 points the single views carry hover
  // values, and up to 200000 the sections list their coordinates. A project of 30000 points thus
  // has tables but no hover values.
  std::size_t points = 0;
  for (const InspectedTendon& t : project.tendons) points += t.points.size();
  const bool hover = points <= kMostHoverPoints;
  writeDrawingsIntro(points, hover, labels, say, out);
  std::vector<const InspectedTendon*> all;
  // Pointers into audit.project.tendons, which stays unchanged while the page is written; they
  // keep its order, so all[i] belongs to figures[i].
  for (const InspectedTendon& t : project.tendons) all.push_back(&t);
  DrawingOptions overview;
  overview.labelsWhereRoom = true;
  // Depends on the number of tendons, and the single views below take the same limit.
  overview.mostLineVertices = lineVertexShare(all.size());
  writeOverview(all, elevation, plan, overview, labels, say, out);
  out += "</div>\n<h3 class=\"each\" id=\"each\">" + html(labels.eachTendon) + "</h3>\n";
  // The values follow the order of SectionDrawing's fields; moving a field there means moving its
  // value here.
  SectionDrawing drawing{elevation, plan, DrawingOptions(), points <= kMostTabledPoints};
  drawing.single.pointTitles = hover;
  drawing.single.names = true;
  // The frame comes from singleViewStyle as a background; drawn here as well, it would be in the
  // page once more for each view.
  drawing.single.frame = false;
  drawing.single.mostLineVertices = overview.mostLineVertices;
  for (std::size_t i = 0; i < all.size(); ++i) {
    // Opens a part at indexes 0, 100, 200 and so on; the matching close comes after the hundredth
    // section or after the last tendon. With 250 tendons the parts close after indexes 99, 199 and
    // 249.
    if (i % kTendonsPerPart == 0) out += "<div class=\"part views\">\n";
    writeTendonSection(*all[i], figures[i], all.size(), drawing, labels, say, out);
    if (i % kTendonsPerPart == kTendonsPerPart - 1 || i + 1 == all.size()) out += "</div>\n";
    // Written out tendon by tendon: the page of a large project is large.
    page << out;
    // Emptied because the text is already in the stream and would be written twice. The first
    // round also carries the cover, the findings and the table; without tendons no round runs, and
    // writeHtmlReport's last write sends them.
    out.clear();
  }
}

}  // namespace

void writeHtmlReport(const AuditResult& audit, const std::string& folder, const std::string& madeAt,
                     const Language& say, std::ostream& page) {
  const ReportPageLabels labels = reportPageLabels(say);
  // One scale per view, taken over all the tendons, serves the overview, the single views and
  // their background frame.
  const ViewScale elevation = viewScaleOf(audit.project.tendons, TendonView::kElevation);
  const ViewScale plan = viewScaleOf(audit.project.tendons, TendonView::kPlan);
  // Repeated at the head of each printed page: title, project title when there is one, and source
  // name, two spaces apart.
  const std::string runningTitle =
      labels.title + (audit.projectTitle.empty() ? std::string() : "  " + audit.projectTitle) +
      "  " + audit.sourceName;
  std::string out = "<!DOCTYPE html>\n<html lang=\"" + labels.languageTag +
                    "\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    html(reportPageTitle(narrowTextToUtf8(folder), say)) + "</title>\n<style>" +
                    kStyle + pageStyle(runningTitle, labels) +
                    singleViewStyle(elevation, plan, say) + "</style>\n</head>\n<body>\n";
  // Worked out once per tendon, in the order of the tendons, because the table and the sections
  // both need them.
  std::vector<TendonFigures> figures;
  figures.reserve(audit.project.tendons.size());
  for (const InspectedTendon& t : audit.project.tendons) figures.push_back(tendonFigures(t));
  writeCover(audit, folder, madeAt, labels, say, out);
  writeFindings(audit, labels, say, out);
  writeTable(audit, figures, labels, say, out);
  writeDrawings(audit, figures, elevation, plan, labels, say, page, out);
  // The script comes last in the body because it looks up the target of the page's address as soon
  // as it runs, and the sections must exist by then.
  out += "<script>" + std::string(kScript) + "</script>\n</body>\n</html>\n";
  // Sends what was added since writeDrawings last emptied the string.
  page << out;
}
