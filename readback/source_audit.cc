#include "readback/source_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>
#include <vector>

#include "format/name_table_layout.h"
#include "platform/gbk_text.h"
#include "reader/decimal_parse.h"
#include "reader/point_line.h"
#include "reader/source_reader.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

namespace {

// A line is kept up to this many bytes for its tokens and far fewer for
// showing; the few lines longer than that are audited by their start.
constexpr std::size_t kKeptLineBytes = 64 << 10;
constexpr std::size_t kShownLineBytes = 160;

enum class ValueKind { kText, kName, kInteger, kDouble, kFlag };

struct KnownKey {
  const char* key;
  ValueKind kind;
};

// The keys that set a field, as the reader compares them.
constexpr KnownKey kKnownKeys[] = {
    {"Name", ValueKind::kName}, {"M", ValueKind::kText},       {"nW", ValueKind::kInteger},
    {"nS", ValueKind::kInteger}, {"TubeType", ValueKind::kInteger}, {"DL", ValueKind::kInteger},
    {"SK", ValueKind::kDouble}, {"A", ValueKind::kDouble},     {"MU", ValueKind::kDouble},
    {"K", ValueKind::kDouble},  {"SR", ValueKind::kDouble},    {"bLT", ValueKind::kFlag},
    {"bRT", ValueKind::kFlag},  {"bVL", ValueKind::kFlag},     {"bVR", ValueKind::kFlag},
};
constexpr int kKnownKeyCount = static_cast<int>(std::size(kKnownKeys));

char lowerByte(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerByte(a[i]) != lowerByte(b[i])) return false;
  }
  return true;
}

// Whether `text` holds "tdn[" in any case.
bool mentionsTendon(std::string_view text) {
  for (std::size_t at = text.find('['); at != std::string_view::npos; at = text.find('[', at + 1)) {
    if (at >= 3 && sameIgnoringCase(text.substr(at - 3, 3), "tdn")) return true;
  }
  return false;
}

// What the audit keeps of each tendon while it goes through the lines.
struct TendonTrace {
  std::int64_t lines = 0;
  int runs = 0;
  std::int64_t keyLine[kKnownKeyCount] = {};
  // The line of each point's X, Y and Z, grown as points are named; 32
  // bits (a line number beyond them saturates), as the largest project
  // names three million coordinates.
  std::vector<std::uint32_t> coordinateLine;
};

// A Y or Z line of a point that no X line may reach: whether it is written
// is known only when the whole source has been read.
struct PendingCoordinate {
  std::uint16_t tendon;
  std::uint16_t index;
  std::int64_t line;
  std::string text;  // the finding's text, for the first few
  std::string shown;
};

struct Audit {
  Audit(const std::string& file, const Language& say, Findings& findings)
      : file(file), say(say), findings(findings) {}

  std::string file;
  const Language& say;
  Findings& findings;
  // The highest X index of each tendon so far, and the Y and Z lines above
  // it, decided at the end.
  std::vector<int> highestX = std::vector<int>(kHighestTendonNumber + 1, 0);
  std::vector<PendingCoordinate> pending;
  std::string start;
  bool sawLineFeed = false;
  bool sawReturn = false;
  std::vector<TendonTrace> tendons = std::vector<TendonTrace>(kHighestTendonNumber + 1);
  std::size_t lastDigits = 0;
  int lastNumber = -1;
  std::int64_t lineNumber = 0;
  // The current line as read; shown (UTF-8, cut) only when it is reported.
  std::string_view line;

  std::string shownLine() const {
    if (lineNumber == 0) return std::string();
    std::string shown = gbkToUtf8(std::string(line.substr(0, kShownLineBytes)));
    if (line.size() > kShownLineBytes) shown += "…";
    return shown;
  }
  void report(FindingKind kind, int tendon, const std::string& text) {
    findings.add({kind, file, lineNumber, tendon, text, shownLine()});
  }
  void lost(int tendon, const std::string& text) { report(FindingKind::kLost, tendon, text); }
  void notice(int tendon, const std::string& text) { report(FindingKind::kNotice, tendon, text); }
  std::string quoted(std::string_view text) const {
    return say.say("\"", "“") + gbkToUtf8(std::string(text.substr(0, kShownLineBytes))) +
           say.say("\"", "”");
  }
};

// The value token of a line whose first token ends at `firstEnd`.
std::string_view valueToken(std::string_view line, std::size_t firstEnd) {
  return leadingToken(lineValueTextAfter(line, firstEnd));
}

// A trailing ';' closes a statement in some writers of the format; it is
// read over without loss.
std::string_view withoutStatementEnd(std::string_view token) {
  if (token.size() > 1 && token.back() == ';') token.remove_suffix(1);
  return token;
}

void checkInteger(Audit& a, int tendon, std::string_view key, std::string_view token, bool flag) {
  const Language& say = a.say;
  if (token.empty()) {
    a.lost(tendon, std::string(key) + say.say(" has no value: read as ", " 没有值：读作 ") + (flag ? "0" : "0"));
    return;
  }
  std::int32_t value = 0;
  const bool fits = parseDecimalInt(token, value);
  const char* p = token.data();
  const char* const end = p + token.size();
  takeSign(p, end);
  if (p == end || !isDecimalDigit(*p)) {
    a.lost(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) +
                       say.say(" is not a number: read as 0", " 不是数字：读作 0"));
    return;
  }
  if (!fits) {
    a.lost(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) +
                       say.say(" is beyond 32 bits: read as ", " 超出 32 位整数：读作 ") +
                       std::to_string(value));
    return;
  }
  while (p < end && isDecimalDigit(*p)) ++p;
  const std::string_view rest = withoutStatementEnd(token.substr(static_cast<std::size_t>(p - token.data())));
  if (!rest.empty() && rest != ";") {
    a.lost(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) + say.say(" is read only in part, as ", " 只读入一部分：") +
                       std::to_string(value));
    return;
  }
  if (flag && value != 0 && value != 1) {
    a.lost(tendon, std::string(key) + say.say(": a flag is 0 or 1; ", "：标志只能是 0 或 1；") + std::to_string(value) +
                       say.say(" is read as 0", " 读作 0"));
  }
}

void checkDouble(Audit& a, int tendon, std::string_view key, std::string_view token) {
  const Language& say = a.say;
  if (token.empty()) {
    a.lost(tendon, std::string(key) + say.say(" has no value: read as 0", " 没有值：读作 0"));
    return;
  }
  bool exponent = false;
  const std::size_t length = decimalNumberLength(token, exponent);
  if (length == 0) {
    a.lost(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) +
                       say.say(" is not a number: read as 0", " 不是数字：读作 0"));
    return;
  }
  const std::string_view number = token.substr(0, length);
  const std::string_view rest = withoutStatementEnd(token.substr(length));
  if (!rest.empty() && withoutStatementEnd(token) != number) {
    a.lost(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) + say.say(" is read only in part, as ", " 只读入一部分：") +
                       shortestText(parseDecimalDouble(token)));
    return;
  }
  // Without an exponent, a number of a few hundred digits or fewer can
  // neither overflow nor underflow: only the rare others are parsed again.
  constexpr std::size_t kDigitsThatAlwaysFit = 300;
  if (!exponent && number.size() <= kDigitsThatAlwaysFit) return;
  const double value = parseDecimalDouble(token);
  if (std::isinf(value)) {
    a.notice(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) +
                         say.say(" is beyond the range of a double: written as ", " 超出双精度范围：写为 ") +
                         shortestText(value));
  } else if (value == 0.0) {
    const std::string_view digits = token.substr(0, length);
    const std::size_t exponentAt = digits.find_first_of("eE");
    if (digits.substr(0, exponentAt).find_first_of("123456789") != std::string_view::npos) {
      a.notice(tendon, std::string(key) + say.say(": ", "：") + a.quoted(token) +
                           say.say(" is below the range of a double: written as zero",
                                   " 低于双精度范围：写为 0"));
    }
  }
}

void checkName(Audit& a, int tendon, std::string_view token) {
  const Language& say = a.say;
  if (token.empty()) {
    a.lost(tendon, say.say("Name has no value: the name is empty", "Name 没有值：名称为空"));
    return;
  }
  // The reader drops one byte before the name and two after it.
  const std::string_view name =
      token.size() >= 3 ? token.substr(1, token.size() - 3) : token.size() == 2 ? token.substr(1, 1) : "";
  bool allGbk = true;
  const std::string shown = gbkToUtf8(std::string(name), &allGbk);
  if (!allGbk) {
    a.notice(tendon, say.say("the name holds bytes that are not GBK: ", "名称中有不是 GBK 的字节：") + shown);
  }
  const std::size_t kept = nameSlotLength(name);
  if (kept < name.size()) {
    a.notice(tendon, say.say("the name is cut to fit its 20-byte slot: ", "名称被截断以适应 20 字节的名称槽：") +
                         say.say("\"", "“") + gbkToUtf8(std::string(name.substr(0, kept))) +
                         say.say("\" of \"", "”，原为“") + shown + say.say("\"", "”"));
  }
}

template <typename LineNumber>
void noteRepeat(Audit& a, int tendon, LineNumber& earlier, std::string_view key) {
  if (earlier != 0) {
    a.notice(tendon, std::string(key) + a.say.say(" is given twice: line ", " 出现两次：第 ") + std::to_string(earlier) +
                         a.say.say(" is overridden by this line", " 行被本行覆盖"));
  }
  constexpr std::int64_t kLargest = std::numeric_limits<LineNumber>::max();
  earlier = static_cast<LineNumber>(std::min(a.lineNumber, kLargest));
}

// A point line with its index read: `key` ends in the axis mark.
void checkPoint(Audit& a, int tendon, std::string_view key, std::int32_t index,
                std::string_view value) {
  const Language& say = a.say;
  if (index < 1 || index > kMaxTendonPoints) {
    a.lost(tendon, std::string(key) + say.say(": point ", "：点 ") + std::to_string(index) +
                       say.say(" is outside 1 to 980: the line sets nothing", " 超出 1 至 980：本行不起作用"));
    return;
  }
  const char axis = key.back();
  const int coordinate = axis == 'X' ? 0 : axis == 'Y' ? 1 : 2;
  int& highestX = a.highestX[static_cast<std::size_t>(tendon)];
  if (coordinate == 0) {
    highestX = std::max(highestX, static_cast<int>(index));
  } else if (index > highestX) {
    // Kept with its texts only while findings of its kind would be kept.
    const bool keepText = a.pending.size() < Findings::kKeptPerKind;
    a.pending.push_back({static_cast<std::uint16_t>(tendon), static_cast<std::uint16_t>(index),
                         a.lineNumber, keepText ? std::string(key) : std::string(),
                         keepText ? a.shownLine() : std::string()});
  }
  checkDouble(a, tendon, key, value);
  std::vector<std::uint32_t>& lines = a.tendons[static_cast<std::size_t>(tendon)].coordinateLine;
  const std::size_t slot = static_cast<std::size_t>(index - 1) * 3 + static_cast<std::size_t>(coordinate);
  constexpr std::size_t kAllCoordinates = 3 * kMaxTendonPoints;
  if (lines.size() <= slot) lines.resize(std::min(std::max(slot + 1, lines.size() * 2), kAllCoordinates), 0);
  noteRepeat(a, tendon, lines[slot], key);
}

void checkGeometryLine(Audit& a, int tendon, std::string_view key, std::string_view value) {
  const Language& say = a.say;
  // As the reader takes it: from the sixth byte on, less "].X".
  const std::string_view indexText = key.size() < 8 ? key.substr(5) : key.substr(5, key.size() - 8);
  std::int32_t index = 0;
  if (!parseDecimalInt(indexText, index)) {
    a.lost(tendon, std::string(key) + say.say(": the point index is not a number: the line sets nothing",
                                     "：点号不是数字：本行不起作用"));
    return;
  }
  checkPoint(a, tendon, key, index, value);
}

void checkKey(Audit& a, int tendon, std::string_view key, std::string_view value) {
  const Language& say = a.say;
  if (key.size() >= 5 && key.substr(0, 4) == "VGeo") {
    checkGeometryLine(a, tendon, key, value);
    return;
  }
  for (int k = 0; k < kKnownKeyCount; ++k) {
    if (key != kKnownKeys[k].key) continue;
      switch (kKnownKeys[k].kind) {
      case ValueKind::kName:
        checkName(a, tendon, value);
        break;
      case ValueKind::kText:
        break;
      case ValueKind::kInteger:
        checkInteger(a, tendon, key, value, false);
        break;
      case ValueKind::kFlag:
        checkInteger(a, tendon, key, value, true);
        break;
      case ValueKind::kDouble:
        checkDouble(a, tendon, key, value);
        break;
    }
    noteRepeat(a, tendon, a.tendons[static_cast<std::size_t>(tendon)].keyLine[k], key);
    return;
  }
  // A key that sets nothing: say what it probably meant.
  std::string hint;
  const std::size_t equals = key.find('=');
  if (equals != std::string_view::npos) {
    hint = say.say(" (write blanks around '=': the key is \"", "（“=”两边要有空格：键成了“") +
           gbkToUtf8(std::string(key)) + say.say("\")", "”）");
  } else {
    for (const KnownKey& known : kKnownKeys) {
      if (sameIgnoringCase(key, known.key)) {
        hint = say.say(" (keys are case-sensitive: ", "（键区分大小写：应为 ") + known.key + say.say("?)", "？）");
      }
    }
  }
  a.lost(tendon, say.say("the key \"", "键“") + gbkToUtf8(std::string(key)) +
                     say.say("\" sets nothing", "”不对应任何字段") + hint);
}

// Counts a TDN line of tendon `n` (its prefix `digits` long); false for
// tendon 0, which has no place (reported).
bool enterTendon(Audit& a, std::size_t digits, int n) {
  if (digits != a.lastDigits || n != a.lastNumber) {
    a.lastDigits = digits;
    a.lastNumber = n;
    ++a.tendons[static_cast<std::size_t>(n)].runs;
  }
  if (n == 0) {
    a.lost(0, a.say.say("tendon number 0 has no place: the line sets nothing", "钢束号 0 没有位置：本行不起作用"));
    return false;
  }
  ++a.tendons[static_cast<std::size_t>(n)].lines;
  return true;
}

void auditLine(Audit& a, std::string_view line) {
  // Nearly every line has the shape of a point line, which goes straight to
  // its checks; they are the checks the general way reaches for it.
  PointLine point;
  if (matchPointLine(line, point)) {
    if (!enterTendon(a, point.tendonDigits, point.tendonNumber)) return;
    checkPoint(a, point.tendonNumber,
               line.substr(point.prefixLength, point.tokenEnd - point.prefixLength), point.index,
               valueToken(line, point.tokenEnd));
    return;
  }
  std::size_t at = 0;
  const std::string_view first = nextToken(line, at);
  const Language& say = a.say;
  if (first.substr(0, 3) != "TDN") {
    if (mentionsTendon(first)) {
      a.lost(0, say.say("passed over: a tendon line's first token begins with TDN in capitals",
                        "被跳过：钢束行的第一个词必须以大写 TDN 开头"));
    }
    return;
  }
  const TendonPrefixMatch prefix = findTendonPrefix(first);
  if (!prefix.found) {
    if (first.find("TDN[") != std::string_view::npos) {
      a.lost(0, say.say("passed over: no tendon prefix TDN[n]. with 1 to 3 digits in ",
                        "被跳过：没有 1 至 3 位数字的钢束前缀 TDN[n].：") +
                    a.quoted(first));
    }
    return;
  }
  const int n = prefix.tendonNumber;
  if (!enterTendon(a, prefix.digitCount, n)) return;
  checkKey(a, n, first.substr(prefix.position + prefix.length), valueToken(line, at));
}

// Why a source gives no tendon at all, when that can be told.
std::string noTendonReason(const std::string& start, bool sawLineFeed, bool sawReturn,
                           const Language& say) {
  const std::string utf16 = say.say(": it looks like UTF-16 text; save it as GBK (ANSI) text",
                                    "：它像是 UTF-16 文本；请另存为 GBK（ANSI）文本");
  if (start.size() >= 2 && ((start[0] == '\xFF' && start[1] == '\xFE') ||
                            (start[0] == '\xFE' && start[1] == '\xFF'))) {
    return utf16;
  }
  std::size_t zeros = 0;
  std::size_t controls = 0;
  for (char c : start) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u == 0) ++zeros;
    if (u < 9 || (u > 13 && u < 32)) ++controls;
  }
  if (!start.empty() && zeros * 4 >= start.size()) return utf16;
  if (!start.empty() && controls * 10 >= start.size()) {
    return say.say(": it does not look like text", "：它看起来不是文本文件");
  }
  if (sawReturn && !sawLineFeed) {
    return say.say(": its lines end in carriage returns alone, and the converter reads lines that end in line feeds",
                   "：它的行只以回车结束，而转换程序按换行分行");
  }
  return say.say(": it has no TDN lines", "：其中没有 TDN 行");
}

// The Y and Z lines above their tendon's last X line are not written.
void decidePending(Audit& a, const TendonTable& table) {
  const Language& say = a.say;
  for (const PendingCoordinate& p : a.pending) {
    const int pointCount = table[static_cast<std::size_t>(p.tendon) - 1].pointCount;
    if (p.index <= pointCount) continue;
    a.findings.add({FindingKind::kLost, a.file, p.line, p.tendon,
                    p.text + say.say(": point ", "：点 ") + std::to_string(p.index) +
                        say.say(" lies beyond the tendon's last X line (point ", " 在该钢束最后一个 X 行（点 ") +
                        std::to_string(pointCount) + say.say("): not written", "）之后：不写入"),
                    p.shown});
  }
}

void noteTendons(Audit& a, const TendonTable& table) {
  const Language& say = a.say;
  a.lineNumber = 0;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const TendonTrace& trace = a.tendons[i + 1];
    const TendonRecord& record = table[i];
    if (trace.lines == 0) {
      a.notice(n, say.say("no line names this tendon: it is written as an empty tendon",
                          "没有任何行给出该钢束：写为空钢束"));
      continue;
    }
    if (trace.keyLine[0] == 0) a.notice(n, say.say("no Name line: the name is empty", "没有 Name 行：名称为空"));
    if (record.pointCount == 0) a.notice(n, say.say("no geometry: the tendon has no points", "没有几何：该钢束没有点"));
    if (trace.runs > 1) {
      a.notice(n, say.say("its lines stand in ", "它的行分在 ") + std::to_string(trace.runs) +
                      say.say(" runs, so its numbered name carries the number of the run of its Name line (",
                              " 段中，所以其编号名称取 Name 行所在段的序号（") +
                      gbkToUtf8(record.numberedName) + say.say(")", "）"));
    }
    std::vector<int> gaps;
    std::size_t gapCount = 0;
    for (int p = 1; p <= record.pointCount; ++p) {
      const std::size_t slot = static_cast<std::size_t>(p - 1) * 3;
      if (slot >= trace.coordinateLine.size() || trace.coordinateLine[slot] == 0) {
        if (gaps.size() < 10) gaps.push_back(p);
        ++gapCount;
      }
    }
    if (gapCount > 0) {
      std::string list;
      for (int p : gaps) list += (list.empty() ? "" : ", ") + std::to_string(p);
      if (gapCount > gaps.size()) list += ", …";
      a.notice(n, std::to_string(gapCount) + say.say(" points have no X line (", " 个点没有 X 行（") + list +
                      say.say("): written as zeros", "）：写为 0"));
    }
  }
}

}  // namespace

struct SourceAuditState {
  Audit audit;
};

SourceAudit::SourceAudit(const std::string& sourceName, const Language& language, Findings& findings)
    : state_(new SourceAuditState{Audit(sourceName, language, findings)}) {}

SourceAudit::~SourceAudit() = default;

bool SourceAudit::readLines(PlatformFile& source) {
  Audit& a = state_->audit;
  // A line that a block leaves unfinished waits here, up to a bound; lines
  // inside a block are audited where they stand.
  std::string carried;
  bool carrying = false;
  // `text` already ends at its first zero byte.
  const auto auditText = [&](std::string_view text) {
    ++a.lineNumber;
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    a.line = text;
    auditLine(a, text);
  };
  const auto auditCarried = [&]() {
    const std::string_view text = carried;
    auditText(text.substr(0, std::min(text.size(), text.find('\0'))));
    carried.clear();
    carrying = false;
  };
  const auto carry = [&](const char* data, std::size_t size) {
    const std::size_t room = kKeptLineBytes > carried.size() ? kKeptLineBytes - carried.size() : 0;
    carried.append(data, std::min(room, size));
    carrying = true;
  };
  // The reader's block, for the reason it gives.
  std::vector<char> block(kSourceReadBlock);
  const bool read = readInBlocks(source, block.data(), block.size(), [&](const char* data, std::size_t size) {
    if (a.start.size() < 4096) a.start.append(data, std::min(size, 4096 - a.start.size()));
    if (!a.sawReturn && std::memchr(data, '\r', size) != nullptr) a.sawReturn = true;
    const char* const end = data + size;
    // One search for a zero byte per block, not per line.
    const char* zeroAt = static_cast<const char*>(std::memchr(data, '\0', size));
    if (zeroAt == nullptr) zeroAt = end;
    while (data < end) {
      const char* feed = static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
      if (feed == nullptr) {
        carry(data, static_cast<std::size_t>(end - data));
        break;
      }
      a.sawLineFeed = true;
      if (carrying) {
        carry(data, static_cast<std::size_t>(feed - data));
        auditCarried();
      } else {
        const char* stop = zeroAt < feed ? zeroAt : feed;
        auditText(std::string_view(data, static_cast<std::size_t>(stop - data)));
      }
      data = feed + 1;
      if (zeroAt < data) {
        zeroAt = static_cast<const char*>(std::memchr(data, '\0', static_cast<std::size_t>(end - data)));
        if (zeroAt == nullptr) zeroAt = end;
      }
    }
  });
  if (!read) return false;
  if (carrying && !carried.empty()) auditCarried();
  return true;
}

void SourceAudit::finish(const TendonTable& table) {
  Audit& a = state_->audit;
  decidePending(a, table);
  noteTendons(a, table);
  if (table.empty()) {
    a.lineNumber = 0;
    a.notice(0, a.say.say("the source gives no tendon, so the outputs hold 0 tendons",
                          "源文件中没有钢束，所以输出文件中为 0 根钢束") +
                    noTendonReason(a.start, a.sawLineFeed, a.sawReturn, a.say));
  }
}
