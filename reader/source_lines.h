#ifndef TENDON_READER_SOURCE_LINES_H_
#define TENDON_READER_SOURCE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reader/held_key.h"
#include "reader/held_number.h"

struct SourceLineReport;
enum class LineLoss : std::uint8_t;

// The source's line rules, in one place for the converter's reader and the
// inspector's own pass over the lines, so that the two cannot drift: where
// a line ends, what of a long line is held, what a carriage return inside a
// line leaves unread, the byte-order mark that belongs to no line, the cut
// of a name and the runs of a tendon prefix.

// A line as it is read: its bytes, or (a line too long to hold) its first
// three tokens with one space between them and what the rest of it told.
struct HeldLine {
  std::string_view text;
  bool tokensOnly = false;
  // For tokensOnly; see returnsInLine.
  bool returnThenText = false;
  bool returnThenTendon = false;
  // For tokensOnly: the text holds only the bytes a report shows of a line
  // whose first token is no TDN or holds no tendon prefix, and whether
  // "tdn[" in any case stands in that token is told here (see
  // firstTokenMentionsTendon).
  bool cut = false;
  bool mentionsTendon = false;
  std::size_t firstTokenBytes = 0;  // for cut: that token's whole length
  // For cut: whether "TDN[" stands in that token (see firstTokenHoldsPrefixStart).
  bool prefixStart = false;
  // The text ends at a zero byte, and "tdn[" in any case stands after it
  // in the line: a tendon line that is not read.
  bool zeroThenTendon = false;
  // For tokensOnly: the text holds only the first kHeldKeyBytes of the key
  // after the first token's tendon prefix, and this the rest (see heldKeyOf).
  const KeyRest* keyRest = nullptr;
};

// A line that a block of input left unfinished. Held as its bytes while it
// is short (nearly every line a block cuts); a longer one as its first
// three tokens (only they decide what a line sets) and what returnsInLine
// needs of the rest, so that a line of any length costs only its tokens.
struct PendingSourceLine {
  bool pending = false;
  bool raw = true;
  std::string text;
  int tokens = 0;
  bool inToken = false;
  bool complete = false;     // the three tokens are held
  bool afterReturn = false;  // a carriage return since the last token
  bool tokenAfterReturn = false;
  int tendonMark = 0;  // bytes of "TDN[" matched in such a token
  bool returnThenText = false;
  bool returnThenTendon = false;
  bool ended = false;  // at a zero byte: nothing after it counts
  // After that zero, only whether "tdn[" in any case follows in the line:
  // the bytes of it matched so far.
  int zeroTendonMark = 0;
  bool zeroThenTendon = false;
  // Of a line held as tokens, only the bytes it can show are kept where no
  // more decide what it sets: its second token's first bytes, and all of
  // a line whose first token does not begin with TDN, which sets nothing
  // and is told only by whether "tdn[" in any case stands in that token
  // (`mentionsTendon`, noted as the token goes by, from its `recent`
  // bytes). So a token of any length costs little memory, but a value
  // that a TDN line reads.
  bool notTendon = false;
  bool cut = false;
  bool mentionsTendon = false;
  std::size_t firstTokenBytes = 0;
  char recent[3] = {};
  bool prefixStart = false;  // "TDN[" stands in the first token
  // The same for a first token that begins with TDN while no tendon prefix
  // has ended in it: past its shown bytes, only a prefix that ends later,
  // and the key after it, go in (`prefix`: its bytes matched so far).
  bool firstTokenCut = false;
  bool prefixFound = false;
  std::string prefix;
  // The key after the first prefix found goes in up to kHeldKeyBytes;
  // `key` notes all of it.
  KeyRest key;
  std::size_t secondTokenBytes = 0;
  // The same for the value token of a TDN line whose key reads no value
  // (a key the reader does not know, tendon 0): its first bytes; and of a
  // text value no output holds (M): the bytes its record keeps.
  std::size_t valueMostBytes = SIZE_MAX;
  std::size_t valueTokenBytes = 0;
  // The value token of a key that reads a number, past its first
  // kHeldNumberBytes: only what can change the number read and where it
  // ends (see reader/held_number.h).
  HeldNumber number;
};

// The runs of zero bytes of the line being read, told as lost once the
// line itself is: the one that may go on into the next block, and those
// that ended (the first few; the others counted).
struct ZeroRunsOfLine {
  std::uint64_t openOffset = 0;
  std::uint64_t openLength = 0;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ended;
  std::int64_t endedNotKept = 0;
};

// The lines of a source as its blocks come: the line they leave unfinished
// and, at the start of the file, what of a byte-order mark (EF BB BF) they
// have given so far. The mark belongs to no line; bytes held for one that
// turn out to be none are text.
struct SourceLineSplit {
  PendingSourceLine pending;
  // Until the first bytes tell whether a mark begins the file; false for
  // bytes that begin after its start, where a mark is text.
  bool atFileStart = true;
  std::uint8_t markBytes = 0;
  // A mark began the file: known before the first line is given.
  bool byteOrderMark = false;
  ZeroRunsOfLine zeroRuns;
  std::uint64_t bytesFed = 0;  // from the input's first byte
};

// Notes the runs of zero bytes in [from, to) of a line, `from` at input
// offset `offset`; a run that reaches `to` may go on in the next block.
void scanZeroRuns(ZeroRunsOfLine& runs, const char* from, const char* to, std::uint64_t offset);

// Tells as lost, after the line that holds them (the report's last line),
// the line's runs of kDamagingZeroRun zero bytes or more: what stood there
// is gone, whatever the line's text was. Leaves `runs` empty.
void noteZeroRuns(ZeroRunsOfLine& runs, SourceLineReport& report);

// A line held longer than this is held as its tokens, and shown as them
// however it was read, so that a report does not depend on where the
// blocks fell.
inline constexpr std::size_t kHeldLineBytes = 4096;

// Adds the bytes [data, end) of an unfinished line.
void appendPendingText(PendingSourceLine& line, const char* data, const char* end);

// The line that `pending` holds, once its line feed or the input's end is
// reached (closing what it holds of a long number); a view into it, good
// until it is reset.
HeldLine pendingHeldLine(PendingSourceLine& pending);

// What the carriage returns after a line's first token tell: a file whose
// lines end in carriage returns alone reads as one line, whose further
// statements are not read. `thenText`: some text follows one of them;
// `thenTendon`: a token right after one names a tendon ("TDN[" in any case).
struct ReturnsInLine {
  bool thenText = false;
  bool thenTendon = false;
};
ReturnsInLine returnsInLine(const HeldLine& line);

// What a line leaves unread after what it sets, as a loss (kNone for
// none): after a carriage return, any text in a tendon line and a tendon
// line in another (returnsInLine); after a zero byte, a tendon line.
LineLoss unreadTextLoss(const HeldLine& line, bool tendonLine);

// The line as a report shows it: its bytes, or the first three tokens of a
// line longer than kHeldLineBytes, cut to one byte more than is shown (so
// that a report can tell it was cut).
std::string shownLine(const HeldLine& line);

// Whether "tdn[" in any case stands in `text`.
bool mentionsTendonIgnoringCase(std::string_view text);

// Whether "tdn[" in any case stands in `line`'s first token `token`, of
// which a cut line holds only the first bytes.
inline bool firstTokenMentionsTendon(const HeldLine& line, std::string_view token) {
  return line.cut ? line.mentionsTendon : mentionsTendonIgnoringCase(token);
}

// Whether "TDN[" stands in `line`'s first token `token`, of which a cut
// line holds only the first bytes.
inline bool firstTokenHoldsPrefixStart(const HeldLine& line, std::string_view token) {
  return line.cut ? line.prefixStart : token.find("TDN[") != std::string_view::npos;
}

// The key `key` that `line`'s first token holds after its tendon prefix.
inline HeldKey heldKeyOf(const HeldLine& line, std::string_view key) {
  return HeldKey{key, line.keyRest};
}

// The whole length of `line`'s first token `token`.
inline std::size_t firstTokenLength(const HeldLine& line, std::string_view token) {
  return line.cut ? line.firstTokenBytes : token.size();
}

// The name a Name value gives: the first byte and the last two dropped, as
// the source writes names "name";.
inline std::string_view cutNameValue(std::string_view value) {
  if (value.size() >= 3) return value.substr(1, value.size() - 3);
  if (value.size() == 2) return value.substr(1, 1);
  return {};
}

// Whether a Name value is written as "name"; so that the cut keeps the name.
inline bool isQuotedName(std::string_view value) {
  return value.size() >= 3 && value.front() == '"' && value[value.size() - 2] == '"' &&
         value.back() == ';';
}

// Whether a TDN line whose prefix has `digits` digits of value `number`
// starts a run of lines of another prefix than the one before, held in
// `lastDigits` and `lastNumber` (a digit count of 0: no TDN line yet). The
// texts "TDN[" digits "]." are the same exactly when both agree, so that
// TDN[1]. and TDN[01]. differ.
inline bool startsTendonRun(std::size_t& lastDigits, int& lastNumber, std::size_t digits,
                            int number) {
  if (digits == lastDigits && number == lastNumber) return false;
  lastDigits = digits;
  lastNumber = number;
  return true;
}

namespace source_lines_detail {

inline const char* findZero(const char* from, const char* end) {
  const void* zero = std::memchr(from, '\0', static_cast<std::size_t>(end - from));
  return zero == nullptr ? end : static_cast<const char*>(zero);
}

// Whether "tdn[" in any case completes in [from, to), `mark` bytes of it
// matched before `from` (and after, when not).
bool matchTendonMarkIn(int& mark, const char* from, const char* to);

// `line` as given with its zero runs `runs`: a line that holds a run long
// enough to be damage is told by the run, not again for what the zero
// hides.
HeldLine withZeroRuns(const ZeroRunsOfLine& runs, HeldLine line);

// Takes the bytes of a byte-order mark at the start of the file off the
// front of [data, data + size), advancing past them. Returns the bytes held
// for a mark that the bytes now show to be text, which come before the
// rest.
std::string_view takeByteOrderMark(SourceLineSplit& split, const char*& data, std::size_t& size);

// The bytes held for a mark when the input ends: text.
std::string_view heldMarkBytes(SourceLineSplit& split);

// [data, data + size) at input offset `offset`; see splitSourceLines.
template <typename Fast, typename OnLine>
void splitLines(SourceLineSplit& split, const char* data, std::size_t size, std::uint64_t offset,
                Fast&& fast, OnLine&& onLine) {
  PendingSourceLine& pending = split.pending;
  const char* const block = data;
  const auto scanZeros = [&](const char* from, const char* to) {
    scanZeroRuns(split.zeroRuns, from, to, offset + static_cast<std::uint64_t>(from - block));
  };
  const char* const end = data + size;
  const char* zeroAt = findZero(data, end);
  while (data < end) {
    if (!pending.pending) {
      if (const char* next = fast(data, end)) {
        data = next;
        continue;
      }
    }
    const char* feed =
        static_cast<const char*>(std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
    if (feed == nullptr) {
      if (zeroAt < end) scanZeros(data, end);
      appendPendingText(pending, data, end);
      return;
    }
    if (zeroAt < feed) scanZeros(data, feed);
    if (!pending.pending) {
      const char* lineEnd = feed;
      if (lineEnd > data && lineEnd[-1] == '\r') --lineEnd;
      HeldLine line;
      if (zeroAt < lineEnd) {
        int mark = 0;
        line.zeroThenTendon = matchTendonMarkIn(mark, zeroAt + 1, feed);
        lineEnd = zeroAt;
      }
      line.text = std::string_view(data, static_cast<std::size_t>(lineEnd - data));
      onLine(withZeroRuns(split.zeroRuns, line));
    } else {
      appendPendingText(pending, data, feed);
      onLine(withZeroRuns(split.zeroRuns, pendingHeldLine(pending)));
      pending = PendingSourceLine();
    }
    if (split.zeroRuns.openLength != 0 || !split.zeroRuns.ended.empty())
      split.zeroRuns = ZeroRunsOfLine();
    data = feed + 1;
    if (zeroAt < data) zeroAt = findZero(data, end);
  }
}

inline const char* noFastLine(const char*, const char*) { return nullptr; }

}  // namespace source_lines_detail

// Splits `size` bytes of source text into lines and gives every line they
// complete to `onLine(const HeldLine&)`; the unfinished rest waits in
// `split` for the next call. A line ends at a line feed, a carriage return
// before it is no part of it, and its text ends at its first zero byte.
// While a line is given, `split.zeroRuns` holds its runs of zero bytes
// (for noteZeroRuns); they are dropped after it. Before each line that
// starts in the block, `fast(begin, end)` may read it straight from the
// block and return where the next one starts, or return null to leave it
// to `onLine`; such a line holds no zero byte.
template <typename Fast, typename OnLine>
void splitSourceLines(SourceLineSplit& split, const char* data, std::size_t size, Fast&& fast,
                      OnLine&& onLine) {
  std::uint64_t offset = split.bytesFed;
  split.bytesFed += size;
  if (split.atFileStart) {
    const char* const before = data;
    const std::string_view held = source_lines_detail::takeByteOrderMark(split, data, size);
    // Bytes held for a mark are the file's first.
    if (!held.empty())
      source_lines_detail::splitLines(split, held.data(), held.size(), 0, fast, onLine);
    offset += static_cast<std::uint64_t>(data - before);
  }
  source_lines_detail::splitLines(split, data, size, offset, fast, onLine);
}

// Gives the last line, when the input did not end with a line feed.
template <typename OnLine>
void finishSourceLines(SourceLineSplit& split, OnLine&& onLine) {
  const std::string_view held = source_lines_detail::heldMarkBytes(split);
  if (!held.empty()) {
    source_lines_detail::splitLines(split, held.data(), held.size(), 0,
                                    source_lines_detail::noFastLine, onLine);
  }
  PendingSourceLine& pending = split.pending;
  if (!pending.pending) return;
  onLine(source_lines_detail::withZeroRuns(split.zeroRuns, pendingHeldLine(pending)));
  pending = PendingSourceLine();
  split.zeroRuns = ZeroRunsOfLine();
}

#endif  // TENDON_READER_SOURCE_LINES_H_
