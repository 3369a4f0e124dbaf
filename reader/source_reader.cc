#include "reader/source_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>

#include "reader/decimal_parse.h"
#include "reader/key_values.h"
#include "reader/line_value.h"
#include "reader/point_line.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

namespace {

// Grows the points of `record` to hold 0-based entry `entry`: in doublings
// rather than point by point (entries past the highest index read as zero
// points all the same), and a tendon's first points at once to the
// `likelyPoints` of the tendon before it, since a project's tendons mostly
// have alike numbers of points and every page the doublings touch costs
// the process a fault. Apart from the setting of a coordinate, which runs
// for nearly every line. A piece's reader counts the room it takes, and
// refuses to take more than its share (SourceChangeLog::outgrown): false.
[[gnu::noinline]] bool growPoints(TendonRecord& record, std::size_t entry,
                                  SourceReaderState& state) {
  // Starting from room for a few points, as every tendon has a few.
  constexpr std::size_t kFirstPoints = 16;
  const std::size_t before = record.points.size();
  const std::size_t first = before == 0 ? std::max(kFirstPoints, state.likelyPoints) : 0;
  const std::size_t doubled = std::max({entry + 1, 2 * before, first});
  const std::size_t after = std::min<std::size_t>(doubled, kMaxTendonPoints);
  if (state.changes && !state.changes->takeRoom(after - before)) return false;
  record.points.resize(after);
  return true;
}

int axisOfMark(char axisMark) { return axisMark == 'X' ? 0 : axisMark == 'Y' ? 1 : 2; }

// Sets the coordinate that `axisMark` names (X, Y, anything else Z) of
// point `index` (from 1) to `coordinate`. Returns the axis set (0 x, 1 y,
// 2 z).
inline int setPointCoordinate(TendonRecord& record, int index, char axisMark, double coordinate,
                              SourceReaderState& state) {
  const std::size_t entry = static_cast<std::size_t>(index - 1);
  if (record.points.size() <= entry && !growPoints(record, entry, state)) {
    return axisOfMark(axisMark);
  }
  TendonPoint& point = record.points[entry];
  switch (axisMark) {
    case 'X':
      point.x = coordinate;
      if (index > record.pointCount) record.pointCount = index;
      return 0;
    case 'Y':
      point.y = coordinate;
      return 1;
    default:
      point.z = coordinate;
      return 2;
  }
}

// What one line set: a field, or a point's coordinate, and how it was read.
struct LineEffect {
  int field = kNoField;
  int pointIndex = 0;  // from 1, for kPointField
  int axis = 0;
  LineLoss loss = LineLoss::kNone;
  const SourceKey* key = nullptr;  // the row that matched
  std::string_view valueToken;
  std::string_view readAs;  // a near miss: the key meant
  double coordinate = 0.0;  // for kPointField
};

// Sets the coordinate a point's key names; `effect` says which, and how it
// was read.
void readGeometryLine(TendonRecord& record, std::string_view key, std::string_view token,
                      LineEffect& effect, SourceReaderState& state) {
  std::int32_t index = 0;
  if (!parseDecimalInt(pointIndexText(key), index)) {
    effect.loss = LineLoss::kPointIndexNotNumber;
    return;
  }
  effect.pointIndex = index;
  if (index < 1 || index > kMaxTendonPoints) {
    effect.loss = LineLoss::kPointOutOfRange;
    return;
  }
  std::size_t length = 0;
  const double coordinate = parseDecimalDouble(token, length);
  effect.axis = setPointCoordinate(record, index, key.back(), coordinate, state);
  effect.coordinate = coordinate;
  effect.field = kPointField;
  if (isPlainPointKey(key)) {
    effect.loss = numberEnd(token, length);
  } else if (key.find('=') != std::string_view::npos) {
    effect.loss = LineLoss::kKeyGlued;
    effect.readAs = kPointKeyStart;
  } else {
    effect.loss = LineLoss::kUnknownGeometry;
  }
}

// `value` is the line from its value token on, found once for whichever key
// needs it.
LineEffect readKeyLine(TendonRecord& record, std::int64_t sequenceNumber, std::string_view key,
                       std::string_view value, SourceReaderState& state) {
  LineEffect effect;
  effect.valueToken = leadingToken(value);
  if (isPointKey(key)) {
    readGeometryLine(record, key, effect.valueToken, effect, state);
    return effect;
  }
  if (const SourceKey* row = findSourceKey(key)) {
    effect.key = row;
    effect.field = row->field;
    const LineLoss loss = readKeyValue(*row, record, sequenceNumber, effect.valueToken);
    // A value no output holds loses nothing, however it is written.
    if (row->carried) effect.loss = loss;
    return effect;
  }
  LineLoss loss = LineLoss::kNone;
  effect.readAs = nearMissOf(key, loss);
  if (!effect.readAs.empty()) effect.loss = loss;
  return effect;
}

// Notes in the change log what a line set, for the merge of pieces; `entry`
// counts from the log's firstEntry.
void logEffect(SourceChangeLog& log, std::size_t entry, const LineEffect& effect,
               std::int64_t sequenceNumber) {
  if (log.fieldsSet.size() <= entry) {
    log.fieldsSet.resize(entry + 1, 0);
    log.pointsSet.resize(entry + 1);
    log.nameSequence.resize(entry + 1, 0);
  }
  if (effect.field == kPointField) {
    ++log.pointLines;
    log.pointsSet[entry].add(3 * static_cast<std::size_t>(effect.pointIndex - 1) +
                             static_cast<std::size_t>(effect.axis));
    return;
  }
  log.fieldsSet[entry] = static_cast<SourceFieldMask>(log.fieldsSet[entry] | (1u << effect.field));
  if (effect.field == kNameField) log.nameSequence[entry] = sequenceNumber;
}

// The record that `entry` writes to, made when the table does not reach it
// yet. A piece's table starts at the first entry its lines name and moves
// its start down (rarely: sources list their tendons in order) when a later
// line names a lower one.
[[gnu::noinline]] TendonRecord& makeRecordOf(SourceReaderState& state, std::size_t entry) {
  TendonTable& table = state.table;
  std::size_t index = entry;
  if (state.changes) {
    SourceChangeLog& log = *state.changes;
    if (table.empty()) log.firstEntry = entry;
    if (entry < log.firstEntry) {
      const std::size_t more = log.firstEntry - entry;
      table.insert(table.begin(), more, TendonRecord());
      if (!log.fieldsSet.empty()) {
        log.fieldsSet.insert(log.fieldsSet.begin(), more, 0);
        log.pointsSet.insert(log.pointsSet.begin(), more, {});
        log.nameSequence.insert(log.nameSequence.begin(), more, 0);
      }
      log.firstEntry = entry;
    }
    index = entry - log.firstEntry;
  }
  if (table.size() <= index) table.resize(index + 1);
  return table[index];
}

// The same, for nearly every line: a whole source's reader whose table
// already reaches the entry.
inline TendonRecord& recordOf(SourceReaderState& state, std::size_t entry) {
  if (!state.changes && entry < state.table.size()) return state.table[entry];
  return makeRecordOf(state, entry);
}

std::string cutText(std::string_view text, std::size_t most) {
  return std::string(text.substr(0, most));
}

std::string shortestText(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Keeps the start of `key` in `lost`, and its whole length.
void keepKey(LostLine& lost, std::string_view key, std::size_t keyBytes) {
  lost.key = cutText(key, SourceLineReport::kKeptKeyBytes);
  lost.keyBytes = keyBytes;
}

void keepKey(LostLine& lost, std::string_view key) { keepKey(lost, key, key.size()); }

// Counts a lost line and returns its entry to fill, or nullptr when enough
// are kept already.
LostLine* noteLost(SourceReaderState& state, LineLoss why, int tendon, const HeldLine& line) {
  SourceLineReport& report = state.lineReport;
  ++report.lostCount;
  if (report.lost.size() >= SourceLineReport::kKeptLostLines) return nullptr;
  report.lost.emplace_back();
  LostLine& lost = report.lost.back();
  lost.line = report.lines;
  lost.tendon = tendon;
  lost.why = why;
  lost.text = shownLine(line);
  return &lost;
}

void noteNotCarried(SourceReaderState& state, int tendon, std::string_view key, bool kept) {
  SourceLineReport& report = state.lineReport;
  const std::string_view start = key.substr(0, SourceLineReport::kKeptKeyBytes);
  // Only a key longer than its kept start needs its hash to be told apart.
  const std::uint64_t hash = key.size() > start.size() ? notCarriedKeyHash(key) : 0;
  for (NotCarriedKey& known : report.notCarried) {
    if (known.keyBytes == key.size() && known.keyHash == hash && known.key == start) {
      ++known.lines;
      return;
    }
  }
  if (report.notCarried.size() >= SourceLineReport::kKeptNotCarriedKeys) {
    ++report.otherNotCarriedLines;
    return;
  }
  report.notCarried.push_back(
      {std::string(start), key.size(), hash, 1, report.lines, tendon, kept});
}

// Drops the kept lines beyond X that their tendon's X lines have reached
// since: this reader's point counts only grow, and the final ones are at
// least as large. Done only when the kept ones fill up, and no more often
// than once in as many lines as are kept, so that it costs little.
void tidyLinesBeyondX(SourceReaderState& state) {
  LinesBeyondX& beyond = state.beyondX;
  if (beyond.linesSinceTidy < static_cast<std::int64_t>(SourceLineReport::kKeptLostLines)) return;
  beyond.linesSinceTidy = 0;
  const std::size_t first = state.changes ? state.changes->firstEntry : 0;
  std::vector<LineBeyondX>& kept = beyond.kept;
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const LineBeyondX& line) {
                              const std::size_t entry = static_cast<std::size_t>(line.tendon - 1);
                              return entry >= first && entry - first < state.table.size() &&
                                     state.table[entry - first].pointCount >= line.index;
                            }),
             kept.end());
}

void noteLineBeyondX(SourceReaderState& state, int tendon, int index, std::string_view key,
                     std::string_view token, const HeldLine& line) {
  LinesBeyondX& beyond = state.beyondX;
  ++beyond.linesSinceTidy;
  if (beyond.counts.size() <= static_cast<std::size_t>(tendon)) beyond.counts.resize(tendon + 1);
  std::vector<std::uint32_t>& counts = beyond.counts[static_cast<std::size_t>(tendon)];
  if (counts.size() < static_cast<std::size_t>(index))
    counts.resize(static_cast<std::size_t>(index), 0);
  std::uint32_t& count = counts[static_cast<std::size_t>(index - 1)];
  if (count < UINT32_MAX) ++count;
  if (const TendonTable* finished = state.finishedTable) {
    // Decided now: a line the tendon's X lines reach is no loss.
    const std::size_t entry = static_cast<std::size_t>(tendon - 1);
    if (entry < finished->size() && index <= (*finished)[entry].pointCount) return;
  } else if (beyond.kept.size() >= SourceLineReport::kKeptLostLines) {
    tidyLinesBeyondX(state);
  }
  if (beyond.kept.size() >= SourceLineReport::kKeptLostLines) {
    if (state.finishedTable == nullptr) beyond.overflowed = true;
    return;
  }
  beyond.kept.push_back({state.lineReport.lines, tendon, index,
                         cutText(key, SourceLineReport::kKeptKeyBytes), key.size(),
                         cutText(token, SourceLineReport::kKeptKeyBytes), shownLine(line)});
}

// A name that a UTF-8 source could not give whole: kept aside until the
// whole source tells whether it is UTF-8. A reader at the file's start
// that has seen a byte no UTF-8 source holds knows it is not.
void noteNameIfUtf8(SourceReaderState& state, int tendon, const HeldLine& line,
                    std::string_view key, const TendonRecord& record) {
  const SourceEncodingScan& scan = state.encoding;
  if (scan.fromFileStart && scan.malformed && !state.byteOrderMark()) return;
  if (fitsGbk(record.Name)) return;
  ++state.namesIfUtf8Count;
  if (state.namesIfUtf8.size() >= SourceLineReport::kKeptLostLines) return;
  LostLine lost;
  lost.line = state.lineReport.lines;
  lost.tendon = tendon;
  lost.why = LineLoss::kNameNotGbk;
  lost.key = cutText(key, SourceLineReport::kKeptKeyBytes);
  // The name as written, and as the name table will hold it.
  lost.token = cutText(record.Name, SourceLineReport::kKeptKeyBytes);
  utf8ToGbk(lost.token, lost.readAs);
  lost.text = shownLine(line);
  state.namesIfUtf8.push_back(std::move(lost));
}

// Notes how a tendon line of tendon `tendon` (entry's record `record`) was
// read, once its key has set what it sets.
void classifyTendonLine(SourceReaderState& state, const HeldLine& line, int tendon,
                        std::string_view key, const LineEffect& effect,
                        const TendonRecord& record) {
  LineLoss loss = effect.loss;
  if (loss == LineLoss::kNone) loss = unreadTextLoss(line, true);
  if (loss != LineLoss::kNone) {
    if (LostLine* lost = noteLost(state, loss, tendon, line)) {
      keepKey(*lost, key);
      lost->token = cutText(effect.valueToken, SourceLineReport::kKeptKeyBytes);
      lost->meant = std::string(effect.readAs);
      lost->pointIndex = effect.pointIndex;
      if (effect.field == kPointField) {
        lost->pointAxis = effect.axis;
        lost->readAs = shortestText(effect.coordinate);
      } else if (loss == LineLoss::kNameForm) {
        lost->readAs = cutText(record.Name, SourceLineReport::kKeptKeyBytes);
      }
    }
    return;
  }
  if (effect.field == kNoField) {
    noteNotCarried(state, tendon, key, false);
    return;
  }
  if (effect.field == kNameField) noteNameIfUtf8(state, tendon, line, key, record);
  if (effect.key != nullptr && !effect.key->carried) {
    noteNotCarried(state, tendon, key, true);
    return;
  }
  if (effect.field == kPointField && effect.axis != 0 && effect.pointIndex > record.pointCount) {
    noteLineBeyondX(state, tendon, effect.pointIndex, key, effect.valueToken, line);
  }
}

// Takes the point count of the tendon that the lines leave as the likely
// one of the next, none included: a tendon of many points followed by
// tendons whose lines set no X would otherwise give each of them its room.
void noteLeftTendonPoints(SourceReaderState& state) {
  state.likelyPoints = 0;
  if (state.currentEntry < 0 || state.lastPrefixDigits == 0) return;
  std::size_t index = static_cast<std::size_t>(state.currentEntry);
  if (state.changes) {
    if (index < state.changes->firstEntry) return;
    index -= state.changes->firstEntry;
  }
  if (index < state.table.size()) {
    state.likelyPoints = static_cast<std::size_t>(state.table[index].pointCount);
  }
}

// Notes the prefix of a TDN line; returns the entry the line writes to, or
// -1 for tendon 0, which is counted as a change but has no record to set.
std::int32_t enterTendonPrefix(SourceReaderState& state, std::size_t digitCount, int tendonNumber) {
  ++state.lineReport.tendonLines;
  if (state.changes && !state.changes->sawPrefix) {
    state.changes->sawPrefix = true;
    state.changes->firstPrefixDigits = digitCount;
    state.changes->firstPrefixNumber = tendonNumber;
  }
  if (digitCount != state.lastPrefixDigits || tendonNumber != state.lastPrefixNumber) {
    noteLeftTendonPoints(state);
    startsTendonRun(state.lastPrefixDigits, state.lastPrefixNumber, digitCount, tendonNumber);
    state.currentEntry = tendonNumber - 1;
    ++state.sequenceNumber;
  }
  if (tendonNumber > state.highestTendonNumber) state.highestTendonNumber = tendonNumber;
  return state.currentEntry;
}

void logLineEffect(SourceReaderState& state, std::size_t entry, const LineEffect& effect) {
  if (state.changes && effect.field != kNoField) {
    logEffect(*state.changes, entry - state.changes->firstEntry, effect, state.sequenceNumber);
  }
}

// Notes for a whole source's reader that a line has the key of a field (a
// piece's log holds it). Apart from the point lines, which set no field.
[[gnu::noinline]] void noteFieldGiven(SourceReaderState& state, std::size_t entry,
                                      const LineEffect& effect) {
  if (state.changes || effect.field == kNoField || effect.field == kPointField) return;
  std::vector<std::uint16_t>& given = state.lineReport.fieldsGiven;
  if (given.size() <= entry) given.resize(entry + 1, 0);
  given[entry] = static_cast<std::uint16_t>(given[entry] | (1u << effect.field));
}

void noteTendonZero(SourceReaderState& state, const HeldLine& line, std::string_view key) {
  if (LostLine* lost = noteLost(state, LineLoss::kTendonZero, 0, line)) {
    keepKey(*lost, key);
  }
}

// A point line of the common shape (reader/point_line.h), read without
// looking at its tokens one by one. Its checks are the general way's for
// that shape, taken only as far as the line needs them.
bool readPointLine(SourceReaderState& state, const HeldLine& held) {
  const std::string_view line = held.text;
  PointLine point;
  if (!matchPointLine(line, point)) return false;
  const std::int32_t current = enterTendonPrefix(state, point.tendonDigits, point.tendonNumber);
  const std::string_view key = line.substr(point.prefixLength, point.tokenEnd - point.prefixLength);
  if (current < 0) {
    noteTendonZero(state, held, key);
    return true;
  }
  const std::size_t entry = static_cast<std::size_t>(current);
  TendonRecord& record = recordOf(state, entry);
  LineEffect effect;
  effect.pointIndex = point.index;
  const std::string_view value = lineValueTextAfter(line, point.tokenEnd);
  if (point.index < 1 || point.index > kMaxTendonPoints) {
    // Told with its value token, as the general way tells it.
    effect.loss = LineLoss::kPointOutOfRange;
    effect.valueToken = leadingToken(value);
    classifyTendonLine(state, held, point.tendonNumber, key, effect, record);
    return true;
  }
  std::size_t length = 0;
  const double coordinate = parseDecimalDouble(value, length);
  effect.field = kPointField;
  effect.axis = setPointCoordinate(record, point.index, point.axisMark, coordinate, state);
  effect.coordinate = coordinate;
  logLineEffect(state, entry, effect);
  const char axis = point.axisMark;
  const bool plainAxis = axis == 'X' || axis == 'Y' || axis == 'Z' || axis == 'z';
  // The common line ends with its number and has no carriage return before
  // it nor a tendon line hidden by a zero: then it is carried, and only a Y
  // or Z line beyond the tendon's last X needs a note.
  const std::size_t beforeValue =
      static_cast<std::size_t>(value.data() - line.data()) - point.tokenEnd;
  if (plainAxis && length > 0 && length == value.size() && !held.tokensOnly &&
      !held.zeroThenTendon &&
      std::memchr(line.data() + point.tokenEnd, '\r', beforeValue) == nullptr) {
    if (effect.axis != 0 && point.index > record.pointCount) {
      noteLineBeyondX(state, point.tendonNumber, point.index, key, value, held);
    }
    return true;
  }
  effect.valueToken = leadingToken(value);
  if (plainAxis) {
    effect.loss = numberEnd(effect.valueToken, length);
  } else if (axis == '=') {
    // As the general way tells a point key with '=' in it.
    effect.loss = LineLoss::kKeyGlued;
    effect.readAs = kPointKeyStart;
  } else {
    effect.loss = LineLoss::kUnknownGeometry;
  }
  classifyTendonLine(state, held, point.tendonNumber, key, effect, record);
  return true;
}

// A line that is no tendon line, whose first token is `token`: lost when it
// plainly means one (`meant`), or when a carriage return inside it hides a
// tendon line after it (a file whose lines end in carriage returns alone),
// or a zero byte does.
void notePassedOver(SourceReaderState& state, const HeldLine& held, std::string_view token,
                    LineLoss meant) {
  if (meant == LineLoss::kNone) meant = unreadTextLoss(held, false);
  if (meant == LineLoss::kNone) return;
  if (LostLine* lost = noteLost(state, meant, 0, held)) {
    keepKey(*lost, token, firstTokenLength(held, token));
  }
}

void readLine(SourceReaderState& state, const HeldLine& held) {
  ++state.lineReport.lines;
  if (readPointLine(state, held)) return;
  const std::string_view line = held.text;
  std::size_t at = 0;
  const std::string_view token = nextToken(line, at);
  if (token.size() < 3 || token[0] != 'T' || token[1] != 'D' || token[2] != 'N') {
    notePassedOver(state, held, token,
                   firstTokenMentionsTendon(held, token) ? LineLoss::kPrefixCase : LineLoss::kNone);
    return;
  }
  const TendonPrefixMatch prefix = findTendonPrefix(token);
  if (!prefix.found) {
    notePassedOver(state, held, token,
                   firstTokenHoldsPrefixStart(held, token) ? LineLoss::kNoPrefix : LineLoss::kNone);
    return;
  }
  const std::int32_t current = enterTendonPrefix(state, prefix.digitCount, prefix.tendonNumber);
  const std::string_view key = token.substr(prefix.position + prefix.length);
  if (current < 0) {
    noteTendonZero(state, held, key);
    return;
  }
  const std::size_t entry = static_cast<std::size_t>(current);
  TendonRecord& record = recordOf(state, entry);
  const std::string_view value = lineValueTextAfter(line, at);
  const LineEffect effect = readKeyLine(record, state.sequenceNumber, key, value, state);
  logLineEffect(state, entry, effect);
  noteFieldGiven(state, entry, effect);
  classifyTendonLine(state, held, prefix.tendonNumber, key, effect, record);
}

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// A line at `begin` of the common point shape whose value is a number that
// ends the line, "TDN[t].VGeo[i].X = value" then a line feed (after one
// carriage return or none), is read here straight from the block: its end
// is found where its number ends rather than searched for, and it is set as
// readPointLine sets such a line, which the general way reads as carried.
// Returns the start of the next line, or null, having changed nothing, for
// any other line or one the block does not hold to its line feed: those go
// the general way. The blanks and tabs around the second token and the
// bytes above ' ' in it split the line where the general way splits it, and
// no zero byte can stand in such a line.
const char* readCarriedPointLine(SourceReaderState& state, const char* begin, const char* end) {
  PointLine point;
  if (!matchPointLine(std::string_view(begin, static_cast<std::size_t>(end - begin)), point)) {
    return nullptr;
  }
  const char axis = point.axisMark;
  if (point.tendonNumber < 1 || point.index < 1 || point.index > kMaxTendonPoints ||
      (axis != 'X' && axis != 'Y' && axis != 'Z' && axis != 'z')) {
    return nullptr;
  }
  const char* p = begin + point.tokenEnd;
  if (end - p >= 4 && p[0] == ' ' && p[1] == '=' && p[2] == ' ' && !isBlankOrTab(p[3])) {
    // " = ", as nearly every line has it.
    p += 3;
  } else {
    if (p == end || !isBlankOrTab(*p)) return nullptr;
    while (p < end && isBlankOrTab(*p)) ++p;
    const char* const second = p;
    while (p<end&& static_cast<unsigned char>(*p)> ' ') ++p;
    if (p == second || p == end || !isBlankOrTab(*p)) return nullptr;
    while (p < end && isBlankOrTab(*p)) ++p;
  }
  double coordinate = 0.0;
  const char* const lineEnd = parsePlainDecimal(p, end, coordinate);
  if (lineEnd == nullptr) return nullptr;
  const std::size_t length = static_cast<std::size_t>(lineEnd - p);
  const char* feed = lineEnd;
  if (feed < end && *feed == '\r') ++feed;
  if (feed == end || *feed != '\n') return nullptr;

  ++state.lineReport.lines;
  const std::size_t entry =
      static_cast<std::size_t>(enterTendonPrefix(state, point.tendonDigits, point.tendonNumber));
  TendonRecord& record = recordOf(state, entry);
  LineEffect effect;
  effect.field = kPointField;
  effect.pointIndex = point.index;
  effect.axis = setPointCoordinate(record, point.index, axis, coordinate, state);
  logLineEffect(state, entry, effect);
  if (effect.axis != 0 && point.index > record.pointCount) {
    const std::string_view line(begin, static_cast<std::size_t>(lineEnd - begin));
    noteLineBeyondX(state, point.tendonNumber, point.index,
                    line.substr(point.prefixLength, point.tokenEnd - point.prefixLength),
                    std::string_view(p, length), HeldLine{line});
  }
  return feed + 1;
}

}  // namespace

void feedSourceBytes(SourceReaderState& state, const char* data, std::size_t size) {
  // A piece that outgrew its room is read for nothing: what its later lines
  // would make (a record for each tendon) is left unmade.
  const auto outgrown = [&] { return state.changes && state.changes->outgrown; };
  if (outgrown()) return;
  scanSourceEncoding(state.encoding, data, size);
  splitSourceLines(
      state.lines_, data, size,
      [&](const char* begin, const char* end) {
        return outgrown() ? end : readCarriedPointLine(state, begin, end);
      },
      [&](const HeldLine& line) {
        readLine(state, line);
        noteZeroRuns(state.lines_.zeroRuns, state.lineReport);
      });
  state.encoding.byteOrderMark = state.lines_.byteOrderMark;
}

TendonTable finishSourceReading(SourceReaderState& state) {
  finishSourceLines(state.lines_, [&](const HeldLine& line) {
    readLine(state, line);
    noteZeroRuns(state.lines_.zeroRuns, state.lineReport);
  });
  TendonTable table = std::move(state.table);
  if (!state.changes) {
    table.resize(static_cast<std::size_t>(state.highestTendonNumber));
    if (isUtf8Source(state.encoding)) {
      convertNamesToGbk(table);
      takeNamesNotGbk(state, state.lineReport);
    }
  }
  return table;
}

void takeNamesNotGbk(SourceReaderState& state, SourceLineReport& report) {
  takeNamesNotGbk(state.namesIfUtf8, state.namesIfUtf8Count, report);
  state.namesIfUtf8Count = 0;
}

TendonTable readTendonTableFromText(std::string_view text, SourceLineReport* lines) {
  SourceReaderState state;
  feedSourceBytes(state, text.data(), text.size());
  TendonTable table = finishSourceReading(state);
  if (lines != nullptr) {
    *lines = std::move(state.lineReport);
    decideLinesBeyondX(state.beyondX, table, 0, *lines);
    if (lineReportOverflowed(state)) {
      readLineReportAgain(table, *lines, [&](SourceReaderState& again) {
        feedSourceBytes(again, text.data(), text.size());
        return true;
      });
    }
  }
  return table;
}
