#ifndef TENDON_READER_SOURCE_READER_H_
#define TENDON_READER_SOURCE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/tendon_table.h"

// A line that a block of input left unfinished, kept as no more than its
// first three tokens (only they decide what a line sets), and where that
// stands.
struct PendingSourceLine {
  bool pending = false;
  std::string text;
  int tokens = 0;
  bool inToken = false;
  bool complete = false;
};

// The fields a line can set, as bits of SourceChangeLog::fieldsSet.
enum SourceField {
  kNoField = -1,
  kNameField,  // Name and numberedName
  kMField,
  kNWField,
  kNSField,
  kTubeTypeField,
  kDLField,
  kSKField,
  kAField,
  kMUField,
  kKField,
  kSRField,
  kBLTField,
  kBRTField,
  kBVLField,
  kBVRField,
  kPointField,  // a coordinate of a point, logged in pointsSet
};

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

// What a reader of one piece of a source set, entry by entry, so that
// pieces read apart can be merged in order (reader/source_pieces.h). The
// piece's table and these vectors begin at `firstEntry`, the lowest entry
// its lines name, so that a piece holds nothing for the tendons before.
struct SourceChangeLog {
  std::size_t firstEntry = 0;
  std::vector<std::uint16_t> fieldsSet;  // bit f: field f was set
  std::vector<PointCoordinatesSet> pointsSet;
  // The piece's own count of prefix changes at the entry's last Name line.
  std::vector<std::int64_t> nameSequence;
  // The prefix of the piece's first TDN line.
  bool sawPrefix = false;
  std::size_t firstPrefixDigits = 0;
  int firstPrefixNumber = 0;
};

// What the reader knows while it goes through one source file.
class SourceReaderState {
 public:
  SourceReaderState() = default;
  // A reader whose table starts as `initial` (a piece's reader starts empty
  // and holds only the tendons its lines name).
  explicit SourceReaderState(TendonTable initial) : table(std::move(initial)) {}

  TendonTable table = createTendonTable();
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
  // When set, what each line sets is noted there too.
  SourceChangeLog* changes = nullptr;

 private:
  friend void feedSourceBytes(SourceReaderState& state, const char* data, std::size_t size);
  friend TendonTable finishSourceReading(SourceReaderState& state);
  PendingSourceLine pending_;
};

// Processes one source line (without its line feed). Lines that are not TDN
// lines change nothing.
void readTendonLine(SourceReaderState& state, std::string_view line);

// Splits `size` bytes of source text into lines and processes every line
// they complete; the unfinished rest waits in the state for the next call.
void feedSourceBytes(SourceReaderState& state, const char* data, std::size_t size);

// Processes the last line when the input did not end with a line feed, and
// returns the table cut to the highest tendon number named (a piece's
// table, which begins at its log's firstEntry, as it stands).
TendonTable finishSourceReading(SourceReaderState& state);

// The table of a whole source text held in memory.
TendonTable readTendonTableFromText(std::string_view text);

// Small enough that a block the kernel has just copied is still in the
// cache when it is parsed, large enough that system calls do not count.
// Measured here: the kernel copies 100 MB into 64 KiB blocks in 11 ms, into
// 128 KiB blocks in 44-70 ms (and 1 MiB blocks cost the reader 15% more).
inline constexpr std::size_t kSourceReadBlock = 64 << 10;

// A large source is read in pieces on several threads: the same table,
// sooner. Users' machines have 4 to 16 cores. Measured on the largest
// project (15 cores): four threads parse it in 77 ms, eight in 45 ms,
// twelve in 37 ms, against 30 ms for reading the bytes alone.
inline constexpr unsigned kMostSourceThreads = 12;

// The table of the source file at `path` (narrow code page), read in blocks
// of `blockSize` bytes (tests make them small, so that lines cross them), on
// at most `mostThreads` threads. Returns false, leaving `table` alone, when
// the file cannot be opened or a read fails.
bool readSourceTable(const std::string& path, TendonTable& table,
                     std::size_t blockSize = kSourceReadBlock,
                     unsigned mostThreads = kMostSourceThreads);

#endif  // TENDON_READER_SOURCE_READER_H_
