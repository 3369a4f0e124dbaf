#ifndef TENDON_READER_LINE_REPORT_H_
#define TENDON_READER_LINE_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tendon_table.h"

// What the reader tells of the lines it read: each tendon line is carried
// (its value reaches the outputs as written), not carried (a key no output
// has a place for: nothing is lost by it), or lost (a likely mistake: the
// value does not reach the outputs as written). Lines of other kinds are
// passed over and not counted, unless they plainly mean a tendon.

// Why a line is lost.
enum class LineLoss : std::uint8_t {
  kNone,
  kKeyCase,              // a converted key in another case: "Sk" for "SK"
  kKeyGlued,             // the key glued to '=' or its value: "SK=1500"
  kUnknownGeometry,      // a point key whose axis mark is not X, Y or Z: read as z
  kNoValue,              // the line has no value token: read as 0 or empty
  kNotANumber,           // read as 0
  kReadInPart,           // the number stops before the token ends
  kBeyond32Bits,         // an integer that does not fit: saturated
  kFlagNotBinary,        // a flag other than 0 or 1: read as clear
  kPointIndexNotNumber,  // the point key's index is no number: sets nothing
  kPointOutOfRange,      // a point index outside 1 to 980: sets nothing
  kBeyondLastX,          // a Y or Z line beyond the tendon's last X: not written
  kTendonZero,           // tendon number 0 has no place
  kPrefixCase,           // "tdn[2]." and the like: not a tendon line
  kNoPrefix,             // "TDN[" without a prefix of 1 to 3 digits
  kCarriageReturn,       // a carriage return inside the line, text after it not read
  kNameForm,             // a Name not written as "name";: the cut keeps another text
  kNameNotGbk,           // a UTF-8 source's name holds a character GBK lacks: '?'
  kZeroRun,              // a run of kDamagingZeroRun zero bytes or more: a stretch lost
  kZeroByte,             // a zero byte inside the line with a tendon's text after it, not read
};

// Zero bytes in a row that an editor never writes into text, and that an
// interrupted save leaves where the rest of the file was to stand.
inline constexpr std::uint64_t kDamagingZeroRun = 512;

// A lost line, with what its message needs.
struct LostLine {
  std::int64_t line = 0;  // from 1
  int tendon = 0;         // 0 when the line names none
  LineLoss why = LineLoss::kNone;
  std::string key;           // the key (cut), or the first token of a passed-over line
  std::size_t keyBytes = 0;  // the whole key's length
  std::string token;         // the value token (cut)
  std::string meant;         // the key that was probably meant, for near misses
  std::string readAs;        // what the value was read as, when that says something
  int pointIndex = 0;        // for point lines
  int pointAxis = -1;        // the coordinate a point line set: 0 x, 1 y, 2 z; -1 none
  int pointCount = 0;        // for kBeyondLastX: the tendon's last X
  // For kZeroRun: the offset of its first byte in the file, and its length.
  std::uint64_t zeroRunOffset = 0;
  std::uint64_t zeroRunLength = 0;
  std::string text;  // the line as written (cut), narrow code page
};

// A key no output has a place for, once per distinct key.
struct NotCarriedKey {
  std::string key;  // cut to kKeptKeyBytes
  // The whole key's length and hash (wholeKeyHash): keys alike in their
  // first bytes are told apart without holding them whole.
  std::size_t keyBytes = 0;
  std::uint64_t keyHash = 0;
  std::int64_t lines = 0;
  std::int64_t firstLine = 0;
  int firstTendon = 0;
  // A key the reader keeps in the record (M, A, TubeType, bVL, bVR), as
  // opposed to one it does not know.
  bool kept = false;
};

// Why a source gives no tendon at all, as far as its bytes tell.
enum class NoTendonReason {
  kEmpty,           // no bytes
  kUtf16,           // a byte-order mark of UTF-16, or zero bytes at every other place
  kNotText,         // many control bytes
  kReturnsOnly,     // lines end in carriage returns alone, read as one line
  kOnlyTendonZero,  // tendon lines, all of tendon 0
  kNoTendonLine,
};

struct SourceLineReport {
  static constexpr std::size_t kKeptLostLines = 1000;
  static constexpr std::size_t kKeptNotCarriedKeys = 100;
  static constexpr std::size_t kKeptKeyBytes = 60;
  // One more than a report shows, so that it can tell a line was cut.
  static constexpr std::size_t kKeptLineBytes = 161;

  std::int64_t lines = 0;                 // lines read
  std::int64_t tendonLines = 0;           // lines with a tendon prefix
  std::int64_t lostCount = 0;             // every lost line, kept or not
  std::vector<LostLine> lost;             // the first kKeptLostLines, in line order
  std::vector<NotCarriedKey> notCarried;  // in the order of their first lines
  // Lines of keys beyond the kKeptNotCarriedKeys distinct ones.
  std::int64_t otherNotCarriedLines = 0;
  // The source was UTF-8: its names were converted to GBK.
  bool utf8 = false;
  // By entry (tendon n at n - 1): bit f is set when a line of the tendon
  // has the key of field f (reader/source_keys.h), whatever its value.
  std::vector<std::uint16_t> fieldsGiven;
};

// Why `start` (the first bytes of a source that gave no tendon) gives none;
// `tendonLines` is the count of lines with a tendon prefix it read.
NoTendonReason noTendonReasonOf(std::string_view start, std::int64_t tendonLines);

// A Y or Z line of a point that the tendon's X lines have not reached yet:
// whether it is written is known only when the whole source has been read.
struct LineBeyondX {
  std::int64_t line = 0;
  int tendon = 0;
  int index = 0;
  std::string key;  // cut
  std::size_t keyBytes = 0;
  std::string token;
  std::string text;
};

// Such lines: the first few with what their messages need, and all of them
// counted by tendon and point (for the number lost, whatever is kept).
struct LinesBeyondX {
  std::vector<LineBeyondX> kept;
  std::vector<std::vector<std::uint32_t>> counts;  // [tendon][index - 1]
  std::int64_t linesSinceTidy = 0;
  // A line was left out for want of room while it was still undecided: the
  // kept ones may then not be the first that the finished table leaves
  // beyond their X, and the report is made again (readLineReportAgain).
  bool overflowed = false;
};

// Counts into `report` the lines of `beyond` that lie beyond the point
// count of their tendon in the finished `table`, keeping the first few in
// line order; `lineOffset` is added to their line numbers.
void decideLinesBeyondX(const LinesBeyondX& beyond, const TendonTable& table,
                        std::int64_t lineOffset, SourceLineReport& report);

// Takes into `report`, in line order, the Name lines in `names` (of
// `count` in all) that hold a character GBK cannot hold, for a source found
// to be UTF-8, and marks the report so; the names its lost Name lines show
// become GBK, as the name table's. Leaves `names` empty.
void takeNamesNotGbk(std::vector<LostLine>& names, std::int64_t count, SourceLineReport& report);

#endif  // TENDON_READER_LINE_REPORT_H_
