/*
 * Builds the command-line, console and verdict texts of tendon-inspect in English or Chinese. Each
 * function hands both wordings to say.say, with a list of named places where the wording has
 * {name} parts, and returns the string without printing it. The usage text is reused by the help
 * and by the line after a mistake. auditVerdict counts the findings by kind and chooses a sentence
 * from the audit's status, leaving most previews to previewVerdict. findingPlace picks one of two
 * builders, because the languages order and punctuate a place differently.
 */
#include "readback/program_texts.h"

#include "platform/console_io.h"

// Both wordings end with a line break, which inspectHelpText and commandLineMistakeText rely on
// when they append text directly after it.
std::string inspectUsageText(const Language& say) {
  return say.say(
      "usage: tendon-inspect FOLDER [--preview] [--json] [--lang zh|en] [--svg FILE] [--html FILE] "
      "[--csv FILE]\n",
      "用法：tendon-inspect 文件夹 [--preview] [--json] [--lang zh|en] [--svg 文件] [--html 文件] "
      "[--csv 文件]\n");
}

// What --help answers, on standard output: a question answered is no error.
std::string inspectHelpText(const Language& say) {
  // Option names and exit statuses are spelled out inside both wordings, so a change to either
  // must be made twice here, and in the usage text for an option.
  return inspectUsageText(say) +
         say.say(
             "  Audits a converted project folder: reads its .dbs file as the converter does, "
             "reads the\n"
             "  four outputs back and tells what agrees, what does not, and which source lines "
             "were lost.\n"
             "  --preview    the source alone, before converting\n"
             "  --json       the report as JSON (UTF-8)\n"
             "  --lang zh|en the report's language\n"
             "  --html FILE  a page with the findings, the table and the drawings\n"
             "  --csv FILE   every point of every tendon, for a spreadsheet\n"
             "  --svg FILE   the drawings\n"
             "  --help (-h), --version\n"
             "  --           every argument after it is a folder (for a folder that begins with "
             "-)\n"
             "  Folders dropped onto the program: each is inspected and gets its page "
             "钢束检查报告.html.\n"
             "Exit status: 0 the outputs agree; 1 damaged or mismatch; 2 a file cannot be read or "
             "written,\n"
             "  nothing to inspect, or a wrong command line; 3 the outputs are faithful, but some "
             "source\n"
             "  line is lost.\n",
             "  检查已转换的项目文件夹：按转换程序的方式读取其中的 .dbs 文件，读回四个输出文件，\n"
             "  说明哪些一致、哪些不一致，以及哪些源数据行丢失。\n"
             "  --preview    转换前只检查源文件\n"
             "  --json       以 JSON（UTF-8）给出报告\n"
             "  --lang zh|en 报告的语言\n"
             "  --html 文件  含检查结果、钢束表和钢束图的网页\n"
             "  --csv 文件   所有钢束的所有点，供电子表格使用\n"
             "  --svg 文件   钢束图\n"
             "  --help（-h），--version\n"
             "  --           其后的参数都是文件夹（用于以 - 开头的文件夹）\n"
             "  把文件夹拖到程序图标上：逐个检查，每个文件夹得到网页 钢束检查报告.html。\n"
             "退出状态：0 输出文件一致；1 有损坏或不符；2 "
             "有文件无法读取或写入、没有可检查的内容，\n"
             "  或命令行有误；3 输出文件与转换结果一致，但有源数据行丢失。\n");
}

// The key in the list must match the {version} written in both wordings; renaming it in one place
// leaves the others behind.
std::string inspectVersionText(const Language& say, const std::string& version) {
  return say.say("tendon-inspect version {version}\n", "tendon-inspect 版本 {version}\n",
                 {{"version", version}});
}

// `mistake` comes without a line break, which is added here. The result is three lines: the
// mistake, the usage, and the pointer to --help.
std::string commandLineMistakeText(const Language& say, const std::string& mistake) {
  return mistake + "\n" + inspectUsageText(say) +
         say.say("tendon-inspect --help tells more\n", "tendon-inspect --help 显示说明\n");
}

// Returns a bare sentence without a line break, ready for commandLineMistakeText. `argument` fills
// the one place that every wording has, so for kSameReportName it must be the shared file name and
// for kSecondFolder the folder.
std::string inspectMistakeText(const Language& say, InspectMistake mistake,
                               const std::string& argument) {
  const MessagePlaces places = {{"argument", argument}};
  switch (mistake) {
    case InspectMistake::kNeedsFileName:
      return say.say(
          "{argument} needs a file name after it (a name that begins with - is written ./-name)",
          "{argument} 后面要有文件名（以 - 开头的文件名写作 ./-名称）", places);
    case InspectMistake::kGivenTwice:
      return say.say("{argument} is given twice", "{argument} 给出了两次", places);
    case InspectMistake::kLanguageValue:
      return say.say("{argument} takes zh or en", "{argument} 后面要有 zh 或 en", places);
    case InspectMistake::kUnknownOption:
      return say.say("unknown option: {argument}", "未知的选项：{argument}", places);
    case InspectMistake::kNotAlone:
      return say.say("{argument} is asked alone: nothing was inspected",
                     "{argument} 要单独给出：没有检查任何内容", places);
    case InspectMistake::kSameReportName:
      return say.say("two reports are named {argument}", "两个报告都命名为 {argument}", places);
    // Leaves the switch for the return below it, so every path returns a text. Without a default,
    // compilers that check enum switches can point out an enumerator added later but not handled.
    case InspectMistake::kSecondFolder:
      break;
  }
  return say.say("one folder at a time: {argument} is a second",
                 "一次只检查一个文件夹：{argument} 是第二个", places);
}

// Like the sentences of inspectMistakeText, this has no line break and can be passed to
// commandLineMistakeText. The two texts that follow are complete lines and end with one.
std::string noFolderGivenText(const Language& say) {
  return say.say("no folder given", "没有给出文件夹");
}

std::string cannotWriteReportText(const Language& say) {
  return say.say("cannot write the report to standard output\n", "无法把报告写到标准输出\n");
}

std::string outOfMemoryText(const Language& say, const std::string& folder) {
  return say.say("out of memory: {folder} was not inspected\n", "内存不足：未能检查 {folder}\n",
                 {{"folder", folder}});
}

// The order is the column order, thirteen in all. The headings from DL on are the same in both
// languages and so bypass say.say.
std::vector<std::string> tendonTableHeadings(const Language& say) {
  return {say.say("No", "序号"),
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
}

// `more` is the number of findings left out, not the total: 3 gives "... and 3 more".
std::string moreFindingsText(const Language& say, std::uint64_t more) {
  return say.say("... and {more} more", "…… 另有 {more} 条", {{"more", std::to_string(more)}});
}

// Damage is judged from the outputs and their layout, a mismatch against the source, and a loss
// concerns source lines. A notice leaves the switch and takes the last return.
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

namespace {

// "model.dbs:5 tendon 1: "
std::string englishPlace(const Finding& f) {
  std::string where = visibleControlBytesInLine(f.file);
  if (f.line > 0) where += ":" + std::to_string(f.line);
  if (f.tendon > 0) {
    // The space only separates the tendon from something before it; a finding with neither file
    // nor line begins "tendon 1: ".
    if (!where.empty()) where += " ";
    where += "tendon " + std::to_string(f.tendon);
  }
  // A finding with no place at all gets an empty string, not a lone colon, so its text can follow
  // directly.
  return where.empty() ? std::string() : where + ": ";
}

// As the converter names a line: "model.dbs 第 5 行（钢束 1）："
std::string chinesePlace(const Finding& f) {
  std::string where = visibleControlBytesInLine(f.file);
  if (f.line > 0) where += (where.empty() ? "第 " : " 第 ") + std::to_string(f.line) + " 行";
  // The whole right side is computed before anything is appended, so both tests of `where` see the
  // same state and the brackets open and close together. With nothing before it the tendon stands
  // bare: "钢束 1：".
  if (f.tendon > 0) {
    where += (where.empty() ? "钢束 " : "（钢束 ") + std::to_string(f.tendon) +
             (where.empty() ? "" : "）");
  }
  return where.empty() ? std::string() : where + "：";
}

// The verdict on a source previewed (`lostLines`: a conversion of it would
// lose some), which has tendons.
std::string previewVerdict(bool lostLines, bool notices, const Language& say,
                           MessagePlaces places) {
  // The first half depends on `lostLines`, the ending on `notices`. For 12 tendons, 2 lost lines
  // and 1 notice the English reads "12 tendons: a conversion of model.dbs would lose 2 source
  // lines (preview, no output read) (1 notices)".
  const std::string text =
      lostLines
          ? say.say("{tendons} tendons: a conversion of {source} would lose {lost} source lines",
                    "{tendons} 根钢束：转换 {source} 时将有 {lost} 行源数据丢失", places)
          : say.say("{tendons} tendons: a conversion of {source} would carry every line",
                    "{tendons} 根钢束：转换 {source} 时不会丢失源数据行", places);
  // One bracket in Chinese: "（预览，未读取输出文件；6 条提示）".
  return text + (notices ? say.say(" (preview, no output read) ({notices} notices)",
                                   "（预览，未读取输出文件；{notices} 条提示）", places)
                         : say.say(" (preview, no output read)", "（预览，未读取输出文件）"));
}

}  // namespace

std::string findingPlace(const Finding& f, const Language& say) {
  // say.say here chooses between two functions rather than two texts, and the chosen one is called
  // with the finding.
  return say.say(&englishPlace, &chinesePlace)(f);
}

// The tests run from the most special case to the general one: a preview without tendons, then a
// preview that does not disagree, then the status. A preview with tendons whose status is
// kAuditDisagrees therefore reaches the switch and is told as damage and mismatch counts.
std::string auditVerdict(const AuditResult& audit, const Language& say) {
  const Findings& f = audit.findings;
  // One list serves all the sentences below, and each takes only the places it names.
  const MessagePlaces places = {{"tendons", std::to_string(audit.project.tendons.size())},
                                {"source", audit.sourceName},
                                {"lost", std::to_string(f.count(FindingKind::kLost))},
                                {"damaged", std::to_string(f.count(FindingKind::kDamaged))},
                                {"mismatch", std::to_string(f.count(FindingKind::kMismatch))},
                                {"notices", std::to_string(f.count(FindingKind::kNotice))}};
  const bool notices = f.count(FindingKind::kNotice) > 0;
  // Must come before the next test, which would otherwise announce "0 tendons" and a conversion
  // that carries every line. This sentence leaves out any notices.
  if (audit.preview && audit.project.tendons.empty()) {
    // No output was read: nothing can disagree, there is nothing to convert.
    return say.say(
        "no tendon: a conversion of {source} would write nothing (preview, no output read)",
        "没有钢束：转换 {source} 时不会写入任何文件（预览，未读取输出文件）", places);
  }
  // kAuditDisagrees is excluded here, so any status but kAuditAgrees is passed on as lost lines.
  // previewVerdict adds the notices itself, hence the return before the common ending.
  if (audit.preview && audit.status != kAuditDisagrees) {
    return previewVerdict(audit.status != kAuditAgrees, notices, say, places);
  }
  std::string text;
  switch (audit.status) {
    // Without a source name the sentence claims only that the four files agree with each other,
    // not that they are a faithful conversion.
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
    // Takes kAuditDisagrees and any status not named above, so an unfamiliar status is never told
    // as agreement.
    default:
      text = say.say("the outputs do not agree: {damaged} damaged, {mismatch} mismatch",
                     "输出文件不一致：损坏 {damaged} 处，不符 {mismatch} 处", places);
      break;
  }
  // Added to whichever sentence the switch chose; with no notices the verdict stays as it is.
  if (notices) text += say.say(" ({notices} notices)", "（{notices} 条提示）", places);
  return text;
}
