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
#include "readback/audit_texts.h"
#include "reader/decimal_parse.h"
#include "reader/point_line.h"
#include "reader/source_encoding.h"
#include "reader/source_file.h"
#include "reader/source_keys.h"
#include "reader/source_line_texts.h"
#include "reader/source_lines.h"
#include "reader/source_reader.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

namespace {

constexpr std::size_t kShownLineBytes = SourceLineReport::kKeptLineBytes - 1;
// As many as the converter looks at to tell why a source gives no tendon.
constexpr std::size_t kStartBytes = 64 << 10;

// A line as a finding shows it: UTF-8, cut with a mark.
std::string shownSourceLine(const std::string& kept, bool utf8) {
  const std::string cut = kept.substr(0, kShownLineBytes);
  std::string shown = utf8 ? validUtf8(cut) : gbkToUtf8(cut);
  if (kept.size() > kShownLineBytes) shown += "…";
  return shown;
}

// What the audit keeps of each tendon while it goes through the lines.
struct TendonTrace {
  std::int64_t lines = 0;
  int runs = 0;
  std::int64_t keyLine[kSourceKeyCount] = {};
  // The line of each point's X, Y and Z, grown as points are named; 32
  // bits (a line number beyond them saturates), as the largest project
  // names three million coordinates.
  std::vector<std::uint32_t> coordinateLine;
};

struct Audit {
  Audit(const std::string& file, const Language& say, Findings& findings)
      : file(file), say(say), findings(findings) {}

  std::string file;
  const Language& say;
  Findings& findings;
  // The first bytes, which tell why a source gives no tendon.
  std::string start;
  // Entry n traces tendon n (0 too, which only counts its runs); grown to
  // the highest tendon the lines name, so that a project of few tendons
  // touches the memory of few.
  std::vector<TendonTrace> tendons;
  std::size_t lastDigits = 0;
  int lastNumber = 0;
  std::int64_t lineNumber = 0;
  // The current line as read; shown (UTF-8, cut) only when it is reported.
  const HeldLine* line = nullptr;
  // A line that the blocks read so far leave unfinished, and a byte-order
  // mark not yet whole.
  SourceLineSplit split;

  // The encoding as far as the bytes read tell it; whether the source is
  // UTF-8 is the reader's to say once it has read them all.
  SourceEncodingScan encoding;
  // The notices of Name lines as a source of bytes gives them, and as a
  // UTF-8 source does, until the reader says which the source is.
  std::vector<Finding> nameNotices[2];
  std::uint64_t moreNameNotices[2] = {};
  void nameNotice(bool utf8, int tendon, const std::string& text) {
    if (nameNotices[utf8].size() < Findings::kKeptPerKind) {
      nameNotices[utf8].push_back(
          {FindingKind::kNotice, file, lineNumber, tendon, text, shownLine(utf8)});
    } else {
      ++moreNameNotices[utf8];
    }
  }

  // Shown as UTF-8 while the bytes so far may be.
  std::string shownLine() const { return shownLine(split.byteOrderMark || !encoding.malformed); }
  std::string shownLine(bool utf8) const {
    if (lineNumber == 0 || line == nullptr) return std::string();
    return shownSourceLine(::shownLine(*line), utf8);
  }
  void report(FindingKind kind, int tendon, const std::string& text) {
    findings.add({kind, file, lineNumber, tendon, text, shownLine()});
  }
  void notice(int tendon, const std::string& text) { report(FindingKind::kNotice, tendon, text); }
  // A number beyond or below a double's range is written as an infinity or
  // zero, unless the line is lost: those notices wait for the reader's
  // word on the lines (the first few kept, the rest counted).
  std::vector<Finding> rangeNotices;
  std::uint64_t moreRangeNotices = 0;
  void rangeNotice(int tendon, const std::string& text) {
    if (rangeNotices.size() < Findings::kKeptPerKind) {
      rangeNotices.push_back({FindingKind::kNotice, file, lineNumber, tendon, text, shownLine()});
    } else {
      ++moreRangeNotices;
    }
  }
  std::string quoted(std::string_view text) const {
    return quotedText(say, gbkToUtf8(std::string(text.substr(0, kShownLineBytes))));
  }
};

// The trace of tendon `n` (0 to 999), made when no line named it before.
TendonTrace& traceOf(Audit& a, int n) {
  const std::size_t entry = static_cast<std::size_t>(n);
  if (a.tendons.size() <= entry) a.tendons.resize(entry + 1);
  return a.tendons[entry];
}

// The value token of a line whose first token ends at `firstEnd`.
std::string_view valueToken(std::string_view line, std::size_t firstEnd) {
  return leadingToken(lineValueTextAfter(line, firstEnd));
}

// A key as a notice shows it.
std::string shownKey(const HeldKey& key, const Language& say) {
  return shownText(std::string(key.text), key.bytes(), say);
}

// A number beyond or below the range of a double is written as an infinity
// or a zero: worth knowing, though the line is read as the converter reads
// it. Whether the line is lost at all is the reader's to say.
void checkDouble(Audit& a, int tendon, const HeldKey& key, std::string_view token) {
  const Language& say = a.say;
  bool exponent = false;
  const std::size_t length = decimalNumberLength(token, exponent);
  // Without an exponent, a number of a few hundred digits or fewer can
  // neither overflow nor underflow: only the rare others are parsed again.
  constexpr std::size_t kDigitsThatAlwaysFit = 300;
  if (length == 0 || (!exponent && length <= kDigitsThatAlwaysFit)) return;
  const double value = parseDecimalDouble(token);
  const std::string keyShown = shownKey(key, say);
  if (std::isinf(value)) {
    a.rangeNotice(tendon, beyondRangeText(say, keyShown, a.quoted(token), shortestText(value)));
  } else if (value == 0.0) {
    const std::string_view digits = token.substr(0, length);
    const std::size_t exponentAt = digits.find_first_of("eE");
    if (digits.substr(0, exponentAt).find_first_of("123456789") != std::string_view::npos) {
      a.rangeNotice(tendon, belowRangeText(say, keyShown, a.quoted(token)));
    }
  }
}

// The name as it goes into the name table (GBK): in a UTF-8 source,
// converted, where a character GBK cannot hold is the reader's lost line.
void checkNameAs(Audit& a, int tendon, const std::string& name, bool utf8) {
  const Language& say = a.say;
  bool allGbk = true;
  gbkToUtf8(name, &allGbk);
  if (!allGbk && !utf8) {
    a.nameNotice(utf8, tendon, nameNotGbkText(say, shownText(name, say)));
  }
  const std::size_t kept = nameSlotLength(name);
  if (kept < name.size()) {
    a.nameNotice(utf8, tendon,
                 nameCutText(say, gbkToUtf8(name.substr(0, kept)), shownText(name, say)));
  }
}

void checkName(Audit& a, int tendon, std::string_view token) {
  const std::string_view name = cutNameValue(token);
  checkNameAs(a, tendon, std::string(name), false);
  std::string converted;
  utf8ToGbk(name, converted);
  checkNameAs(a, tendon, converted, true);
}

template <typename LineNumber>
void noteRepeat(Audit& a, int tendon, LineNumber& earlier, const HeldKey& key) {
  if (earlier != 0) {
    a.notice(tendon, givenTwiceText(a.say, shownKey(key, a.say), earlier));
  }
  constexpr std::int64_t kLargest = std::numeric_limits<LineNumber>::max();
  earlier = static_cast<LineNumber>(std::min(a.lineNumber, kLargest));
}

// A point line with its index read: `key` ends in the axis mark.
void checkPoint(Audit& a, int tendon, const HeldKey& key, std::int32_t index,
                std::string_view value) {
  if (index < 1 || index > kMaxTendonPoints) return;
  const char axis = key.lastByte();
  const int coordinate = axis == 'X' ? 0 : axis == 'Y' ? 1 : 2;
  checkDouble(a, tendon, key, value);
  std::vector<std::uint32_t>& lines = traceOf(a, tendon).coordinateLine;
  const std::size_t slot =
      static_cast<std::size_t>(index - 1) * 3 + static_cast<std::size_t>(coordinate);
  constexpr std::size_t kAllCoordinates = 3 * kMaxTendonPoints;
  if (lines.size() <= slot) {
    const std::size_t size = std::min(std::max(slot + 1, lines.size() * 2), kAllCoordinates);
    // The step to a whole block's coordinates would double the storage,
    // leaving over a quarter of it unused in every tendon of the largest
    // project.
    if (size == kAllCoordinates) lines.reserve(kAllCoordinates);
    lines.resize(size, 0);
  }
  noteRepeat(a, tendon, lines[slot], key);
}

void checkKey(Audit& a, int tendon, const HeldKey& key, std::string_view value) {
  // Of a key held cut, its first bytes tell these as the whole would.
  if (isPointKey(key.text)) {
    std::int32_t index = 0;
    if (readPointIndex(key, index)) checkPoint(a, tendon, key, index, value);
    return;
  }
  const SourceKey* row = findSourceKey(key.text);
  if (row == nullptr) return;
  if (row->kind == SourceValueKind::kName) checkName(a, tendon, value);
  if (row->kind == SourceValueKind::kDouble) checkDouble(a, tendon, key, value);
  noteRepeat(a, tendon, traceOf(a, tendon).keyLine[row - kSourceKeys], key);
}

// Counts a TDN line of tendon `n` (its prefix `digits` long); false for
// tendon 0, which has no place.
bool enterTendon(Audit& a, std::size_t digits, int n) {
  if (startsTendonRun(a.lastDigits, a.lastNumber, digits, n)) ++traceOf(a, n).runs;
  if (n == 0) return false;
  ++traceOf(a, n).lines;
  return true;
}

void auditLine(Audit& a, const HeldLine& held) {
  const std::string_view line = held.text;
  // Nearly every line has the shape of a point line, which goes straight to
  // its checks; they are the checks the general way reaches for it.
  PointLine point;
  if (matchPointLine(line, point)) {
    if (!enterTendon(a, point.tendonDigits, point.tendonNumber)) return;
    checkPoint(a, point.tendonNumber,
               HeldKey{line.substr(point.prefixLength, point.tokenEnd - point.prefixLength)},
               point.index, valueToken(line, point.tokenEnd));
    return;
  }
  std::size_t at = 0;
  const std::string_view first = nextToken(line, at);
  if (first.substr(0, 3) != "TDN") return;
  const TendonPrefixMatch prefix = findTendonPrefix(first);
  if (!prefix.found) return;
  const int n = prefix.tendonNumber;
  if (!enterTendon(a, prefix.digitCount, n)) return;
  checkKey(a, n, heldKeyOf(held, first.substr(prefix.position + prefix.length)),
           valueToken(line, at));
}

// What the reader found of the lines: each lost line, and once for each key
// no output has a place for.
void reportLineReading(Audit& a, const SourceLineReport& lines) {
  const Language& say = a.say;
  // A coordinate beyond its tendon's last X is not written: no notice says
  // how it is written.
  std::vector<std::int64_t> lostLines;
  for (const LostLine& lost : lines.lost) {
    if (lost.why == LineLoss::kBeyondLastX) lostLines.push_back(lost.line);
  }
  for (Finding& notice : a.rangeNotices) {
    if (!std::binary_search(lostLines.begin(), lostLines.end(), notice.line))
      a.findings.add(std::move(notice));
  }
  a.findings.countOnly(FindingKind::kNotice, a.moreRangeNotices);
  a.rangeNotices.clear();
  for (Finding& notice : a.nameNotices[lines.utf8]) a.findings.add(std::move(notice));
  a.findings.countOnly(FindingKind::kNotice, a.moreNameNotices[lines.utf8]);
  if (lines.utf8) {
    a.findings.add({FindingKind::kNotice, a.file, 0, 0, utf8SourceText(say), ""});
  }
  for (const LostLine& lost : lines.lost) {
    a.findings.add({FindingKind::kLost, a.file, lost.line, lost.tendon, lostLineText(lost, say),
                    shownSourceLine(lost.text, lines.utf8)});
  }
  a.findings.countOnly(FindingKind::kLost,
                       static_cast<std::uint64_t>(lines.lostCount) - lines.lost.size());
  for (const NotCarriedKey& key : lines.notCarried) {
    a.findings.add({FindingKind::kNotice, a.file, key.firstLine, key.firstTendon,
                    notCarriedText(key, say), ""});
  }
  if (lines.otherNotCarriedLines > 0) {
    a.findings.add({FindingKind::kNotice, a.file, 0, 0,
                    moreNotCarriedText(say, lines.otherNotCarriedLines), ""});
  }
}

// The points up to the tendon's last X that no X line names, the first ten
// listed.
void notePointsWithoutX(Audit& a, int n, const TendonTrace& trace, const TendonRecord& record) {
  std::vector<int> gaps;
  std::size_t gapCount = 0;
  for (int p = 1; p <= record.pointCount; ++p) {
    const std::size_t slot = static_cast<std::size_t>(p - 1) * 3;
    if (slot >= trace.coordinateLine.size() || trace.coordinateLine[slot] == 0) {
      if (gaps.size() < 10) gaps.push_back(p);
      ++gapCount;
    }
  }
  if (gapCount > 0) a.notice(n, pointsWithoutXText(a.say, gapCount, gaps, gapCount > gaps.size()));
}

void noteTendons(Audit& a, const TendonTable& table) {
  const Language& say = a.say;
  a.lineNumber = 0;
  // A tendon no line named has no trace.
  const TendonTrace unnamed;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    const TendonTrace& trace = i + 1 < a.tendons.size() ? a.tendons[i + 1] : unnamed;
    const TendonRecord& record = table[i];
    if (trace.lines == 0) {
      a.notice(n, unnamedTendonText(say));
      continue;
    }
    if (trace.keyLine[0] == 0) a.notice(n, noNameLineText(say));
    if (record.pointCount == 0) a.notice(n, noGeometryText(say));
    if (trace.runs > 1) {
      a.notice(n, tendonRunsText(say, trace.runs, shownText(record.numberedName, say)));
    }
    notePointsWithoutX(a, n, trace, record);
  }
}

// Audits one line, as the reader splits and holds it.
void auditHeldLine(Audit& a, const HeldLine& line) {
  ++a.lineNumber;
  a.line = &line;
  auditLine(a, line);
  a.line = nullptr;
}

// Audits the lines that the block [data, data + size) ends, the line left
// unfinished by the blocks before first.
void auditBlock(Audit& a, const char* data, std::size_t size) {
  if (a.start.size() < kStartBytes)
    a.start.append(data, std::min(size, kStartBytes - a.start.size()));
  scanSourceEncoding(a.encoding, data, size);
  splitSourceLines(
      a.split, data, size,
      [](const char*, const char*) { return static_cast<const char*>(nullptr); },
      [&](const HeldLine& line) { auditHeldLine(a, line); });
  a.encoding.byteOrderMark = a.split.byteOrderMark;
}

// The last line, when the source does not end with a line feed.
void auditLastLine(Audit& a) {
  finishSourceLines(a.split, [&](const HeldLine& line) { auditHeldLine(a, line); });
}

}  // namespace

struct SourceAuditState {
  Audit audit;
};

SourceAudit::SourceAudit(const std::string& sourceName, const Language& language,
                         Findings& findings)
    : state_(new SourceAuditState{Audit(sourceName, language, findings)}) {}

SourceAudit::~SourceAudit() = default;

bool SourceAudit::readLines(PlatformFile& source) {
  Audit& a = state_->audit;
  // The reader's block, for the reason it gives.
  std::vector<char> block(kSourceReadBlock);
  const bool read =
      readInBlocks(source, block.data(), block.size(),
                   [&](const char* data, std::size_t size) { auditBlock(a, data, size); });
  if (!read) return false;
  auditLastLine(a);
  return true;
}

void SourceAudit::readLinesFromText(std::string_view text, std::size_t blockSize) {
  Audit& a = state_->audit;
  for (std::size_t at = 0; at < text.size(); at += blockSize) {
    auditBlock(a, text.data() + at, std::min(blockSize, text.size() - at));
  }
  auditLastLine(a);
}

void SourceAudit::finish(const TendonTable& table, const SourceLineReport& lines) {
  Audit& a = state_->audit;
  reportLineReading(a, lines);
  noteTendons(a, table);
  if (table.empty()) {
    a.lineNumber = 0;
    // The converter writes nothing for such a source, so whatever outputs
    // the folder holds are no conversion of it.
    a.report(FindingKind::kMismatch, 0,
             noTendonMismatchText(
                 a.say, noTendonText(noTendonReasonOf(a.start, lines.tendonLines), a.say, a.file)));
  }
}
