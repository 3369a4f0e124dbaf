#include "reader/source_pieces.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/file_io.h"
#include "platform/test_hold.h"

namespace {

// The numbered name of a Name line whose count of prefix changes in the
// whole source is `sequenceNumber`.
void renumberName(TendonRecord& record, std::int64_t sequenceNumber) {
  record.numberedName = std::to_string(sequenceNumber);
  record.numberedName += '-';
  record.numberedName += record.Name;
}

// Copies into `into` what the piece's reader set in `from`, its record at
// `entry` (counted from the log's firstEntry).
void mergeRecord(const TendonRecord& from, const SourceChangeLog& changes, std::size_t entry,
                 std::int64_t sequenceOffset, TendonRecord& into) {
  const unsigned fields = changes.fieldsSet[entry];
  for (const SourceKey& key : kSourceKeys) {
    if ((fields & (1u << key.field)) == 0) continue;
    copySourceField(key, from, into);
    if (key.field == kNameField) renumberName(into, sequenceOffset + changes.nameSequence[entry]);
  }
  const PointCoordinatesSet& coordinates = changes.pointsSet[entry];
  if (coordinates.none()) return;
  // A coordinate set in the piece is one of the points its record holds.
  const std::size_t points = std::min(from.points.size(), coordinates.pointsCovered());
  if (into.points.size() < points) into.points.resize(points);
  for (std::size_t i = 0; i < points; ++i) {
    if (coordinates.has(3 * i)) into.points[i].x = from.points[i].x;
    if (coordinates.has(3 * i + 1)) into.points[i].y = from.points[i].y;
    if (coordinates.has(3 * i + 2)) into.points[i].z = from.points[i].z;
  }
  into.pointCount = std::max(into.pointCount, from.pointCount);
}

}  // namespace

std::vector<SourcePiece> makeSourcePieces(const std::vector<std::uint64_t>& starts) {
  std::vector<SourcePiece> made(starts.size());
  for (std::size_t p = 0; p < starts.size(); ++p) {
    if (starts[p] > 0) made[p].state.startAfterFileStart();
  }
  return made;
}

namespace {

// What the pieces' readers tell of their lines, as one reader going through
// the whole source would tell it: line numbers count on from the lines of
// the pieces before, and the lines beyond their tendon's last X are decided
// against the finished table.
void mergeLineReports(std::vector<SourcePiece>& pieces, const TendonTable& table,
                      SourceLineReport& merged) {
  merged = SourceLineReport();
  std::int64_t lineOffset = 0;
  std::uint64_t byteOffset = 0;
  for (SourcePiece& piece : pieces) {
    SourceLineReport& report = piece.state.lineReport();
    merged.tendonLines += report.tendonLines;
    merged.lostCount += report.lostCount;
    for (LostLine& lost : report.lost) {
      if (merged.lost.size() >= SourceLineReport::kKeptLostLines) break;
      lost.line += lineOffset;
      if (lost.why == LineLoss::kZeroRun) lost.zeroRunOffset += byteOffset;
      merged.lost.push_back(std::move(lost));
    }
    byteOffset += piece.state.bytesFed();
    for (NotCarriedKey& key : report.notCarried) {
      const auto known = std::find_if(
          merged.notCarried.begin(), merged.notCarried.end(), [&](const NotCarriedKey& k) {
            return k.key == key.key && k.keyBytes == key.keyBytes && k.keyHash == key.keyHash;
          });
      if (known != merged.notCarried.end()) {
        known->lines += key.lines;
      } else if (merged.notCarried.size() < SourceLineReport::kKeptNotCarriedKeys) {
        key.firstLine += lineOffset;
        merged.notCarried.push_back(std::move(key));
      } else {
        merged.otherNotCarriedLines += key.lines;
      }
    }
    merged.otherNotCarriedLines += report.otherNotCarriedLines;
    lineOffset += report.lines;
  }
  merged.lines = lineOffset;
  lineOffset = 0;
  for (SourcePiece& piece : pieces) {
    piece.state.decideLinesBeyondX(table, lineOffset, merged);
    lineOffset += piece.state.lineReport().lines;
  }
}

// Merges into `table` the records of one piece's table `part` that its
// lines set, in the order of the pieces; `touched` tells the entries an
// earlier piece set.
void mergePieceRecords(TendonTable& part, const SourceChangeLog& changes, std::int64_t offset,
                       TendonTable& table, std::vector<bool>& touched,
                       std::vector<std::uint16_t>& fieldsGiven) {
  for (std::size_t i = 0; i < changes.fieldsSet.size() && i < part.size(); ++i) {
    if (changes.fieldsSet[i] == 0 && changes.pointsSet[i].none()) continue;
    const std::size_t entry = changes.firstEntry + i;
    fieldsGiven[entry] = static_cast<std::uint16_t>(fieldsGiven[entry] | changes.fieldsSet[i]);
    if (!touched[entry]) {
      // Nothing before set this tendon: the piece's record is the whole
      // of it, and moves over instead of being copied.
      table[entry] = std::move(part[i]);
      if (changes.fieldsSet[i] & (1u << kNameField)) {
        renumberName(table[entry], offset + changes.nameSequence[i]);
      }
      touched[entry] = true;
    } else {
      mergeRecord(part[i], changes, i, offset, table[entry]);
    }
  }
}

}  // namespace

TendonTable mergeSourcePieces(std::vector<SourcePiece>& pieces, SourceLineReport* lines,
                              bool* overflowed) {
  // Each piece's last line may still be waiting for its end.
  std::vector<TendonTable> parts;
  int highest = 0;
  for (SourcePiece& piece : pieces) {
    parts.push_back(piece.state.finish());
    highest = std::max(highest, piece.state.tendonRun().highestTendonNumber);
  }
  TendonTable table(static_cast<std::size_t>(highest));
  std::vector<bool> touched(static_cast<std::size_t>(highest), false);
  std::vector<std::uint16_t> fieldsGiven(static_cast<std::size_t>(highest), 0);
  SourceEncodingScan encoding;
  std::int64_t changesBefore = 0;
  bool havePrefix = false;
  std::size_t lastDigits = 0;
  int lastNumber = 0;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const SourcePiece& piece = pieces[p];
    const SourceChangeLog& changes = piece.state.changes();
    // The piece's first TDN line is a change only when its prefix differs
    // from the one the pieces before ended with.
    const bool continues = havePrefix && changes.sawPrefix &&
                           changes.firstPrefixDigits == lastDigits &&
                           changes.firstPrefixNumber == lastNumber;
    const std::int64_t offset = changesBefore - (continues ? 1 : 0);
    TendonTable& part = parts[p];
    // The piece's table and log count from its first entry.
    mergeSourceEncoding(encoding, piece.state.encoding());
    mergePieceRecords(part, changes, offset, table, touched, fieldsGiven);
    changesBefore = offset + piece.state.tendonRun().sequenceNumber;
    if (changes.sawPrefix) {
      havePrefix = true;
      lastDigits = piece.state.tendonRun().lastPrefixDigits;
      lastNumber = piece.state.tendonRun().lastPrefixNumber;
    }
    part = TendonTable();
  }
  const bool utf8 = isUtf8Source(encoding);
  if (utf8) convertNamesToGbk(table);
  if (lines != nullptr) {
    if (utf8) {
      for (SourcePiece& piece : pieces) piece.state.takeNamesNotGbk();
    }
    mergeLineReports(pieces, table, *lines);
    lines->utf8 = utf8;
    lines->fieldsGiven = std::move(fieldsGiven);
  }
  if (overflowed != nullptr) {
    *overflowed = std::any_of(pieces.begin(), pieces.end(), [](const SourcePiece& piece) {
      return piece.state.lineReportOverflowed();
    });
  }
  pieces.clear();
  return table;
}

namespace {

// The first window nearly always holds the line feed, lines being short;
// a long line is read on in larger ones, so that it costs few reads.
constexpr std::size_t kFirstSearchWindow = 4 << 10;
constexpr std::size_t kSearchWindow = 64 << 10;

// The start of the first line at or after `offset` in the file, found by
// reading from the byte before it; `size` when none begins there.
bool fileLineStart(PlatformFile& file, std::uint64_t offset, std::uint64_t size,
                   std::uint64_t& start) {
  if (offset == 0) {
    start = 0;
    return true;
  }
  std::string window(kFirstSearchWindow, '\0');
  for (std::uint64_t at = offset - 1; at < size;
       at += window.size(), window.resize(kSearchWindow)) {
    const std::ptrdiff_t got = readAtOffset(file, at, &window[0], window.size());
    if (got < 0) return false;
    const std::size_t feed =
        std::string_view(window.data(), static_cast<std::size_t>(got)).find('\n');
    if (feed != std::string_view::npos) {
      start = at + feed + 1;
      return true;
    }
    if (got == 0) break;
  }
  start = size;
  return true;
}

// The room for points that the pieces of one source may take together: the
// largest table the format allows, and a tendon more for each piece, whose
// first tendon may go on from the piece before. Sources list a tendon's
// lines together, so that their pieces hold no more than their table; an
// order that makes every piece hold the points of most tendons (points
// listed by index, then by tendon) would hold the table many times over.
std::uint64_t mostPiecesPoints(std::size_t pieces) {
  return (std::uint64_t{kHighestTendonNumber} + pieces) * kMaxTendonPoints;
}

// Feeds the bytes [begin, end) of the file to the piece's reader, through
// the thread's own block; false when a read fails or the piece outgrew its
// share of room for points.
bool readPiece(PlatformFile& file, std::uint64_t begin, std::uint64_t end, char* block,
               std::size_t blockSize, SourcePiece& piece) {
  for (std::uint64_t at = begin; at < end;) {
    if (piece.state.outgrown()) return false;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(blockSize, end - at));
    const std::ptrdiff_t got = readAtOffset(file, at, block, want);
    if (got < 0) return false;
    if (got == 0) break;
    piece.state.feed(block, static_cast<std::size_t>(got));
    at += static_cast<std::uint64_t>(got);
  }
  return true;
}

// Where each of `pieces` pieces of the file begins: at the first line at
// or after its share of the `size` bytes.
bool findPieceStarts(PlatformFile& file, std::uint64_t size, std::size_t pieces,
                     std::vector<std::uint64_t>& starts) {
  starts = {0};
  for (std::size_t p = 1; p < pieces; ++p) {
    std::uint64_t start = 0;
    if (!fileLineStart(file, size * p / pieces, size, start)) return false;
    starts.push_back(std::max(starts.back(), start));
  }
  return true;
}

// What the threads that read the pieces share.
struct PieceReading {
  PieceReading(PlatformFile& file, const std::vector<std::uint64_t>& starts, std::size_t blockSize,
               std::vector<SourcePiece>& pieces)
      : file(file), starts(starts), blockSize(blockSize), pieces(pieces) {}
  PlatformFile& file;
  const std::vector<std::uint64_t>& starts;
  std::size_t blockSize;
  std::vector<SourcePiece>& pieces;
  // Each thread takes the next piece not yet taken, so that a thread that
  // runs slower (it may share its core) holds up the end by one small piece
  // at most.
  std::atomic<std::size_t> nextPiece{0};
  std::atomic<bool> failed{false};
  // The first failure a thread meets (exhausted memory) is raised again
  // once every thread has ended, as on a single thread.
  std::mutex failureLock;
  std::exception_ptr failure;
};

// One thread's share: pieces in turn until none is left or one fails.
void readPiecesInTurn(PieceReading& reading) {
  const std::size_t pieces = reading.pieces.size();
  try {
    // The one open file, at offsets, so that every piece comes from the
    // same file whatever is saved under its name meanwhile; and its own
    // block, left uninitialised: a small file touches only the pages it
    // fills.
    PlatformFile own = PlatformFile::borrow(reading.file);
    const std::unique_ptr<char[]> block(new char[reading.blockSize]);
    for (std::size_t p = reading.nextPiece++; p < pieces && !reading.failed;
         p = reading.nextPiece++) {
      // The last piece reads to the end of the file, however long it is
      // now.
      const std::uint64_t end = p + 1 < pieces ? reading.starts[p + 1] : UINT64_MAX;
      if (!readPiece(own, reading.starts[p], end, block.get(), reading.blockSize,
                     reading.pieces[p])) {
        reading.failed = true;
      }
    }
  } catch (...) {
    reading.failed = true;
    const std::lock_guard<std::mutex> hold(reading.failureLock);
    if (!reading.failure) reading.failure = std::current_exception();
  }
}

// Reads every piece on at most `threads` threads; false when a read failed
// or a piece outgrew its room. Raises the first failure a thread met.
bool readPiecesOnThreads(PieceReading& reading, std::size_t threads) {
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < std::min(threads, reading.pieces.size()); ++t) {
    try {
      running.emplace_back([&reading] { readPiecesInTurn(reading); });
    } catch (const std::system_error&) {
      // No room for another thread (a memory limit): those that started
      // take every piece in turn, or this one does.
      break;
    }
  }
  if (running.empty()) readPiecesInTurn(reading);
  for (std::thread& thread : running) thread.join();
  if (reading.failure) std::rethrow_exception(reading.failure);
  return !reading.failed;
}

// Merges the pieces read into `table`, with how the lines were read; false,
// leaving `table` alone, when the report is to be read again and a read
// fails.
bool mergeReadPieces(PlatformFile& file, std::vector<SourcePiece>& read, std::size_t blockSize,
                     TendonTable& table, SourceLineReport& lines) {
  bool overflowed = false;
  TendonTable merged = mergeSourcePieces(read, &lines, &overflowed);
  if (overflowed) {
    // Once, on one thread: only a source made to fill the kept lines gets
    // here.
    const std::unique_ptr<char[]> block(new char[blockSize]);
    const bool reread = readLineReportAgain(merged, lines, [&](SourceReaderState& again) {
      return readRangeInBlocks(file, 0, UINT64_MAX, block.get(), blockSize,
                               [&](const char* data, std::size_t got) { again.feed(data, got); });
    });
    if (!reread) return false;
  }
  table = std::move(merged);
  return true;
}

}  // namespace

bool readSourceTableInPieces(PlatformFile& file, std::uint64_t size, std::size_t pieces,
                             std::size_t threads, std::size_t blockSize, TendonTable& table,
                             SourceLineReport& lines, bool* tooManyPoints) {
  if (file.failed()) return false;
  std::vector<std::uint64_t> starts;
  if (!findPieceStarts(file, size, pieces, starts)) return false;
  holdForTest("pieces");
  std::vector<SourcePiece> read = makeSourcePieces(starts);
  std::atomic<std::uint64_t> room{0};
  for (SourcePiece& piece : read) piece.state.shareRoom(&room, mostPiecesPoints(pieces));
  PieceReading reading(file, starts, blockSize, read);
  const bool allRead = readPiecesOnThreads(reading, threads);
  if (tooManyPoints != nullptr) {
    *tooManyPoints = std::any_of(read.begin(), read.end(),
                                 [](const SourcePiece& piece) { return piece.state.outgrown(); });
  }
  return allRead && mergeReadPieces(file, read, blockSize, table, lines);
}
