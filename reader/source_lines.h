#ifndef TENDON_READER_SOURCE_LINES_H_
#define TENDON_READER_SOURCE_LINES_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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
};

// A line held longer than this is held as its tokens, and shown as them
// however it was read, so that a report does not depend on where the
// blocks fell.
inline constexpr std::size_t kHeldLineBytes = 4096;

// Adds the bytes [data, end) of an unfinished line.
void appendPendingText(PendingSourceLine& line, const char* data, const char* end);

// The line that `pending` holds, once its line feed or the input's end is
// reached; a view into it, good until it is reset.
HeldLine pendingHeldLine(const PendingSourceLine& pending);

// What the carriage returns after a line's first token tell: a file whose
// lines end in carriage returns alone reads as one line, whose further
// statements are not read. `thenText`: some text follows one of them;
// `thenTendon`: a token right after one names a tendon ("TDN[" in any case).
struct ReturnsInLine {
  bool thenText = false;
  bool thenTendon = false;
};
ReturnsInLine returnsInLine(const HeldLine& line);

// The line as a report shows it: its bytes, or the first three tokens of a
// line longer than kHeldLineBytes, cut to one byte more than is shown (so
// that a report can tell it was cut).
std::string shownLine(const HeldLine& line);

// Whether "tdn[" in any case stands in `text`.
bool mentionsTendonIgnoringCase(std::string_view text);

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
inline bool startsTendonRun(std::size_t& lastDigits, int& lastNumber, std::size_t digits, int number) {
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

// Takes the bytes of a byte-order mark at the start of the file off the
// front of [data, data + size), advancing past them. Returns the bytes held
// for a mark that the bytes now show to be text, which come before the
// rest.
std::string_view takeByteOrderMark(SourceLineSplit& split, const char*& data, std::size_t& size);

// The bytes held for a mark when the input ends: text.
std::string_view heldMarkBytes(SourceLineSplit& split);

template <typename Fast, typename OnLine>
void splitLines(PendingSourceLine& pending, const char* data, std::size_t size, Fast&& fast,
                OnLine&& onLine) {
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
      appendPendingText(pending, data, end);
      return;
    }
    if (!pending.pending) {
      const char* lineEnd = feed;
      if (lineEnd > data && lineEnd[-1] == '\r') --lineEnd;
      if (zeroAt < lineEnd) lineEnd = zeroAt;
      onLine(HeldLine{std::string_view(data, static_cast<std::size_t>(lineEnd - data))});
    } else {
      appendPendingText(pending, data, feed);
      onLine(pendingHeldLine(pending));
      pending = PendingSourceLine();
    }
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
// Before each line that starts in the block, `fast(begin, end)` may read it
// straight from the block and return where the next one starts, or return
// null to leave it to `onLine`.
template <typename Fast, typename OnLine>
void splitSourceLines(SourceLineSplit& split, const char* data, std::size_t size, Fast&& fast,
                      OnLine&& onLine) {
  if (split.atFileStart) {
    const std::string_view held = source_lines_detail::takeByteOrderMark(split, data, size);
    if (!held.empty()) source_lines_detail::splitLines(split.pending, held.data(), held.size(), fast, onLine);
  }
  source_lines_detail::splitLines(split.pending, data, size, fast, onLine);
}

// Gives the last line, when the input did not end with a line feed.
template <typename OnLine>
void finishSourceLines(SourceLineSplit& split, OnLine&& onLine) {
  const std::string_view held = source_lines_detail::heldMarkBytes(split);
  if (!held.empty()) {
    source_lines_detail::splitLines(split.pending, held.data(), held.size(), source_lines_detail::noFastLine,
                                    onLine);
  }
  PendingSourceLine& pending = split.pending;
  if (!pending.pending) return;
  onLine(pendingHeldLine(pending));
  pending = PendingSourceLine();
}

#endif  // TENDON_READER_SOURCE_LINES_H_
