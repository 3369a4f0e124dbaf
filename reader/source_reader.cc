#include "reader/source_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include "platform/file_io.h"
#include "reader/decimal_parse.h"
#include "reader/line_value.h"
#include "reader/point_line.h"
#include "reader/source_pieces.h"
#include "reader/tendon_prefix.h"
#include "reader/token_scan.h"

namespace {

constexpr std::string_view kTdnMark = "TDN";
constexpr std::string_view kGeometryKey = "VGeo";
// "VGeo[" before the index text, "].X" after it.
constexpr std::size_t kGeometryIndexStart = 5;
constexpr std::size_t kGeometryKeyTail = 3;

// Drops the first byte and the last two, as the source quotes names with
// one mark before and two after.
std::string_view cutNameValue(std::string_view value) {
  if (value.size() >= 3) return value.substr(1, value.size() - 3);
  if (value.size() == 2) return value.substr(1, 1);
  return {};
}

void readNameLine(TendonRecord& record, std::int64_t sequenceNumber,
                  std::string_view value) {
  const std::string_view name = cutNameValue(leadingToken(value));
  record.Name.assign(name.data(), name.size());
  record.numberedName = std::to_string(sequenceNumber);
  record.numberedName += '-';
  record.numberedName.append(name.data(), name.size());
}

// Sets the coordinate that `axisMark` names (X, Y, anything else Z) of
// point `index` (from 1) to the number `value` starts with. Returns the axis
// set (0 x, 1 y, 2 z).
int setPointCoordinate(TendonRecord& record, int index, char axisMark, std::string_view value) {
  const std::size_t entry = static_cast<std::size_t>(index - 1);
  if (record.points.size() <= entry) {
    // Grown in doublings rather than point by point; entries past the
    // highest index read as zero points all the same.
    const std::size_t doubled = std::max<std::size_t>(entry + 1, 2 * record.points.size());
    record.points.resize(std::min<std::size_t>(doubled, kMaxTendonPoints));
  }
  TendonPoint& point = record.points[entry];
  const double coordinate = parseDecimalDouble(value);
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

// Returns the point index (from 1) and the axis set (0 x, 1 y, 2 z), or 0
// when the line sets nothing.
int readGeometryLine(TendonRecord& record, std::string_view key, std::string_view value,
                     int& axis) {
  const std::string_view indexText =
      key.size() < kGeometryIndexStart + kGeometryKeyTail
          ? key.substr(kGeometryIndexStart)
          : key.substr(kGeometryIndexStart,
                       key.size() - kGeometryIndexStart - kGeometryKeyTail);
  std::int32_t index = 0;
  if (!parseDecimalInt(indexText, index)) return 0;
  if (index < 1 || index > kMaxTendonPoints) return 0;
  axis = setPointCoordinate(record, index, key.back(), value);
  return index;
}

// What one line set: a field, or a point's coordinate.
struct LineEffect {
  int field = kNoField;
  int pointIndex = 0;  // from 1, for kPointField
  int axis = 0;
};

// `value` is the line from its value token on, found once for whichever key
// needs it.
LineEffect readKeyLine(TendonRecord& record, std::int64_t sequenceNumber, std::string_view key,
                       std::string_view value) {
  LineEffect effect;
  if (key.size() >= kGeometryIndexStart &&
      key.substr(0, kGeometryKey.size()) == kGeometryKey) {
    effect.pointIndex = readGeometryLine(record, key, value, effect.axis);
    if (effect.pointIndex > 0) effect.field = kPointField;
  } else if (key == "Name") {
    readNameLine(record, sequenceNumber, value);
    effect.field = kNameField;
  } else if (key == "M") {
    const std::string_view text = leadingToken(value);
    record.M.assign(text.data(), text.size());
    effect.field = kMField;
  } else if (key == "nW") {
    record.nW = tokenValueInt(value);
    effect.field = kNWField;
  } else if (key == "nS") {
    record.nS = tokenValueInt(value);
    effect.field = kNSField;
  } else if (key == "TubeType") {
    record.TubeType = tokenValueInt(value);
    effect.field = kTubeTypeField;
  } else if (key == "DL") {
    record.DL = tokenValueInt(value);
    effect.field = kDLField;
  } else if (key == "SK") {
    record.SK = parseDecimalDouble(value);
    effect.field = kSKField;
  } else if (key == "A") {
    record.A = parseDecimalDouble(value);
    effect.field = kAField;
  } else if (key == "MU") {
    record.MU = parseDecimalDouble(value);
    effect.field = kMUField;
  } else if (key == "K") {
    record.K = parseDecimalDouble(value);
    effect.field = kKField;
  } else if (key == "SR") {
    record.SR = parseDecimalDouble(value);
    effect.field = kSRField;
  } else if (key == "bLT") {
    record.bLT = tokenValueFlag(value);
    effect.field = kBLTField;
  } else if (key == "bRT") {
    record.bRT = tokenValueFlag(value);
    effect.field = kBRTField;
  } else if (key == "bVL") {
    record.bVL = tokenValueFlag(value);
    effect.field = kBVLField;
  } else if (key == "bVR") {
    record.bVR = tokenValueFlag(value);
    effect.field = kBVRField;
  }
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
    log.pointsSet[entry].add(3 * static_cast<std::size_t>(effect.pointIndex - 1) +
                             static_cast<std::size_t>(effect.axis));
    return;
  }
  log.fieldsSet[entry] = static_cast<std::uint16_t>(log.fieldsSet[entry] | (1u << effect.field));
  if (effect.field == kNameField) log.nameSequence[entry] = sequenceNumber;
}

// The record that `entry` writes to, made when the table does not reach it
// yet. A piece's table starts at the first entry its lines name and moves
// its start down (rarely: sources list their tendons in order) when a later
// line names a lower one.
TendonRecord& recordOf(SourceReaderState& state, std::size_t entry) {
  TendonTable& table = state.table;
  SourceChangeLog* const log = state.changes;
  std::size_t index = entry;
  if (log != nullptr) {
    if (table.empty()) log->firstEntry = entry;
    if (entry < log->firstEntry) {
      const std::size_t more = log->firstEntry - entry;
      table.insert(table.begin(), more, TendonRecord());
      if (!log->fieldsSet.empty()) {
        log->fieldsSet.insert(log->fieldsSet.begin(), more, 0);
        log->pointsSet.insert(log->pointsSet.begin(), more, {});
        log->nameSequence.insert(log->nameSequence.begin(), more, 0);
      }
      log->firstEntry = entry;
    }
    index = entry - log->firstEntry;
  }
  if (table.size() <= index) table.resize(index + 1);
  return table[index];
}

// `zeroAt` is the next zero byte at or after `data`, or the end of the
// input; a line before it needs no search for one.
void processLine(SourceReaderState& state, const char* data, std::size_t size,
                 const char* zeroAt) {
  if (zeroAt < data + size) {
    // A line's text ends at its first zero byte.
    size = static_cast<std::size_t>(zeroAt - data);
  }
  readTendonLine(state, std::string_view(data, size));
}

// Only the first three tokens of a line decide what it sets: the key, the
// ignored second token and the value.
constexpr int kTokensThatMatter = 3;

// Adds the bytes [data, end) of an unfinished line to the pending line, kept
// as its first three tokens with one space between them. Neither a run of
// whitespace nor anything after the value token changes what the line sets,
// so a line of any length costs only its tokens. A zero byte ends the text.
void appendPendingText(PendingSourceLine& line, const char* data, const char* end) {
  line.pending = true;
  for (; data < end && !line.complete; ++data) {
    const char c = *data;
    if (c == '\0') {
      line.complete = true;
    } else if (isSourceSpace(c)) {
      if (!line.inToken) continue;
      line.inToken = false;
      if (++line.tokens == kTokensThatMatter) {
        line.complete = true;
      } else {
        line.text += ' ';
      }
    } else {
      line.text += c;
      line.inToken = true;
    }
  }
}

void processPendingLine(SourceReaderState& state, PendingSourceLine& line) {
  const char* text = line.text.data();
  const std::size_t length = line.text.size();
  processLine(state, text, length, text + length);
  line = PendingSourceLine();
}

const char* findZero(const char* from, const char* end) {
  const void* zero = std::memchr(from, '\0', static_cast<std::size_t>(end - from));
  return zero == nullptr ? end : static_cast<const char*>(zero);
}

// Notes the prefix of a TDN line; returns the entry the line writes to, or
// -1 for tendon 0, which is counted as a change but has no record to set.
std::int32_t enterTendonPrefix(SourceReaderState& state, std::size_t digitCount,
                               int tendonNumber) {
  if (state.changes != nullptr && !state.changes->sawPrefix) {
    state.changes->sawPrefix = true;
    state.changes->firstPrefixDigits = digitCount;
    state.changes->firstPrefixNumber = tendonNumber;
  }
  if (digitCount != state.lastPrefixDigits || tendonNumber != state.lastPrefixNumber) {
    state.currentEntry = tendonNumber - 1;
    ++state.sequenceNumber;
    state.lastPrefixDigits = digitCount;
    state.lastPrefixNumber = tendonNumber;
  }
  if (tendonNumber > state.highestTendonNumber) state.highestTendonNumber = tendonNumber;
  return state.currentEntry;
}

void logLineEffect(SourceReaderState& state, std::size_t entry, const LineEffect& effect) {
  if (state.changes != nullptr && effect.field != kNoField) {
    logEffect(*state.changes, entry - state.changes->firstEntry, effect, state.sequenceNumber);
  }
}

// A point line of the common shape (reader/point_line.h), read without
// looking at its tokens one by one.
bool readPointLine(SourceReaderState& state, std::string_view line) {
  PointLine point;
  if (!matchPointLine(line, point)) return false;
  const std::int32_t current = enterTendonPrefix(state, point.tendonDigits, point.tendonNumber);
  if (current < 0) return true;
  const std::size_t entry = static_cast<std::size_t>(current);
  TendonRecord& record = recordOf(state, entry);
  if (point.index < 1 || point.index > kMaxTendonPoints) return true;
  LineEffect effect;
  effect.field = kPointField;
  effect.pointIndex = point.index;
  effect.axis = setPointCoordinate(record, point.index, point.axisMark,
                                   lineValueTextAfter(line, point.tokenEnd));
  logLineEffect(state, entry, effect);
  return true;
}

}  // namespace

void readTendonLine(SourceReaderState& state, std::string_view line) {
  if (readPointLine(state, line)) return;
  std::size_t at = 0;
  const std::string_view token = nextToken(line, at);
  if (token.substr(0, kTdnMark.size()) != kTdnMark) return;
  const TendonPrefixMatch prefix = findTendonPrefix(token);
  if (!prefix.found) return;
  const std::int32_t current = enterTendonPrefix(state, prefix.digitCount, prefix.tendonNumber);
  if (current < 0) return;
  const std::size_t entry = static_cast<std::size_t>(current);
  const LineEffect effect = readKeyLine(recordOf(state, entry), state.sequenceNumber,
                                       token.substr(prefix.position + prefix.length),
                                       lineValueTextAfter(line, at));
  logLineEffect(state, entry, effect);
}

void feedSourceBytes(SourceReaderState& state, const char* data,
                     std::size_t size) {
  const char* const end = data + size;
  const char* zeroAt = findZero(data, end);
  while (data < end) {
    const char* feed = static_cast<const char*>(
        std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
    if (feed == nullptr) {
      appendPendingText(state.pending_, data, end);
      return;
    }
    if (!state.pending_.pending) {
      const char* lineEnd = feed;
      if (lineEnd > data && lineEnd[-1] == '\r') --lineEnd;
      processLine(state, data, static_cast<std::size_t>(lineEnd - data), zeroAt);
    } else {
      appendPendingText(state.pending_, data, feed);
      processPendingLine(state, state.pending_);
    }
    data = feed + 1;
    if (zeroAt < data) zeroAt = findZero(data, end);
  }
}

TendonTable finishSourceReading(SourceReaderState& state) {
  if (state.pending_.pending) processPendingLine(state, state.pending_);
  TendonTable table = std::move(state.table);
  if (state.changes == nullptr) table.resize(static_cast<std::size_t>(state.highestTendonNumber));
  return table;
}

TendonTable readTendonTableFromText(std::string_view text) {
  SourceReaderState state;
  feedSourceBytes(state, text.data(), text.size());
  return finishSourceReading(state);
}

bool readSourceTable(const std::string& path, TendonTable& table, std::size_t blockSize,
                     unsigned mostThreads) {
  PlatformFile file = openForReading(path);
  if (file.failed) return false;
  // A piece holds only its own tendons, so pieces cost little memory, and
  // two pieces a thread even out threads that run slower than others.
  constexpr unsigned kPiecesPerThread = 2;
  std::uint64_t size = 0;
  const unsigned cores = std::thread::hardware_concurrency();
  const unsigned threadsHere = std::min(cores, mostThreads);
  if (fileSizeOf(file, size) && size >= kSmallestSourceInPieces && threadsHere >= 2) {
    const std::size_t threads =
        std::min<std::uint64_t>(threadsHere, size / (kSmallestSourceInPieces / 2));
    // Half the block per piece, so that the threads together hold no more
    // read buffers than a few single readers.
    return readSourceTableInPieces(path, size, threads * kPiecesPerThread, threads,
                                   std::max<std::size_t>(blockSize / 2, 1), table);
  }
  SourceReaderState state;
  // Left uninitialised: a small file touches only the pages it fills.
  const std::unique_ptr<char[]> block(new char[blockSize]);
  const bool read = readInBlocks(file, block.get(), blockSize, [&](const char* data, std::size_t size) {
    feedSourceBytes(state, data, size);
  });
  if (!read) return false;
  table = finishSourceReading(state);
  return true;
}
