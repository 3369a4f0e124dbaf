#include "reader/source_lines.h"

#include <cstdint>

#include "platform/ascii_text.h"
#include "reader/line_report.h"
#include "reader/source_keys.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

namespace {

// Only the first three tokens of a line decide what it sets: the key, the
// ignored second token and the value.
constexpr int kTokensThatMatter = 3;

constexpr std::string_view kTendonMark = "TDN[";

// One more byte of a token matched against "TDN[" in any case; the mark
// repeats no start of itself, so a miss starts over from this byte.
int matchTendonMark(int matched, char c) {
  const char u = upperByte(c);
  if (u == kTendonMark[static_cast<std::size_t>(matched)]) return matched + 1;
  return u == kTendonMark[0] ? 1 : 0;
}

// The bytes of a token that a report can show of it (a line is shown cut
// to kKeptLineBytes).
constexpr std::size_t kShownTokenBytes = SourceLineReport::kKeptLineBytes;

bool isDigitByte(char c) { return c >= '0' && c <= '9'; }

// One more byte of a first token matched against a tendon prefix, "TDN["
// with 1 to 3 digits and "].", as findTendonPrefix finds it: the first
// one to end is the one that starts first, as no prefix holds the start
// of another.
void matchPrefixByte(PendingSourceLine& line, char c) {
  std::string& matched = line.prefix;
  const std::size_t digits =
      matched.size() > kTendonMark.size() ? matched.size() - kTendonMark.size() : 0;
  const bool closed = !matched.empty() && matched.back() == ']';
  bool goesOn = false;
  if (matched.size() < kTendonMark.size()) {
    goesOn = c == kTendonMark[matched.size()];
  } else if (closed) {
    goesOn = c == '.';
  } else if (isDigitByte(c)) {
    goesOn = digits < 3;
  } else {
    goesOn = c == ']' && digits > 0;
  }
  if (goesOn) {
    matched += c;
    line.prefixFound = c == '.';
    return;
  }
  matched.clear();
  if (c == kTendonMark[0]) matched += c;
}

// Notes byte `c` of a held line's first token: whether the token begins
// with TDN, whether "tdn[" in any case or "TDN[" stands in it, and where a
// tendon prefix ends in it.
void noteFirstTokenByte(PendingSourceLine& line, char c) {
  const std::size_t at = line.firstTokenBytes++;
  if (at < 3 && c != "TDN"[at]) line.notTendon = true;
  if (c == '[' && at >= 3 && upperByte(line.recent[0]) == 'T' && upperByte(line.recent[1]) == 'D' &&
      upperByte(line.recent[2]) == 'N') {
    line.mentionsTendon = true;
    if (line.recent[0] == 'T' && line.recent[1] == 'D' && line.recent[2] == 'N')
      line.prefixStart = true;
  }
  if (!line.notTendon && !line.prefixFound) matchPrefixByte(line, c);
  line.recent[0] = line.recent[1];
  line.recent[1] = line.recent[2];
  line.recent[2] = c;
}

// How the key of a line whose first token is `first` reads its value: as
// a number (a point's key or a key of the table, of a tendon that has a
// place), held in bounded memory whatever its length; as a name, held
// whole (the script carries it); as other text, its first kHeldTextBytes,
// all the record keeps. Any other line shows at most the first bytes of
// its value token.
struct ValueHeld {
  HeldNumberKind number = HeldNumberKind::kNone;
  std::size_t mostBytes = kShownTokenBytes;
};
ValueHeld valueHeld(std::string_view first) {
  const TendonPrefixMatch prefix = findTendonPrefix(first);
  if (!prefix.found || prefix.tendonNumber == 0) return {};
  const std::string_view key = first.substr(prefix.position + prefix.length);
  constexpr std::size_t kAll = SIZE_MAX;
  if (isPointKey(key)) return {HeldNumberKind::kDouble, kAll};
  const SourceKey* row = findSourceKey(key);
  if (row == nullptr) return {};
  switch (row->kind) {
    case SourceValueKind::kInteger:
    case SourceValueKind::kFlag:
      return {HeldNumberKind::kInteger, kAll};
    case SourceValueKind::kDouble:
      return {HeldNumberKind::kDouble, kAll};
    case SourceValueKind::kText:
      return {HeldNumberKind::kNone, kHeldTextBytes};
    case SourceValueKind::kName:
      return {HeldNumberKind::kNone, kAll};
  }
  return {};
}

// Whether byte `c` of the token being read, which `starts` it, goes into
// the held text: only what decides what the line sets, and what it shows.
bool keepsTokenByte(PendingSourceLine& line, char c, bool starts) {
  if (line.tokens == 0) {
    const bool found = line.prefixFound;
    noteFirstTokenByte(line, c);
    if (found) {
      noteKeyByte(line.key, c);
      return line.key.bytes <= kHeldKeyBytes;
    }
    if (!line.notTendon && line.firstTokenCut && !found) {
      if (!line.prefixFound) return false;
      // A prefix that ends past the shown bytes goes in whole before its
      // "." and the key after it, as findTendonPrefix and the key read them.
      line.text += line.prefix.substr(0, line.prefix.size() - 1);
      return true;
    }
    if (!line.notTendon && !line.prefixFound && line.text.size() >= kShownTokenBytes) {
      line.firstTokenCut = true;
      return false;
    }
  }
  if (line.tokens == 1 && starts) line.secondTokenBytes = 0;
  if (line.tokens == 1 && ++line.secondTokenBytes > kShownTokenBytes) {
    line.cut = true;
    return false;
  }
  if (line.notTendon && line.text.size() >= kShownTokenBytes) {
    line.cut = true;
    return false;
  }
  if (line.tokens == 2 && starts && !line.notTendon) {
    const ValueHeld held = valueHeld(std::string_view(line.text).substr(0, line.text.find(' ')));
    line.number.kind = held.number;
    line.valueMostBytes = held.mostBytes;
  }
  if (line.tokens == 2 && line.number.kind != HeldNumberKind::kNone)
    return keepsNumberByte(line.number, c);
  return !(line.tokens == 2 && ++line.valueTokenBytes > line.valueMostBytes);
}

// Adds bytes of a line held as its tokens. Neither a run of whitespace nor
// anything after the value token changes what the line sets; of the rest
// only what returnsInLine tells is noted. The bytes hold no zero.
void appendPendingTokens(PendingSourceLine& line, const char* data, const char* end) {
  for (; data < end; ++data) {
    if (line.complete && line.returnThenText && line.returnThenTendon) return;
    const char c = *data;
    if (isSourceSpace(c)) {
      if (line.inToken) {
        line.inToken = false;
        if (line.tokens == 0 && line.firstTokenBytes < 3) line.notTendon = true;
        if (++line.tokens == kTokensThatMatter) line.complete = true;
      }
      if (c == '\r' && line.tokens > 0) line.afterReturn = true;
      continue;
    }
    const bool starts = !line.inToken;
    if (starts) {
      line.inToken = true;
      line.returnThenText = line.returnThenText || line.afterReturn;
      line.tokenAfterReturn = line.afterReturn;
      line.afterReturn = false;
      line.tendonMark = 0;
    }
    // The space between tokens goes in only when another token follows:
    // blanks that end a line of fewer tokens are no part of its text.
    if (!line.complete && keepsTokenByte(line, c, starts)) {
      if (starts && line.tokens > 0) line.text += ' ';
      line.text += c;
    }
    if (line.tokenAfterReturn && !line.returnThenTendon) {
      line.tendonMark = matchTendonMark(line.tendonMark, c);
      if (line.tendonMark == static_cast<int>(kTendonMark.size())) line.returnThenTendon = true;
    }
  }
}

// Ends the run of zero bytes that may go on, keeping it when it is long
// enough to be damage.
void endZeroRun(ZeroRunsOfLine& runs) {
  if (runs.openLength >= kDamagingZeroRun) {
    if (runs.ended.size() < SourceLineReport::kKeptLostLines) {
      runs.ended.emplace_back(runs.openOffset, runs.openLength);
    } else {
      ++runs.endedNotKept;
    }
  }
  runs.openLength = 0;
}

// Adds the bytes [data, end), which hold no zero byte, of an unfinished
// line whose text has not ended.
void appendBeforeZero(PendingSourceLine& line, const char* data, const char* end) {
  if (!line.raw) {
    appendPendingTokens(line, data, end);
    return;
  }
  // One byte over the bound for a carriage return that may end the line,
  // which is no part of it: the line is judged by its length without it
  // (shownLine), as when read whole.
  if (line.text.size() + static_cast<std::size_t>(end - data) <= kHeldLineBytes + 1) {
    line.text.append(data, end);
    return;
  }
  // Too long to hold: from here on only its tokens.
  std::string held;
  held.swap(line.text);
  line.raw = false;
  appendPendingTokens(line, held.data(), held.data() + held.size());
  appendPendingTokens(line, data, end);
}

}  // namespace

void appendPendingText(PendingSourceLine& line, const char* data, const char* end) {
  line.pending = true;
  if (!line.ended) {
    // The text ends at a zero byte: the line is judged by its bytes up to
    // it, as when read whole, however many follow.
    const char* zero = source_lines_detail::findZero(data, end);
    appendBeforeZero(line, data, zero);
    if (zero == end) return;
    line.ended = true;
    if (!line.raw) line.complete = true;
    data = zero + 1;
  }
  if (!line.zeroThenTendon) {
    line.zeroThenTendon = source_lines_detail::matchTendonMarkIn(line.zeroTendonMark, data, end);
  }
}

HeldLine pendingHeldLine(PendingSourceLine& pending) {
  if (!pending.raw && pending.number.kind != HeldNumberKind::kNone) {
    pending.text += heldNumberEnd(pending.number);
    pending.number = HeldNumber();
  }
  std::string_view text = pending.text;
  if (!pending.raw) {
    return HeldLine{
        text,
        true,
        pending.returnThenText,
        pending.returnThenTendon,
        (pending.cut && pending.notTendon) || (pending.firstTokenCut && !pending.prefixFound),
        pending.mentionsTendon,
        pending.firstTokenBytes,
        pending.prefixStart,
        pending.zeroThenTendon,
        pending.key.bytes > kHeldKeyBytes ? &pending.key : nullptr};
  }
  // The bytes up to the line feed, or up to a zero byte: a carriage return
  // just before the line feed is no part of the line, one before the zero
  // is.
  if (!pending.ended && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  HeldLine line{text};
  line.zeroThenTendon = pending.zeroThenTendon;
  return line;
}

LineLoss unreadTextLoss(const HeldLine& line, bool tendonLine) {
  const ReturnsInLine returns = returnsInLine(line);
  if (tendonLine ? returns.thenText : returns.thenTendon) return LineLoss::kCarriageReturn;
  return line.zeroThenTendon ? LineLoss::kZeroByte : LineLoss::kNone;
}

ReturnsInLine returnsInLine(const HeldLine& line) {
  if (line.tokensOnly) return {line.returnThenText, line.returnThenTendon};
  ReturnsInLine returns;
  const std::string_view text = line.text;
  std::size_t at = 0;
  nextToken(text, at);
  // Nearly every line holds no carriage return but the one its line feed
  // takes.
  at = text.find('\r', at);
  while (at != std::string_view::npos) {
    while (at < text.size() && isSourceSpace(text[at])) ++at;
    if (at == text.size()) break;
    returns.thenText = true;
    const std::size_t end = tokenEnd(text, at);
    if (mentionsTendonIgnoringCase(text.substr(at, end - at))) {
      returns.thenTendon = true;
      break;
    }
    at = text.find('\r', end);
  }
  return returns;
}

std::string shownLine(const HeldLine& line) {
  constexpr std::size_t kShown = SourceLineReport::kKeptLineBytes;
  if (line.tokensOnly || line.text.size() <= kHeldLineBytes) {
    return std::string(line.text.substr(0, kShown));
  }
  std::string tokens;
  std::size_t at = 0;
  for (int t = 0; t < kTokensThatMatter && tokens.size() < kShown; ++t) {
    const std::string_view token = nextToken(line.text, at);
    if (token.empty()) break;
    if (t > 0) tokens += ' ';
    tokens += token.substr(0, kShown);
  }
  return tokens.substr(0, kShown);
}

bool mentionsTendonIgnoringCase(std::string_view text) {
  // A byte at a time: the first tokens of the lines of other data it runs
  // for are a few bytes long.
  for (std::size_t at = 3; at < text.size(); ++at) {
    if (text[at] == '[' && upperByte(text[at - 3]) == 'T' && upperByte(text[at - 2]) == 'D' &&
        upperByte(text[at - 1]) == 'N') {
      return true;
    }
  }
  return false;
}

void scanZeroRuns(ZeroRunsOfLine& runs, const char* from, const char* to, std::uint64_t offset) {
  using source_lines_detail::findZero;
  for (const char* at = findZero(from, to); at < to;) {
    const char* runEnd = at;
    while (runEnd < to && *runEnd == '\0') ++runEnd;
    const std::uint64_t start = offset + static_cast<std::uint64_t>(at - from);
    const std::uint64_t length = static_cast<std::uint64_t>(runEnd - at);
    if (runs.openLength > 0 && runs.openOffset + runs.openLength == start) {
      runs.openLength += length;
    } else {
      endZeroRun(runs);
      runs.openOffset = start;
      runs.openLength = length;
    }
    at = findZero(runEnd, to);
  }
}

void noteZeroRuns(ZeroRunsOfLine& runs, SourceLineReport& report) {
  endZeroRun(runs);
  if (runs.ended.empty()) return;
  for (const auto& [offset, length] : runs.ended) {
    ++report.lostCount;
    if (report.lost.size() >= SourceLineReport::kKeptLostLines) continue;
    LostLine lost;
    lost.line = report.lines;
    lost.why = LineLoss::kZeroRun;
    lost.zeroRunOffset = offset;
    lost.zeroRunLength = length;
    report.lost.push_back(std::move(lost));
  }
  report.lostCount += runs.endedNotKept;
  runs = ZeroRunsOfLine();
}
namespace source_lines_detail {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr std::size_t kByteOrderMarkBytes = sizeof kByteOrderMark - 1;

}  // namespace

std::string_view takeByteOrderMark(SourceLineSplit& split, const char*& data, std::size_t& size) {
  while (split.markBytes < kByteOrderMarkBytes && size > 0 &&
         *data == kByteOrderMark[split.markBytes]) {
    ++split.markBytes;
    ++data;
    --size;
  }
  if (split.markBytes == kByteOrderMarkBytes) {
    split.atFileStart = false;
    split.byteOrderMark = true;
    return {};
  }
  // Every byte so far a start of the mark: still undecided.
  if (size == 0) return {};
  return heldMarkBytes(split);
}

bool matchTendonMarkIn(int& mark, const char* from, const char* to) {
  for (; from < to; ++from) {
    mark = matchTendonMark(mark, *from);
    if (mark == static_cast<int>(kTendonMark.size())) return true;
  }
  return false;
}

HeldLine withZeroRuns(const ZeroRunsOfLine& runs, HeldLine line) {
  if (runs.openLength >= kDamagingZeroRun || !runs.ended.empty() || runs.endedNotKept > 0) {
    line.zeroThenTendon = false;
  }
  return line;
}

std::string_view heldMarkBytes(SourceLineSplit& split) {
  if (!split.atFileStart) return {};
  split.atFileStart = false;
  return std::string_view(kByteOrderMark, split.markBytes);
}

}  // namespace source_lines_detail
