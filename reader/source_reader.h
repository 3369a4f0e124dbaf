#ifndef TENDON_READER_SOURCE_READER_H_
#define TENDON_READER_SOURCE_READER_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "reader/line_notes.h"
#include "reader/line_report.h"
#include "reader/source_encoding.h"
#include "reader/source_keys.h"
#include "reader/source_lines.h"

// Which coordinates of a tendon's points a piece's lines set. Coordinate k
// is the x (k = 3i), y (3i + 1) or z (3i + 2) of point i (from 0). Sources
// set them in order, so the common case is held as a count: coordinates 0
// to inOrder - 1 were set. Lines that set them in any other order turn the
// count into one bit per coordinate.
struct PointCoordinatesSet {
  std::uint32_t inOrder = 0;
  std::vector<std::uint64_t> bits;

  bool none() const { return inOrder == 0 && bits.empty(); }
  bool has(std::size_t coordinate) const {
    if (bits.empty()) return coordinate < inOrder;
    return coordinate / 64 < bits.size() &&
           ((bits[coordinate / 64] >> (coordinate % 64)) & 1u) != 0;
  }
  // One more than the highest point any set coordinate can belong to.
  std::size_t pointsCovered() const {
    return bits.empty() ? (inOrder + 2) / 3 : (bits.size() * 64 + 2) / 3;
  }
  void add(std::size_t coordinate) {
    if (bits.empty()) {
      if (coordinate < inOrder) return;
      if (coordinate == inOrder) {
        ++inOrder;
        return;
      }
      bits.assign(coordinate / 64 + 1, 0);
      for (std::size_t k = 0; k < inOrder; ++k) bits[k / 64] |= std::uint64_t{1} << (k % 64);
    }
    if (bits.size() <= coordinate / 64) bits.resize(coordinate / 64 + 1, 0);
    bits[coordinate / 64] |= std::uint64_t{1} << (coordinate % 64);
  }
};

// The fields an entry's lines set, bit f for field f (a point's
// coordinates are logged apart): too narrow a mask would lose the high
// fields of a source read in pieces only.
using SourceFieldMask = std::uint16_t;
static_assert(kPointField <= std::numeric_limits<SourceFieldMask>::digits,
              "a bit of SourceFieldMask for every field but the point's");

// What a reader of one piece of a source set, entry by entry, so that
// pieces read apart can be merged in order (reader/source_pieces.h). The
// piece's table and these vectors begin at `firstEntry`, the lowest entry
// its lines name, so that a piece holds nothing for the tendons before.
struct SourceChangeLog {
  std::size_t firstEntry = 0;
  std::vector<SourceFieldMask> fieldsSet;  // bit f: field f was set
  std::vector<PointCoordinatesSet> pointsSet;
  // The piece's own count of prefix changes at the entry's last Name line.
  std::vector<std::int64_t> nameSequence;
  // The prefix of the piece's first TDN line.
  bool sawPrefix = false;
  std::size_t firstPrefixDigits = 0;
  int firstPrefixNumber = 0;
  // The points the piece's records have room for, and its lines that set a
  // point's coordinate. Where a piece's tendons are listed whole, the room
  // stays below twice its lines; where each tendon's points are spread over
  // the source, a piece makes room for the points before its own of every
  // tendon it meets, and all pieces together would hold the table many
  // times over. Such a piece takes no more room (`outgrown`): it is read
  // for nothing, and the source is read by one reader.
  std::uint64_t pointRoom = 0;
  std::uint64_t pointLines = 0;
  // The room all pieces of the source have taken, and the most they may;
  // null where the pieces are merged whatever they hold (no reader could
  // read the source again), and then room is never refused.
  std::atomic<std::uint64_t>* piecesRoom = nullptr;
  std::uint64_t mostPiecesRoom = UINT64_MAX;
  bool outgrown = false;
  // Takes room for `more` points; false, and outgrown, when that is beyond
  // the piece's share.
  bool takeRoom(std::uint64_t more) {
    if (piecesRoom == nullptr) return true;
    // A few tendons' room for the first points of a tendon, which is made
    // at once to the size of the tendon before.
    constexpr std::uint64_t kStartingRoom = 4 * std::uint64_t{kMaxTendonPoints};
    if (outgrown || pointRoom + more > 2 * pointLines + kStartingRoom) {
      outgrown = true;
      return false;
    }
    if (piecesRoom->fetch_add(more, std::memory_order_relaxed) + more > mostPiecesRoom) {
      outgrown = true;
      return false;
    }
    pointRoom += more;
    return true;
  }
};

// The table a reader builds, and a piece's reader's log of what each line
// set.
struct SourceTableBuild {
  // Grows to the highest tendon the lines name, so that a project of few
  // tendons touches the memory of few.
  TendonTable table;
  // Held only by a piece's reader: what each line set, for the merge.
  std::optional<SourceChangeLog> changes;
  // The point count of the last tendon the lines left, the room a tendon's
  // first points are made with.
  std::size_t likelyPoints = 0;
  // The entry of the table's first record.
  std::size_t firstEntry() const { return changes ? changes->firstEntry : 0; }
};

// Where the reader stands among the runs of tendon lines.
struct SourceTendonRun {
  // The tendon prefix of the latest TDN line, held as its digits' count and
  // value: "TDN[" digits "]." is the same text exactly when both agree (so
  // TDN[1]. and TDN[01]. differ). A count of 0 means no TDN line yet.
  std::size_t lastPrefixDigits = 0;
  int lastPrefixNumber = 0;
  // Entry that keys write to; -1 while the current tendon is number 0,
  // which has no place.
  std::int32_t currentEntry = 0;
  // Changes of tendon prefix from one TDN line to the next; the number in
  // each numbered name. 64 bits: a source of many GiB may change its
  // prefix more than 2^31 times.
  std::int64_t sequenceNumber = 0;
  // Highest tendon number any TDN line named; the length of the result.
  int highestTendonNumber = 0;
};

struct SourceLineEffect;

// The reader of one source file, or one piece of it: bytes in, the table
// and how its lines were read out.
class SourceReaderState {
 public:
  SourceReaderState() = default;
  // The reader of one piece of a large source (reader/source_pieces.h): its
  // table starts empty and holds only the tendons its lines name, from the
  // log's firstEntry on, and it logs what each line sets.
  static SourceReaderState forPiece();
  // A piece's reader takes its room for points from `room`, which all
  // pieces of the source share, at most `mostRoom` in all
  // (SourceChangeLog::takeRoom); without it, room is never refused.
  void shareRoom(std::atomic<std::uint64_t>* room, std::uint64_t mostRoom);
  // The reader of a whole source read again once its table `finished` is
  // (readLineReportAgain): the final point counts decide each Y and Z line
  // as it comes, so that only lines that are lost are kept, the first of
  // them exactly. `finished` must outlive the reader.
  static SourceReaderState againstFinished(const TendonTable& finished);
  // For a reader whose bytes begin after the start of the file: a
  // byte-order mark there is text.
  void startAfterFileStart();
  // As after `changes` changes of prefix, as in a source of many GiB.
  void countChangesFrom(std::int64_t changes) { run_.sequenceNumber = changes; }

  // Splits `size` bytes of source text into lines and processes every line
  // they complete; the unfinished rest waits for the next call.
  void feed(const char* data, std::size_t size);
  // Processes the last line when the input did not end with a line feed,
  // and returns the table cut to the highest tendon number named (a piece's
  // table, which begins at its log's firstEntry, as it stands). The lines
  // beyond their tendon's last X are then still to be decided
  // (takeLineReport, decideLinesBeyondX), since a piece does not know the
  // final point counts.
  TendonTable finish();

  // A byte-order mark began the file: known before its first line is read.
  bool byteOrderMark() const { return lines_.byteOrderMark; }
  // The bytes fed so far: a piece's count from its own first byte.
  std::uint64_t bytesFed() const { return lines_.bytesFed; }
  // Whether what the reader kept of its lines may leave out some that
  // belong among the first a report keeps: more Y and Z lines waited for
  // their X lines than a reader keeps, or a piece's reader met more keys
  // not carried than it keeps (the merge would count some of the lines of a
  // key it keeps among the others). Only a source made to crowd them out
  // gets there: a project's tendons have a few keys each, and their Y and Z
  // lines follow their X lines.
  bool lineReportOverflowed() const;
  // How a whole source's lines were read, once finish() gave its `table`:
  // the report moved out, its lines beyond their tendon's last X decided.
  SourceLineReport takeLineReport(const TendonTable& table);

  // What a piece's reader holds for the merge (reader/source_pieces.h).
  SourceLineReport& lineReport() { return notes_.report; }
  // Counts into `report` this reader's lines beyond their tendon's last X
  // in the finished `table`, their line numbers moved on by `lineOffset`.
  void decideLinesBeyondX(const TendonTable& table, std::int64_t lineOffset,
                          SourceLineReport& report) const;
  // Takes into its report, in line order, the Name lines that hold a
  // character GBK cannot hold, for a source found to be UTF-8, and marks the
  // report so; the names its lost Name lines show become GBK, as the name
  // table's. finish() does it for a whole source's reader.
  void takeNamesNotGbk();
  const SourceChangeLog& changes() const { return *build_.changes; }
  // A piece that outgrew its room is read for nothing (SourceChangeLog).
  bool outgrown() const { return build_.changes && build_.changes->outgrown; }
  const SourceTendonRun& tendonRun() const { return run_; }
  const SourceEncodingScan& encoding() const { return encoding_; }

 private:
  void readLine(const HeldLine& held);
  bool readPointLine(const HeldLine& held);
  const char* readCarriedPointLine(const char* begin, const char* end);
  std::int32_t enterTendonPrefix(std::size_t digitCount, int tendonNumber);
  void classifyTendonLine(const HeldLine& line, int tendon, const HeldKey& key,
                          const SourceLineEffect& effect, const TendonRecord& record);
  void noteLineBeyondX(int tendon, int index, const HeldKey& key, std::string_view token,
                       const HeldLine& line);

  SourceLineSplit lines_;
  // What the bytes tell of the source's encoding (reader/source_encoding.h).
  SourceEncodingScan encoding_;
  SourceTableBuild build_;
  SourceTendonRun run_;
  SourceLineNotes notes_;
};

// The report of how the lines of a whole source were read, once its table
// `table` is finished, made by reading it again: `feed(reader)` feeds the
// whole source into the reader it is given, in blocks of any size, and
// returns false when a read fails (then so does this). For a report that
// overflowed (lineReportOverflowed); costs a second reading.
template <typename Feed>
bool readLineReportAgain(const TendonTable& table, SourceLineReport& lines, Feed&& feed) {
  SourceReaderState again = SourceReaderState::againstFinished(table);
  if (!feed(again)) return false;
  again.finish();
  lines = again.takeLineReport(table);
  return true;
}

// A whole source read by one reader: `feed(reader)` feeds all its bytes,
// as for readLineReportAgain, which reads them again when the report
// overflowed. Sets `table` and, when given, `lines`; false, leaving
// `table` alone, when a read fails.
template <typename Feed>
bool readWholeSource(Feed&& feed, TendonTable& table, SourceLineReport* lines = nullptr) {
  SourceReaderState reader;
  if (!feed(reader)) return false;
  TendonTable finished = reader.finish();
  if (lines != nullptr) {
    *lines = reader.takeLineReport(finished);
    if (reader.lineReportOverflowed() && !readLineReportAgain(finished, *lines, feed)) {
      return false;
    }
  }
  table = std::move(finished);
  return true;
}

// The table of a whole source text held in memory, and when asked, how
// its lines were read.
TendonTable readTendonTableFromText(std::string_view text, SourceLineReport* lines = nullptr);

#endif  // TENDON_READER_SOURCE_READER_H_
