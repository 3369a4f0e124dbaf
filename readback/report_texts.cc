/*
 * Builds the wording of the reports by handing `Language::say` an English and a Chinese form of
 * each text, so that the two stand side by side. Values go in as pairs whose keys are the names in
 * braces, and those names must be the same in both forms. Numbers that need a chosen precision
 * arrive as text already, while counts are turned to decimal here. No state is kept between calls.
 * The lists of headers are matched to their cells by position alone, so a header added or moved
 * here needs the same change where the cells are written.
 */
#include "readback/report_texts.h"

#include "platform/file_cause.h"

namespace {

// The page's coordinates and the CSV's columns head y alike.
std::string sourceYHeader(const Language& say) {
  // Shared by `reportPageLabels` and `csvHeaders`, so that the page and the CSV cannot come to
  // describe the direction of y differently.
  return say.say("y (m, as the source gives it)", "y（m，按源文件方向）");
}

// The space belongs to the words: mode 3 gives "both ends (3)", while a code without words gives
// "(7)" with no blank before it.
std::string englishModeCell(const std::string& words, const std::string& code) {
  return (words.empty() ? "" : words + " ") + "(" + code + ")";
}

// Full-width brackets bring their own spacing, so empty words need no case of their own here.
std::string chineseModeCell(const std::string& words, const std::string& code) {
  return words + "（" + code + "）";
}

// Gives the fault's words the same signature as `systemErrorText`, which lets `fileCauseText`
// choose between the two as functions.
std::string ourFaultWords(const PlatformFile& file) { return fileFaultText(faultOf(file)); }

}  // namespace

ReportPageLabels reportPageLabels(const Language& say) {
  // Filled by field name, so the order of the assignments is free; a field left out would stay
  // empty and show as a blank label.
  ReportPageLabels l;
  l.title = say.say("Tendon conversion report", "钢束检查报告");
  l.languageTag = say.say("en", "zh-CN");
  // The inner quotes are part of the CSS value: literal text stands in quotes, and the counters
  // stand outside them so that the browser puts in the page numbers.
  l.pageNumberCss = say.say("\"Page \" counter(page) \" of \" counter(pages)",
                            "\"第 \" counter(page) \" 页，共 \" counter(pages) \" 页\"");
  l.project = say.say("Project", "项目");
  l.noProjectTitle = say.say("(the source names none)", "（源文件未给出）");
  l.projectFolder = say.say("Project folder", "项目文件夹");
  l.sourceFile = say.say("Source file", "源文件");
  l.noSource =
      say.say("none (outputs checked against each other only)", "无（仅检查输出文件之间是否一致）");
  l.tendonCount = say.say("Tendons", "钢束数");
  l.verdict = say.say("Verdict", "结论");
  l.exitStatus = say.say("Exit status", "退出状态");
  l.exitStatusMeaning =
      say.say("(0 agrees, 1 damaged or mismatch, 2 cannot be read, 3 source lines lost)",
              "（0 一致，1 损坏或不符，2 无法读取，3 有源数据行丢失）");
  l.madeBy = say.say("Made by", "生成程序");
  l.madeAt = say.say("Made", "生成时间");
  l.date = say.say("Date", "日期");
  // The order of this list is the order of signing: preparing, checking, approving.
  l.signers = {say.say("Prepared by", "编制"), say.say("Checked by", "校核"),
               say.say("Approved by", "审核")};
  l.findings = say.say("Findings", "检查结果");
  l.noFindings = say.say("None.", "无。");
  l.tendonTable = say.say("Tendon table", "钢束表");
  l.allDrawings = say.say("All tendons' drawings", "全部钢束图");
  l.eachTendon = say.say("Each tendon", "各钢束");
  l.tendons = say.say("Tendons", "钢束");
  l.number = say.say("No.", "序号");
  l.name = say.say("Name", "名称");
  l.numberLeads =
      say.say("A tendon's number leads to its section.", "点击序号可查看该钢束的详细内容。");
  l.coordinatesInCsv =
      say.say("The coordinates are in the CSV (--csv): the page would be too large.",
              "点数太多，页面容纳不下坐标表：坐标见 CSV（--csv）。");
  l.point = say.say("Point", "点");
  l.sourceY = sourceYHeader(say);
  l.drawings = say.say("Drawings", "钢束图");
  // States the sign because the stored file and the drawing differ in it: a point 1.2 m below the
  // axis is drawn at y = −1.2 and stored as 1.2.
  l.drawingsExplained = say.say(
      "y is drawn as the source gives it (a sagging tendon sags); prestress.dat stores y × −1. "
      "Units m. Lines are drawn to the drawing's resolution; exact values are in the table and "
      "the CSV (--csv).",
      "y 按源文件方向绘制（下垂的钢束向下）；prestress.dat 中存为 y × −1。单位 m。"
      "线条按图的分辨率绘制；精确数值见表格和 CSV（--csv）。");
  l.hoverHint = say.say("Hover a point of a tendon's elevation for its exact values.",
                        "鼠标悬停在单根钢束立面图的点上可看精确数值。");
  l.overviewHint = say.say(
      "Numbers stand where there is room; hover a line for its tendon and click it for the "
      "tendon's section, or follow a number in the table.",
      "编号仅标在有空位处；鼠标悬停在线上可看是哪根钢束，点击可转到该钢束，或点击表格中的序号"
      "。");
  l.allElevation = say.say("All tendons: elevation", "全部钢束：立面");
  l.allPlan = say.say("All tendons: plan", "全部钢束：平面");
  return l;
}

std::string reportPageTitle(const std::string& folder, const Language& say) {
  return say.say("Tendon conversion report: {folder}", "钢束检查报告：{folder}",
                 {{"folder", folder}});
}

std::string findingCountHeading(const std::string& kindHeading, std::uint64_t count,
                                const Language& say) {
  // `kindHeading` comes already in the reader's language; only the colon differs here, full-width
  // in Chinese.
  return say.say("{kind}: {count}", "{kind}：{count}",
                 {{"kind", kindHeading}, {"count", std::to_string(count)}});
}

std::string foldedFindingsText(std::uint64_t more, const Language& say) {
  return say.say("{more} more", "其余 {more} 条", {{"more", std::to_string(more)}});
}

std::string uncountedFindingsText(std::uint64_t more, const Language& say) {
  return say.say("... and {more} more (see --json for counts)", "…… 另有 {more} 条",
                 {{"more", std::to_string(more)}});
}

std::vector<std::string> attributeHeaders(bool brief, const Language& say) {
  // Eleven headers, whatever `brief` is: it shortens the wording of four of them and never drops a
  // column, so both tables can share one order of cells. The units of the formulas work out as MPa
  // × mm² = N, and the division by 1000 gives kN: SK 1395 with nW 10 is 1395 × 139 × 10 / 1000 =
  // 1939.05 kN, on an area of 1390 mm² = 0.00139 m².
  return {
      say.say("Points", "点数"),
      say.say("Strands nW", "钢绞线根数 nW"),
      say.say("Control stress SK (MPa)", "张拉控制应力 SK（MPa）"),
      brief ? say.say("Force P (kN)", "张拉力 P（kN）")
            : say.say("Force P (kN) = SK × 139 mm² × nW / 1000",
                      "张拉力 P（kN）= SK × 139 mm² × nW / 1000"),
      brief ? say.say("Area Ap (m²)", "面积 Ap（m²）")
            : say.say("Area Ap (m²) = nW × 139 mm²", "面积 Ap（m²）= nW × 139 mm²"),
      say.say("Tensioning (mode)", "张拉方式（代码）"),
      brief ? say.say("Anchor slip DL (mm), as written", "锚具回缩量 DL（mm，写入值）")
            : say.say("Anchor slip DL (mm), as written; halved for both ends",
                      "锚具回缩量 DL（mm）：写入值，两端张拉时减半"),
      say.say("Friction MU", "摩擦系数 MU"),
      say.say("Wobble K (1/m)", "管道偏差系数 K（1/m）"),
      brief ? "SR/10" : say.say("SR/10: relaxation SR divided by 10", "SR/10：松弛率 SR 除以 10"),
      say.say("Script nS", "脚本 nS")};
}

std::string figuresExplained(const Language& say) {
  // This text describes calculations made elsewhere, so a change to those must be carried over to
  // both languages here. As an example, μθ + kx = 0.1 leaves e^−0.1 ≈ 0.905 of P at the far end, a
  // loss of about 0.095 σcon, and a mean force of 0.0952 / 0.1 ≈ 0.952 P. Without friction that
  // quotient would be 0 / 0, which is why P̄ = P is given as a case of its own. kN and m give ΔL
  // in m; the table's headers show it in mm.
  return say.say(
      "L: the length along the 3-D polyline through the stored points. θ: the sum of the angles "
      "between "
      "consecutive segments (3-D). Friction loss σl1 = σcon (1 − e^−(μθ + kx)) with σcon = SK, μ = "
      "MU, "
      "k = K, x and θ taken from the jacking end the mode gives (both ends: each half from its own "
      "end, "
      "so the far end is mid-length, and the larger half's loss is shown); the force left there is "
      "P e^−(μθ + kx). ΔL = P̄ L / (Ap Ep) over the length from that end, P̄ = P (1 − e^−(kx + μθ)) "
      "/ "
      "(kx + μθ) (P̄ = P without friction), Ap the area and Ep the modulus the block holds "
      "(1.95×10⁸ kN/m²). DL is the slot as written: the source's DL, halved (toward zero) for both "
      "ends.",
      "L：沿各存储点的空间折线长度。θ：相邻线段间空间夹角之和。摩阻损失 σl1 = σcon [1 − e^−(μθ + "
      "kx)]，"
      "σcon 为张拉控制应力 SK，μ 为摩擦系数 MU，k 为管道偏差系数 K，x 与 θ "
      "从张拉方式所定的张拉端算起（两端张拉时，两半各从本端算起，"
      "远端即跨中，取两半中较大的损失）；该处的剩余张拉力为 P e^−(μθ + kx)。理论伸长量 ΔL = P̄ L / "
      "(Ap Ep)，"
      "L 为从该张拉端算起的长度，平均张拉力 P̄ = P [1 − e^−(kx + μθ)] / (kx + μθ)（无摩阻时 P̄ = "
      "P），"
      "Ap 为写入的面积，Ep 为该钢束数据块中的弹性模量（1.95×10⁸ kN/m²）。DL 为写入值：源文件的 "
      "DL，两端张拉时减半（向零取整）。");
}

std::string modeCellText(const std::string& words, const std::string& code, const Language& say) {
  // `say` picks one of the two functions, and the second pair of brackets calls it. Functions are
  // needed because the languages differ in when a space is written, which a fixed pattern with
  // names in braces cannot express.
  return say.say(&englishModeCell, &chineseModeCell)(words, code);
}

std::string tendonSummaryText(int tendon, const std::string& name, std::size_t points,
                              const Language& say) {
  // `points` is the number the caller passes, shown without a check against any list of points.
  return say.say(
      "Tendon {n}  {name} ({count} points)", "钢束 {n}  {name}（{count} 个点）",
      {{"n", std::to_string(tendon)}, {"name", name}, {"count", std::to_string(points)}});
}

std::string coordinatesSummaryText(std::size_t points, const Language& say) {
  return say.say("Coordinates ({count} points)", "坐标（{count} 个点）",
                 {{"count", std::to_string(points)}});
}

std::string tooManyPointsText(std::size_t points, const Language& say) {
  return say.say(
      "The {points} points are too many for the page to carry each one's values: they are in the "
      "CSV.",
      "共 {points} 个点，页面无法逐点附带数值：见 CSV。", {{"points", std::to_string(points)}});
}

std::vector<std::string> figureHeaders(const Language& say) {
  // The angle stands twice, in radians for the friction formula and in degrees for the reader: 0.1
  // rad is about 5.73°. The elongations come last, one for each end, since a tendon may be jacked
  // from either or both.
  return {say.say("length L (m)", "长度 L（m）"),
          say.say("angle θ (rad)", "总转角 θ（rad）"),
          say.say("angle θ (°)", "总转角 θ（°）"),
          say.say("σl1 at mid-length (MPa)", "跨中 σl1（MPa）"),
          say.say("force at mid-length (kN)", "跨中剩余力（kN）"),
          say.say("σl1 at the far end (MPa)", "远端 σl1（MPa）"),
          say.say("force at the far end (kN)", "远端剩余力（kN）"),
          say.say("elongation ΔL, left end (mm)", "左端伸长量 ΔL（mm）"),
          say.say("elongation ΔL, right end (mm)", "右端伸长量 ΔL（mm）")};
}

std::string tensioningModeWords(double mode, const Language& say) {
  // The slot is a double, but 1, 2 and 3 are held exactly, so plain comparison is enough. A value
  // such as 1.5, or a NaN, matches none and falls through to "", which `modeCellText` shows as the
  // bare code.
  if (mode == 1) return say.say("left end", "左端张拉");
  if (mode == 2) return say.say("right end", "右端张拉");
  if (mode == 3) return say.say("both ends", "两端张拉");
  return std::string();
}

std::vector<std::string> csvHeaders(const Language& say) {
  // The order differs from `attributeHeaders`: nS follows nW, and P and Ap close the row, so cells
  // cannot be shared between the two by position. The mode takes two columns, its code and then
  // its words, which keeps the code usable as a number in a spreadsheet. The x and z headers read
  // the same in both languages and need no choice.
  return {say.say("tendon", "钢束"),
          say.say("name", "名称"),
          say.say("point", "点"),
          "x (m)",
          sourceYHeader(say),
          "z (m)",
          say.say("strands nW", "钢绞线根数 nW"),
          say.say("script nS", "脚本 nS"),
          say.say("control stress SK (MPa)", "张拉控制应力 SK（MPa）"),
          say.say("friction MU", "摩擦系数 MU"),
          say.say("wobble K (1/m)", "管道偏差系数 K（1/m）"),
          say.say("anchor slip DL (mm), as written: halved for both ends",
                  "锚具回缩量 DL（mm）：写入值，两端张拉时减半"),
          say.say("relaxation SR/10", "松弛率 SR/10"),
          say.say("tensioning mode (1 left, 2 right, 3 both ends)",
                  "张拉方式代码（1 左端，2 右端，3 两端）"),
          say.say("tensioning", "张拉方式"),
          say.say("force P (kN)", "张拉力 P（kN）"),
          say.say("area Ap (m²)", "面积 Ap（m²）")};
}

std::string viewNoteText(TendonView view, bool toScale, const std::string& factor,
                         const Language& say) {
  // Any view other than the elevation is worded as the plan.
  const bool elevation = view == TendonView::kElevation;
  // Without a scale `factor` has no meaning and is ignored, so the caller may pass anything for
  // it.
  if (!toScale) {
    return elevation ? say.say("elevation, not to scale", "立面，未按比例")
                     : say.say("plan, not to scale", "平面，未按比例");
  }
  // The stretched direction depends on the view: a factor of "10" reads "vertical scale ×10" in
  // elevation and "transverse scale ×10" in plan.
  return elevation ? say.say("elevation, vertical scale ×{factor}",
                             "立面，竖向比例放大 {factor} 倍", {{"factor", factor}})
                   : say.say("plan, transverse scale ×{factor}", "平面，横向比例放大 {factor} 倍",
                             {{"factor", factor}});
}

std::string pointTitleText(int tendon, std::size_t point, const std::string& x,
                           const std::string& y, const std::string& z, const Language& say) {
  // The coordinates are put in as the caller formatted them, and `point` is printed unchanged, so
  // counting from 1 is the caller's part.
  return say.say("tendon {n}, point {point}: x = {x}, y = {y}, z = {z}",
                 "钢束 {n}，点 {point}：x = {x}，y = {y}，z = {z}",
                 {{"n", std::to_string(tendon)},
                  {"point", std::to_string(point)},
                  {"x", x},
                  {"y", y},
                  {"z", z}});
}

std::string drawingTitleText(const std::string& title, std::size_t tendons, const Language& say) {
  // The escapes are the three UTF-8 bytes of an em dash. The space after the last one also ends
  // it: a hex digit there would be read as part of the escape.
  return say.say("{title} \xE2\x80\x94 {count} tendons", "{title} \xE2\x80\x94 {count} 根钢束",
                 {{"title", title}, {"count", std::to_string(tendons)}});
}

std::string drawingNoteText(const Language& say) {
  return say.say("y as the source gives it (prestress.dat stores y × −1); all views on one scale",
                 "y 按源文件方向绘制（prestress.dat 中存为 y × −1）；所有视图比例相同");
}

std::string reportRefusedText(const std::string& report, const std::string& reason,
                              const Language& say) {
  return say.say("cannot write {report} ({reason})", "无法写入 {report}（{reason}）",
                 {{"report", report}, {"reason", reason}});
}

std::string reportNotWrittenText(const std::string& report, const std::string& reason,
                                 const Language& say) {
  // Without this case an unknown reason would leave an empty pair of brackets after the name.
  if (reason.empty())
    return say.say("cannot write {report}", "无法写入 {report}", {{"report", report}});
  return reportRefusedText(report, reason, say);
}

std::string reportOwnNameText(const std::string& report, const std::string& file,
                              const Language& say) {
  // Used by `openReports` before the report is opened, on the name alone, so it also covers a file
  // that does not exist yet.
  return say.say("cannot write {report}: {file} is a name of the folder's own files",
                 "无法写入 {report}：{file} 是转换程序在该文件夹中使用的文件名",
                 {{"report", report}, {"file", file}});
}

std::string reportIsProjectFileText(const std::string& report, const std::string& file,
                                    const Language& say) {
  // Used once the report is open and its identity equals that of a file of the folder. This
  // catches another path to the same file, which the comparison of names cannot see; `file` is the
  // folder's name for it.
  return say.say("cannot write {report}: it is {file} of the folder inspected",
                 "无法写入 {report}：它是被检查文件夹中的 {file}",
                 {{"report", report}, {"file", file}});
}

std::string reportSameFileText(const std::string& report, const std::string& other,
                               const Language& say) {
  // `other` is the report earlier in the list, so of two that share a file the later one is
  // refused.
  return say.say("cannot write {report}: it is the same file as {file}",
                 "无法写入 {report}：它与 {file} 是同一个文件",
                 {{"report", report}, {"file", other}});
}

std::string reportWrittenText(const std::string& report, const Language& say) {
  return say.say("written: {report}", "已写入：{report}", {{"report", report}});
}

std::string somethingStandsThereText(const Language& say) {
  // The reason for a report opened as an output, whereas `folderOrFifoText` serves one opened by
  // the name given; both answer the failure `kNotRegularFile`.
  return say.say("a link, a folder or a device stands there", "该位置已有链接、文件夹或设备");
}

std::string folderOrFifoText(const Language& say) {
  return say.say("a folder, or a FIFO that no program reads", "文件夹，或没有程序读取的管道");
}

std::string fileCauseText(const PlatformFile& file, const Language& say) {
  // The choice is between functions rather than finished texts, so only the chosen one is called
  // on `file`. The failure must still be held in `file` at that point: `openReports` asks for the
  // cause before it replaces a refused file with an empty one.
  return say.say(&systemErrorText, &ourFaultWords)(file);
}
