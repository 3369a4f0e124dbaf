#include "reader/source_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "reader/decimal_parse.h"
#include "reader/key_values.h"
#include "reader/line_value.h"
#include "reader/point_line.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

// What one line set: a field, or a point's coordinate, and how it was read.
struct SourceLineEffect {
  int field = kNoField;
  int pointIndex = 0;  // from 1, for kPointField
  int axis = 0;
  LineLoss loss = LineLoss::kNone;
  const SourceKey* key = nullptr;  // the row that matched
  std::string_view valueToken;
  std::string_view readAs;  // a near miss: the key meant
  double coordinate = 0.0;  // for kPointField
};

namespace {

using LineEffect = SourceLineEffect;

// Grows the points of `record` to hold 0-based entry `entry`: in doublings
// rather than point by point (entries past the highest index read as zero
// points all the same), and a tendon's first points at once to the
// `likelyPoints` of the tendon before it, since a project's tendons mostly
// have alike numbers of points and every page the doublings touch costs
// the process a fault. Apart from the setting of a coordinate, which runs
// for nearly every line. A piece's reader counts the room it takes, and
// refuses to take more than its share (SourceChangeLog::outgrown): false.
[[gnu::noinline]] bool growPoints(TendonRecord& record, std::size_t entry,
                                  SourceTableBuild& build) {
  // Starting from room for a few points, as every tendon has a few.
  constexpr std::size_t kFirstPoints = 16;
  const std::size_t before = record.points.size();
  const std::size_t first = before == 0 ? std::max(kFirstPoints, build.likelyPoints) : 0;
  const std::size_t doubled = std::max({entry + 1, 2 * before, first});
  const std::size_t after = std::min<std::size_t>(doubled, kMaxTendonPoints);
  if (build.changes && !build.changes->takeRoom(after - before)) return false;
  record.points.resize(after);
  return true;
}

int axisOfMark(char axisMark) { return axisMark == 'X' ? 0 : axisMark == 'Y' ? 1 : 2; }

// Sets the coordinate that `axisMark` names (X, Y, anything else Z) of
// point `index` (from 1) to `coordinate`. Returns the axis set (0 x, 1 y,
// 2 z).
inline int setPointCoordinate(TendonRecord& record, int index, char axisMark, double coordinate,
                              SourceTableBuild& build) {
  const std::size_t entry = static_cast<std::size_t>(index - 1);
  if (record.points.size() <= entry && !growPoints(record, entry, build)) {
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

// Sets the coordinate a point's key names; `effect` says which, and how it
// was read.
void readGeometryLine(TendonRecord& record, const HeldKey& key, std::string_view token,
                      LineEffect& effect, SourceTableBuild& build) {
  std::int32_t index = 0;
  if (!readPointIndex(key, index)) {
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
  effect.axis = setPointCoordinate(record, index, key.lastByte(), coordinate, build);
  effect.coordinate = coordinate;
  effect.field = kPointField;
  if (isPlainPointKey(key)) {
    effect.loss = numberEnd(token, length);
  } else if (key.holdsEquals()) {
    effect.loss = LineLoss::kKeyGlued;
    effect.readAs = kPointKeyStart;
  } else {
    effect.loss = LineLoss::kUnknownGeometry;
  }
}

// `value` is the line from its value token on, found once for whichever key
// needs it.
LineEffect readKeyLine(TendonRecord& record, std::int64_t sequenceNumber, const HeldKey& key,
                       std::string_view value, SourceTableBuild& build) {
  LineEffect effect;
  effect.valueToken = leadingToken(value);
  // Of a key held cut, its first bytes tell these as the whole would.
  if (isPointKey(key.text)) {
    readGeometryLine(record, key, effect.valueToken, effect, build);
    return effect;
  }
  if (const SourceKey* row = findSourceKey(key.text)) {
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

void logLineEffect(SourceTableBuild& build, std::int64_t sequenceNumber, std::size_t entry,
                   const LineEffect& effect) {
  if (build.changes && effect.field != kNoField) {
    logEffect(*build.changes, entry - build.changes->firstEntry, effect, sequenceNumber);
  }
}

// The record that `entry` writes to, made when the table does not reach it
// yet. A piece's table starts at the first entry its lines name and moves
// its start down (rarely: sources list their tendons in order) when a later
// line names a lower one.
[[gnu::noinline]] TendonRecord& makeRecordOf(SourceTableBuild& build, std::size_t entry) {
  TendonTable& table = build.table;
  std::size_t index = entry;
  if (build.changes) {
    SourceChangeLog& log = *build.changes;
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
inline TendonRecord& recordOf(SourceTableBuild& build, std::size_t entry) {
  if (!build.changes && entry < build.table.size()) return build.table[entry];
  return makeRecordOf(build, entry);
}

std::string shortestText(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// Takes the point count of the tendon that the lines leave as the likely
// one of the next, none included: a tendon of many points followed by
// tendons whose lines set no X would otherwise give each of them its room.
void noteLeftTendonPoints(SourceTableBuild& build, const SourceTendonRun& run) {
  build.likelyPoints = 0;
  if (run.currentEntry < 0 || run.lastPrefixDigits == 0) return;
  std::size_t index = static_cast<std::size_t>(run.currentEntry);
  if (index < build.firstEntry()) return;
  index -= build.firstEntry();
  if (index < build.table.size()) {
    build.likelyPoints = static_cast<std::size_t>(build.table[index].pointCount);
  }
}

// Notes for a whole source's reader that a line has the key of a field (a
// piece's log holds it). Apart from the point lines, which set no field.
[[gnu::noinline]] void noteFieldGiven(SourceLineReport& report, const SourceTableBuild& build,
                                      std::size_t entry, const LineEffect& effect) {
  if (build.changes || effect.field == kNoField || effect.field == kPointField) return;
  std::vector<std::uint16_t>& given = report.fieldsGiven;
  if (given.size() <= entry) given.resize(entry + 1, 0);
  given[entry] = static_cast<std::uint16_t>(given[entry] | (1u << effect.field));
}

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void SourceReaderState::noteLineBeyondX(int tendon, int index, const HeldKey& key,
                                        std::string_view token, const HeldLine& line) {
  ::noteLineBeyondX(notes_, build_.table, build_.firstEntry(), tendon, index, key, token, line);
}

// Notes how a tendon line of tendon `tendon` (entry's record `record`) was
// read, once its key has set what it sets.
void SourceReaderState::classifyTendonLine(const HeldLine& line, int tendon, const HeldKey& key,
                                           const LineEffect& effect, const TendonRecord& record) {
  LineLoss loss = effect.loss;
  if (loss == LineLoss::kNone) loss = unreadTextLoss(line, true);
  if (loss != LineLoss::kNone) {
    if (LostLine* lost = noteLost(notes_.report, loss, tendon, line)) {
      keepKey(*lost, key);
      lost->token = keptBytes(effect.valueToken);
      lost->meant = std::string(effect.readAs);
      lost->pointIndex = effect.pointIndex;
      if (effect.field == kPointField) {
        lost->pointAxis = effect.axis;
        lost->readAs = shortestText(effect.coordinate);
      } else if (loss == LineLoss::kNameForm) {
        lost->readAs = keptBytes(record.Name);
      }
    }
    return;
  }
  if (effect.field == kNoField) {
    noteNotCarried(notes_.report, tendon, key, false);
    return;
  }
  // A reader at the file's start that has seen a byte no UTF-8 source
  // holds knows it is not UTF-8.
  const bool notUtf8 = encoding_.fromFileStart && encoding_.malformed && !byteOrderMark();
  if (effect.field == kNameField && !notUtf8) {
    noteNameIfUtf8(notes_, tendon, line, key.text, record.Name);
  }
  if (effect.key != nullptr && !effect.key->carried) {
    noteNotCarried(notes_.report, tendon, key, true);
    return;
  }
  if (effect.field == kPointField && effect.axis != 0 && effect.pointIndex > record.pointCount) {
    noteLineBeyondX(tendon, effect.pointIndex, key, effect.valueToken, line);
  }
}

// Notes the prefix of a TDN line; returns the entry the line writes to, or
// -1 for tendon 0, which is counted as a change but has no record to set.
std::int32_t SourceReaderState::enterTendonPrefix(std::size_t digitCount, int tendonNumber) {
  ++notes_.report.tendonLines;
  if (build_.changes && !build_.changes->sawPrefix) {
    build_.changes->sawPrefix = true;
    build_.changes->firstPrefixDigits = digitCount;
    build_.changes->firstPrefixNumber = tendonNumber;
  }
  if (digitCount != run_.lastPrefixDigits || tendonNumber != run_.lastPrefixNumber) {
    noteLeftTendonPoints(build_, run_);
    startsTendonRun(run_.lastPrefixDigits, run_.lastPrefixNumber, digitCount, tendonNumber);
    run_.currentEntry = tendonNumber - 1;
    ++run_.sequenceNumber;
  }
  if (tendonNumber > run_.highestTendonNumber) run_.highestTendonNumber = tendonNumber;
  return run_.currentEntry;
}

// A point line of the common shape (reader/point_line.h), read without
// looking at its tokens one by one. Its checks are the general way's for
// that shape, taken only as far as the line needs them.
bool SourceReaderState::readPointLine(const HeldLine& held) {
  const std::string_view line = held.text;
  PointLine point;
  if (!matchPointLine(line, point)) return false;
  const std::int32_t current = enterTendonPrefix(point.tendonDigits, point.tendonNumber);
  const HeldKey key{line.substr(point.prefixLength, point.tokenEnd - point.prefixLength)};
  if (current < 0) {
    noteTendonZero(notes_.report, held, key);
    return true;
  }
  const std::size_t entry = static_cast<std::size_t>(current);
  TendonRecord& record = recordOf(build_, entry);
  LineEffect effect;
  effect.pointIndex = point.index;
  const std::string_view value = lineValueTextAfter(line, point.tokenEnd);
  if (point.index < 1 || point.index > kMaxTendonPoints) {
    // Told with its value token, as the general way tells it.
    effect.loss = LineLoss::kPointOutOfRange;
    effect.valueToken = leadingToken(value);
    classifyTendonLine(held, point.tendonNumber, key, effect, record);
    return true;
  }
  std::size_t length = 0;
  const double coordinate = parseDecimalDouble(value, length);
  effect.field = kPointField;
  effect.axis = setPointCoordinate(record, point.index, point.axisMark, coordinate, build_);
  effect.coordinate = coordinate;
  logLineEffect(build_, run_.sequenceNumber, entry, effect);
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
      noteLineBeyondX(point.tendonNumber, point.index, key, value, held);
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
  classifyTendonLine(held, point.tendonNumber, key, effect, record);
  return true;
}

void SourceReaderState::readLine(const HeldLine& held) {
  ++notes_.report.lines;
  if (readPointLine(held)) return;
  const std::string_view line = held.text;
  std::size_t at = 0;
  const std::string_view token = nextToken(line, at);
  if (token.size() < 3 || token[0] != 'T' || token[1] != 'D' || token[2] != 'N') {
    notePassedOver(notes_.report, held, token,
                   firstTokenMentionsTendon(held, token) ? LineLoss::kPrefixCase : LineLoss::kNone);
    return;
  }
  const TendonPrefixMatch prefix = findTendonPrefix(token);
  if (!prefix.found) {
    notePassedOver(notes_.report, held, token,
                   firstTokenHoldsPrefixStart(held, token) ? LineLoss::kNoPrefix : LineLoss::kNone);
    return;
  }
  const std::int32_t current = enterTendonPrefix(prefix.digitCount, prefix.tendonNumber);
  const HeldKey key = heldKeyOf(held, token.substr(prefix.position + prefix.length));
  if (current < 0) {
    noteTendonZero(notes_.report, held, key);
    return;
  }
  const std::size_t entry = static_cast<std::size_t>(current);
  TendonRecord& record = recordOf(build_, entry);
  const std::string_view value = lineValueTextAfter(line, at);
  const LineEffect effect = readKeyLine(record, run_.sequenceNumber, key, value, build_);
  logLineEffect(build_, run_.sequenceNumber, entry, effect);
  noteFieldGiven(notes_.report, build_, entry, effect);
  classifyTendonLine(held, prefix.tendonNumber, key, effect, record);
}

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
const char* SourceReaderState::readCarriedPointLine(const char* begin, const char* end) {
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

  ++notes_.report.lines;
  const std::size_t entry =
      static_cast<std::size_t>(enterTendonPrefix(point.tendonDigits, point.tendonNumber));
  TendonRecord& record = recordOf(build_, entry);
  LineEffect effect;
  effect.field = kPointField;
  effect.pointIndex = point.index;
  effect.axis = setPointCoordinate(record, point.index, axis, coordinate, build_);
  logLineEffect(build_, run_.sequenceNumber, entry, effect);
  if (effect.axis != 0 && point.index > record.pointCount) {
    const std::string_view line(begin, static_cast<std::size_t>(lineEnd - begin));
    noteLineBeyondX(point.tendonNumber, point.index,
                    HeldKey{line.substr(point.prefixLength, point.tokenEnd - point.prefixLength)},
                    std::string_view(p, length), HeldLine{line});
  }
  return feed + 1;
}

SourceReaderState SourceReaderState::forPiece() {
  SourceReaderState piece;
  piece.build_.changes.emplace();
  return piece;
}

SourceReaderState SourceReaderState::againstFinished(const TendonTable& finished) {
  SourceReaderState again;
  again.notes_.finishedTable = &finished;
  return again;
}

void SourceReaderState::startAfterFileStart() {
  lines_.atFileStart = false;
  encoding_.fromFileStart = false;
}

void SourceReaderState::shareRoom(std::atomic<std::uint64_t>* room, std::uint64_t mostRoom) {
  build_.changes->piecesRoom = room;
  build_.changes->mostPiecesRoom = mostRoom;
}

void SourceReaderState::feed(const char* data, std::size_t size) {
  // A piece that outgrew its room is read for nothing: what its later lines
  // would make (a record for each tendon) is left unmade.
  if (outgrown()) return;
  scanSourceEncoding(encoding_, data, size);
  splitSourceLines(
      lines_, data, size,
      [&](const char* begin, const char* end) {
        return outgrown() ? end : readCarriedPointLine(begin, end);
      },
      [&](const HeldLine& line) {
        readLine(line);
        noteZeroRuns(lines_.zeroRuns, notes_.report);
      });
  encoding_.byteOrderMark = lines_.byteOrderMark;
}

TendonTable SourceReaderState::finish() {
  finishSourceLines(lines_, [&](const HeldLine& line) {
    readLine(line);
    noteZeroRuns(lines_.zeroRuns, notes_.report);
  });
  TendonTable table = std::move(build_.table);
  if (!build_.changes) {
    table.resize(static_cast<std::size_t>(run_.highestTendonNumber));
    if (isUtf8Source(encoding_)) {
      convertNamesToGbk(table);
      takeNamesNotGbk();
    }
  }
  return table;
}

bool SourceReaderState::lineReportOverflowed() const {
  return notes_.beyondX.overflowed || (build_.changes && notes_.report.otherNotCarriedLines > 0);
}

SourceLineReport SourceReaderState::takeLineReport(const TendonTable& table) {
  SourceLineReport lines = std::move(notes_.report);
  ::decideLinesBeyondX(notes_.beyondX, table, 0, lines);
  return lines;
}

void SourceReaderState::decideLinesBeyondX(const TendonTable& table, std::int64_t lineOffset,
                                           SourceLineReport& report) const {
  ::decideLinesBeyondX(notes_.beyondX, table, lineOffset, report);
}

void SourceReaderState::takeNamesNotGbk() {
  ::takeNamesNotGbk(notes_.namesIfUtf8, notes_.namesIfUtf8Count, notes_.report);
  notes_.namesIfUtf8Count = 0;
}

TendonTable readTendonTableFromText(std::string_view text, SourceLineReport* lines) {
  TendonTable table;
  readWholeSource(
      [&](SourceReaderState& reader) {
        reader.feed(text.data(), text.size());
        return true;
      },
      table, lines);
  return table;
}
