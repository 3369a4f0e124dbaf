#include "tests/reference_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <vector>

#include "reader/source_encoding.h"

namespace {

// Matches TDN[n]. with one to three digits. The limit keeps the captured number within 0 to 999,
// so the std::stoi calls on it cannot throw. The pattern has no anchor and callers use
// regex_search, so it may match later in a token: "TDNaTDN[7].nW" gives tendon 7 and key "nW".
const std::regex& prefixPattern() {
  static const std::regex pattern("TDN\\[(\\d{1,3})\\]\\.", std::regex::ECMAScript);
  return pattern;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the decimal number at the start of `text`, as the format
// defines one: an optional sign, digits with an optional point and
// fraction, and an exponent only when it has digits.
std::size_t decimalLength(const std::string& text) {
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  // Digits on both sides of the point share one count, so "5." and ".5" are numbers while "." and
  // "+" have length 0.
  std::size_t digits = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    // The exponent is scanned with its own index and `at` moves only once a digit was found.
    // "1.5e3" has length 5, but "1.5e" and "1.5e+" stop at 3.
    std::size_t exponent = at + 1;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const std::size_t exponentDigits = exponent;
    while (exponent < text.size() && isDigit(text[exponent])) ++exponent;
    if (exponent > exponentDigits) at = exponent;
  }
  return at;
}

// The third whitespace-separated token of `line`, or "".
std::string valueToken(const std::string& line) {
  std::istringstream in(line);
  // Tokens split at whitespace only, so the equals sign has to stand alone. "TDN[1].nW = 5;" gives
  // "5;", whereas "TDN[1].nW =5;" has just two tokens and gives "". A closing semicolon stays in
  // the result.
  std::string first, second, third;
  in >> first >> second >> third;
  return third;
}

// Drops the first byte and the last two, whatever they are: the five bytes 'T1'; become T1. A
// two-byte value keeps its second byte, and anything shorter becomes empty. The separate cases
// keep the unsigned subtraction from wrapping.
std::string cutName(const std::string& value) {
  if (value.size() >= 3) return value.substr(1, value.size() - 3);
  if (value.size() == 2) return value.substr(1, 1);
  return std::string();
}

// Whether `source` is UTF-8, decided over the whole text at once: it
// begins with the byte-order mark, or each of its at least eight bytes
// from 0x80 up is part of a character decoded in its shortest form, no
// surrogate and at most U+10FFFF.
bool isUtf8Text(const std::string& source) {
  if (source.compare(0, 3, "\xEF\xBB\xBF") == 0) return true;
  std::size_t high = 0;
  for (std::size_t i = 0; i < source.size();) {
    const unsigned char c = static_cast<unsigned char>(source[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = (c & 0xE0) == 0xC0   ? 2
                               : (c & 0xF0) == 0xE0 ? 3
                               : (c & 0xF8) == 0xF0 ? 4
                                                    : 0;
    if (length == 0 || i + length > source.size()) return false;
    std::uint32_t code = c & (0x7Fu >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(source[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    const std::uint32_t shortest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < shortest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    high += length;
    i += length;
  }
  return high >= 8;
}

// The text whose lines are read: without a byte-order mark.
std::string textOfLines(const std::string& source) {
  return source.compare(0, 3, "\xEF\xBB\xBF") == 0 ? source.substr(3) : source;
}

// Whether `line` is a Name line whose name GBK cannot hold whole.
bool nameNotGbk(std::string line) {
  const std::size_t zero = line.find('\0');
  if (zero != std::string::npos) line.erase(zero);
  std::istringstream in(line);
  std::string first;
  in >> first;
  std::smatch match;
  if (!std::regex_search(first, match, prefixPattern()) || match.suffix().str() != "Name")
    return false;
  std::string gbk;
  return !utf8ToGbk(cutName(valueToken(line)), gbk);
}

// What has to survive from one line to the next. One instance serves one whole source, because
// name numbering and the current entry depend on all the lines before.
struct ReaderState {
  // As long as the highest tendon named so far.
  TendonTable table;
  // The prefix as written, not its number: "TDN[1]." and "TDN[01]." count as different although
  // both lead to the same entry. It starts empty, so the first prefix found counts as a change.
  std::string lastPrefix;
  int currentEntry = 0;
  // Counts changes of prefix, not tendons. Lines for tendons 1, 2 and 1 again bring it to 3, and a
  // Name read in that last run is numbered 3.
  std::int64_t sequenceNumber = 0;
  int highest = 0;
};

void readGeometry(TendonRecord& record, const std::string& key, const std::string& line) {
  const std::string indexText = key.size() < 8 ? key.substr(5) : key.substr(5, key.size() - 5 - 3);
  bool fits = true;
  const int index = referenceInteger(indexText, fits);
  if (!fits || index < 1 || index > kMaxTendonPoints) return;
  if (record.points.size() < static_cast<std::size_t>(index)) record.points.resize(index);
  TendonPoint& point = record.points[index - 1];
  const double value = referenceDecimal(valueToken(line));
  if (key.back() == 'X') {
    point.x = value;
    record.pointCount = std::max(record.pointCount, index);
  } else if (key.back() == 'Y') {
    point.y = value;
  } else {
    point.z = value;
  }
}

// The fit result is dropped on purpose of the result's form: a missing number reads as 0 and one
// beyond 32 bits as the nearest limit. valueLoss is where such values are told.
std::int32_t intValue(const std::string& line) {
  bool fits = true;
  return referenceInteger(valueToken(line), fits);
}

bool flagValue(const std::string& line) {
  bool fits = true;
  return referenceInteger(valueToken(line), fits) == 1 && fits;
}

double doubleValue(const std::string& line) { return referenceDecimal(valueToken(line)); }

void readLine(ReaderState& state, std::string line) {
  const std::size_t zero = line.find('\0');
  if (zero != std::string::npos) line.erase(zero);
  std::istringstream in(line);
  std::string token;
  if (!(in >> token) || token.compare(0, 3, "TDN") != 0) return;
  std::smatch match;
  if (!std::regex_search(token, match, prefixPattern())) return;
  const int number = std::stoi(match[1].str());
  if (match[0].str() != state.lastPrefix) {
    state.currentEntry = number - 1;
    ++state.sequenceNumber;
    state.lastPrefix = match[0].str();
  }
  state.highest = std::max(state.highest, number);
  if (state.table.size() < static_cast<std::size_t>(number)) state.table.resize(number);
  if (state.currentEntry < 0) return;
  TendonRecord& r = state.table[state.currentEntry];
  const std::string key = match.suffix().str();
  if (key.size() >= 5 && key.compare(0, 4, "VGeo") == 0) {
    readGeometry(r, key, line);
  } else if (key == "Name") {
    r.Name = cutName(valueToken(line));
    r.numberedName = std::to_string(state.sequenceNumber) + "-" + r.Name;
  } else if (key == "M") {
    // No output holds it: its record keeps its first 4096 bytes.
    r.M = valueToken(line).substr(0, 4096);
  } else if (key == "nW") {
    r.nW = intValue(line);
  } else if (key == "nS") {
    r.nS = intValue(line);
  } else if (key == "TubeType") {
    r.TubeType = intValue(line);
  } else if (key == "DL") {
    r.DL = intValue(line);
  } else if (key == "SK") {
    r.SK = doubleValue(line);
  } else if (key == "A") {
    r.A = doubleValue(line);
  } else if (key == "MU") {
    r.MU = doubleValue(line);
  } else if (key == "K") {
    r.K = doubleValue(line);
  } else if (key == "SR") {
    r.SR = doubleValue(line);
  } else if (key == "bLT") {
    r.bLT = flagValue(line);
  } else if (key == "bRT") {
    r.bRT = flagValue(line);
  } else if (key == "bVL") {
    r.bVL = flagValue(line);
  } else if (key == "bVR") {
    r.bVR = flagValue(line);
  }
}

// How each line is told, as docs/source-format.md states it, line by line,
// from the text alone and the finished table (for the Y and Z lines beyond
// a tendon's last X).

// The keys of the format's table, how their values read, and whether an
// output holds them.
enum class ValueKind { kName, kText, kInteger, kDecimal, kFlag };

// One row per known key. `carried` decides how a line is judged: a carried key has its value
// checked for loss, while the others are only listed as not carried.
struct DocumentedKey {
  const char* text;
  ValueKind kind;
  bool carried;
};

// No two keys here differ only in letter case, so a search that ignores case has at most one hit
// and the order of rows does not matter.
constexpr DocumentedKey kDocumentedKeys[] = {
    {"Name", ValueKind::kName, true},         {"nW", ValueKind::kInteger, true},
    {"nS", ValueKind::kInteger, true},        {"DL", ValueKind::kInteger, true},
    {"SK", ValueKind::kDecimal, true},        {"MU", ValueKind::kDecimal, true},
    {"K", ValueKind::kDecimal, true},         {"SR", ValueKind::kDecimal, true},
    {"bLT", ValueKind::kFlag, true},          {"bRT", ValueKind::kFlag, true},
    {"M", ValueKind::kText, false},           {"A", ValueKind::kDecimal, false},
    {"TubeType", ValueKind::kInteger, false}, {"bVL", ValueKind::kFlag, false},
    {"bVR", ValueKind::kFlag, false},
};

// Folds A to Z only and leaves other bytes alone, so the result does not depend on the locale.
std::string lowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The row whose key is `key`, byte for byte or (`anyCase`) but for the case
// of its ASCII letters.
const DocumentedKey* documentedKey(const std::string& key, bool anyCase) {
  for (const DocumentedKey& row : kDocumentedKeys) {
    if (anyCase ? lowerCase(row.text) == lowerCase(key) : key == row.text) return &row;
  }
  return nullptr;
}

// A point's key in another case: "VGeo" alone is none.
bool pointKeyInAnyCase(const std::string& text) {
  return text.size() > 4 && lowerCase(text.substr(0, 4)) == "vgeo";
}

// The length of the integer at the start of `text`: [sign] digits.
std::size_t integerLength(const std::string& text) {
  // Starts past a leading sign, if there is one. A sign with no digits after it leaves `at` equal
  // to `digits` and gives 0.
  std::size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  const std::size_t digits = at;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at == digits ? 0 : at;
}

// Whether a value token whose number is `length` bytes long is read whole:
// one ';' right after the number closes a statement and is fine.
LineLoss valueEnd(const std::string& token, std::size_t length) {
  if (token.empty()) return LineLoss::kNoValue;
  if (length == 0) return LineLoss::kNotANumber;
  if (length == token.size() || (length + 1 == token.size() && token.back() == ';'))
    return LineLoss::kNone;
  return LineLoss::kReadInPart;
}

LineLoss valueLoss(ValueKind kind, const std::string& token) {
  switch (kind) {
    case ValueKind::kName: {
      // Written "name"; as the cut of its first byte and last two expects.
      if (token.empty()) return LineLoss::kNoValue;
      const bool quoted =
          token.size() >= 3 && token[0] == '"' && token.compare(token.size() - 2, 2, "\";") == 0;
      return quoted ? LineLoss::kNone : LineLoss::kNameForm;
    }
    case ValueKind::kText:
      return LineLoss::kNone;
    case ValueKind::kDecimal:
      return valueEnd(token, decimalLength(token));
    case ValueKind::kInteger:
    case ValueKind::kFlag: {
      const LineLoss end = valueEnd(token, integerLength(token));
      if (end != LineLoss::kNone) return end;
      bool fits = true;
      const int value = referenceInteger(token, fits);
      if (!fits) return LineLoss::kBeyond32Bits;
      if (kind == ValueKind::kFlag && value != 0 && value != 1) return LineLoss::kFlagNotBinary;
      return LineLoss::kNone;
    }
  }
  return LineLoss::kNone;
}

// The form a point's key must have for its value to go where it says:
// VGeo[[sign] digits]. and an axis mark of X, Y or Z (z is read as z all the
// same).
const std::regex& plainPointKey() {
  static const std::regex pattern("VGeo\\[[+-]?\\d+\\]\\.[XYZz]", std::regex::ECMAScript);
  return pattern;
}

// What a line is.
struct LineVerdict {
  bool tendonLine = false;  // it has a tendon prefix
  LineLoss lost = LineLoss::kNone;
  int tendon = 0;
  // Set provisionally by tellPointLine. tellLine clears both point fields unless the final reason
  // is kBeyondLastX, so they are zero for every other verdict.
  int pointIndex = 0;  // for a point beyond its tendon's last X
  int pointCount = 0;
  bool notCarried = false;  // a key no output holds: `key`, `kept`
  std::string key;
  bool kept = false;
};

// How a point line of tendon `tendon` whose key is `key` is told.
void tellPointLine(const std::string& key, const std::string& token, const TendonTable& table,
                   int tendon, LineVerdict& verdict) {
  const std::string indexText = key.size() < 8 ? key.substr(5) : key.substr(5, key.size() - 5 - 3);
  bool fits = true;
  const int index = referenceInteger(indexText, fits);
  if (!fits) {
    // No number, or one beyond 32 bits: no point has it.
    verdict.lost =
        integerLength(indexText) == 0 ? LineLoss::kPointIndexNotNumber : LineLoss::kPointOutOfRange;
    return;
  }
  if (index < 1 || index > kMaxTendonPoints) {
    verdict.lost = LineLoss::kPointOutOfRange;
    return;
  }
  if (!std::regex_match(key, plainPointKey())) {
    verdict.lost =
        key.find('=') != std::string::npos ? LineLoss::kKeyGlued : LineLoss::kUnknownGeometry;
    return;
  }
  verdict.lost = valueLoss(ValueKind::kDecimal, token);
  // A Y or Z beyond the tendon's last X: told once the rest of the line is,
  // as it needs the whole source.
  const int pointCount = table[static_cast<std::size_t>(tendon - 1)].pointCount;
  if (key.back() != 'X' && index > pointCount) {
    verdict.pointIndex = index;
    verdict.pointCount = pointCount;
  }
}

// How a key that is no point's key and none of the table's is told: a near
// miss of a converted key is lost, anything else not carried.
void tellOtherKey(const std::string& key, LineVerdict& verdict) {
  if (const DocumentedKey* row = documentedKey(key, true)) {
    if (row->carried) {
      verdict.lost = LineLoss::kKeyCase;
      return;
    }
  } else if (pointKeyInAnyCase(key)) {
    verdict.lost = LineLoss::kKeyCase;
    return;
  } else if (key.find('=') != std::string::npos) {
    const std::string before = key.substr(0, key.find('='));
    const DocumentedKey* meant = documentedKey(before, true);
    if (pointKeyInAnyCase(before) || (meant != nullptr && meant->carried)) {
      verdict.lost = LineLoss::kKeyGlued;
      return;
    }
  }
  verdict.notCarried = true;
  verdict.key = key;
}

// A line's tokens, each with whether a carriage return stands in the
// whitespace right before it.
struct SplitToken {
  std::string text;
  bool afterReturn = false;
};

std::vector<SplitToken> splitTokens(const std::string& line) {
  std::vector<SplitToken> tokens;
  bool afterReturn = false;
  for (std::size_t at = 0; at < line.size();) {
    if (std::isspace(static_cast<unsigned char>(line[at]))) {
      afterReturn = afterReturn || line[at] == '\r';
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    tokens.push_back({line.substr(at, end - at), afterReturn});
    afterReturn = false;
    at = end;
  }
  return tokens;
}

// A carriage return after the first token with text after it: the line may
// be several lines of a file whose lines end in carriage returns alone, and
// only its first statement is read. In a tendon line any text after it is
// lost; in another line, a token right after one that names a tendon.
bool textAfterReturn(const std::vector<SplitToken>& tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].afterReturn) return true;
  }
  return false;
}

bool tendonAfterReturn(const std::vector<SplitToken>& tokens) {
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    if (tokens[i].afterReturn && lowerCase(tokens[i].text).find("tdn[") != std::string::npos)
      return true;
  }
  return false;
}

// A zero byte ends a line's text; one followed in the line by "tdn[" in
// any case hides a tendon line, unless a run of zeros long enough to be
// damage stands in the line, which tells it.
bool tendonAfterZero(const std::string& line) {
  const std::size_t zero = line.find('\0');
  if (zero == std::string::npos ||
      line.find(std::string(kDamagingZeroRun, '\0')) != std::string::npos) {
    return false;
  }
  return lowerCase(line.substr(zero + 1)).find("tdn[") != std::string::npos;
}

LineVerdict tellLine(std::string line, const TendonTable& table) {
  LineVerdict verdict;
  const bool hiddenByZero = tendonAfterZero(line);
  const std::size_t zero = line.find('\0');
  if (zero != std::string::npos) line.erase(zero);
  const std::vector<SplitToken> tokens = splitTokens(line);
  const std::string first = tokens.size() > 0 ? tokens[0].text : "";
  const std::string token = tokens.size() > 2 ? tokens[2].text : "";
  std::smatch match;
  const bool tdn = first.compare(0, 3, "TDN") == 0;
  if (!tdn || !std::regex_search(first, match, prefixPattern())) {
    // A line that plainly means a tendon but has none of the prefix's form,
    // or one that hides a tendon line after a carriage return.
    const bool meant = tdn ? first.find("TDN[") != std::string::npos
                           : lowerCase(first).find("tdn[") != std::string::npos;
    if (meant) {
      verdict.lost = tdn ? LineLoss::kNoPrefix : LineLoss::kPrefixCase;
    } else if (tendonAfterReturn(tokens)) {
      verdict.lost = LineLoss::kCarriageReturn;
    } else if (hiddenByZero) {
      verdict.lost = LineLoss::kZeroByte;
    }
    return verdict;
  }
  verdict.tendonLine = true;
  const int tendon = std::stoi(match[1].str());
  if (tendon == 0) {
    verdict.lost = LineLoss::kTendonZero;
    return verdict;
  }
  verdict.tendon = tendon;
  const std::string key = match.suffix().str();
  if (key.size() >= 5 && key.compare(0, 4, "VGeo") == 0) {
    tellPointLine(key, token, table, tendon, verdict);
  } else if (const DocumentedKey* row = documentedKey(key, false)) {
    // A value no output holds loses nothing, however it is written.
    if (row->carried) {
      verdict.lost = valueLoss(row->kind, token);
    } else {
      verdict.notCarried = true;
      verdict.key = key;
      verdict.kept = true;
    }
  } else {
    tellOtherKey(key, verdict);
  }
  if (verdict.lost == LineLoss::kNone && textAfterReturn(tokens)) {
    verdict.lost = LineLoss::kCarriageReturn;
    verdict.notCarried = false;
  } else if (verdict.lost == LineLoss::kNone && hiddenByZero) {
    verdict.lost = LineLoss::kZeroByte;
    verdict.notCarried = false;
  } else if (verdict.lost == LineLoss::kNone && verdict.pointIndex != 0) {
    verdict.lost = LineLoss::kBeyondLastX;
  }
  if (verdict.lost != LineLoss::kBeyondLastX) verdict.pointIndex = verdict.pointCount = 0;
  return verdict;
}

// The row of the format's table of lost lines that a reason belongs to:
// the reader may name a reason within a row either way.
int lossRow(LineLoss why) {
  switch (why) {
    case LineLoss::kPointOutOfRange:
      return static_cast<int>(LineLoss::kPointIndexNotNumber);
    case LineLoss::kNoPrefix:
      return static_cast<int>(LineLoss::kPrefixCase);
    default:
      return static_cast<int>(why);
  }
}

// Seventeen significant digits identify a finite double, and the bit pattern also separates values
// that print alike, such as NaNs with different payloads.
std::string bitsText(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::ostringstream out;
  out.precision(17);
  out << value << " (0x" << std::hex << bits << ")";
  return out.str();
}

// Stricter than ==: 0.0 and -0.0 differ, while a NaN equals another with the same bits.
bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool sameZeroRun(const LostLine& a, const LostLine& b) {
  return a.zeroRunOffset == b.zeroRunOffset && a.zeroRunLength == b.zeroRunLength;
}

}  // namespace

TendonTable referenceReadTendons(const std::string& source) {
  ReaderState state;
  std::istringstream in(textOfLines(source));
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r' && !in.eof()) line.pop_back();
    readLine(state, line);
  }
  state.table.resize(static_cast<std::size_t>(state.highest));
  if (isUtf8Text(source)) {
    for (TendonRecord& r : state.table) {
      std::string gbk;
      utf8ToGbk(r.Name, gbk);
      r.Name = gbk;
      utf8ToGbk(r.numberedName, gbk);
      r.numberedName = gbk;
    }
  }
  return state.table;
}

SourceLineReport referenceLineReport(const std::string& source) {
  return referenceLineReport(source, referenceReadTendons(source));
}

// Counts as lost, after the verdict of the line at file offset `offset`,
// each run of zero bytes in it as long as the format calls damage.
void noteZeroRuns(const std::string& line, std::uint64_t offset, SourceLineReport& report) {
  for (std::size_t at = line.find('\0'); at != std::string::npos;) {
    std::size_t end = line.find_first_not_of('\0', at);
    if (end == std::string::npos) end = line.size();
    if (end - at >= kDamagingZeroRun) {
      ++report.lostCount;
      if (report.lost.size() < SourceLineReport::kKeptLostLines) {
        LostLine lost;
        lost.line = report.lines;
        lost.why = LineLoss::kZeroRun;
        lost.zeroRunOffset = offset + at;
        lost.zeroRunLength = end - at;
        report.lost.push_back(lost);
      }
    }
    at = line.find('\0', end);
  }
}

SourceLineReport referenceLineReport(const std::string& source, const TendonTable& table) {
  SourceLineReport report;
  report.utf8 = isUtf8Text(source);
  std::vector<std::string> wholeKeys;
  const std::string text = textOfLines(source);
  std::istringstream in(text);
  std::string line;
  // Offsets are the file's: a byte-order mark counts.
  std::uint64_t lineOffset = source.size() - text.size();
  while (std::getline(in, line)) {
    const std::string whole = line;
    if (!line.empty() && line.back() == '\r' && !in.eof()) line.pop_back();
    ++report.lines;
    LineVerdict verdict = tellLine(line, table);
    if (report.utf8 && verdict.lost == LineLoss::kNone && verdict.tendon > 0 && nameNotGbk(line)) {
      verdict.lost = LineLoss::kNameNotGbk;
    }
    if (verdict.tendonLine) ++report.tendonLines;
    if (verdict.lost != LineLoss::kNone) {
      ++report.lostCount;
      if (report.lost.size() < SourceLineReport::kKeptLostLines) {
        LostLine lost;
        lost.line = report.lines;
        lost.tendon = verdict.tendon;
        lost.why = verdict.lost;
        lost.pointIndex = verdict.pointIndex;
        lost.pointCount = verdict.pointCount;
        report.lost.push_back(lost);
      }
    } else if (verdict.notCarried) {
      // Distinct keys are told apart whole, however alike their starts.
      const auto known = std::find(wholeKeys.begin(), wholeKeys.end(), verdict.key);
      if (known != wholeKeys.end()) {
        ++report.notCarried[static_cast<std::size_t>(known - wholeKeys.begin())].lines;
      } else if (report.notCarried.size() < SourceLineReport::kKeptNotCarriedKeys) {
        wholeKeys.push_back(verdict.key);
        report.notCarried.push_back({verdict.key.substr(0, SourceLineReport::kKeptKeyBytes),
                                     verdict.key.size(), 0, 1, report.lines, verdict.tendon,
                                     verdict.kept});
      } else {
        ++report.otherNotCarriedLines;
      }
    }
    noteZeroRuns(whole, lineOffset, report);
    lineOffset += whole.size() + 1;
  }
  return report;
}

double referenceDecimal(const std::string& text) {
  const std::size_t length = decimalLength(text);
  if (length == 0) return 0.0;
  // strtod alone would also take hex, inf and nan; it gets only the number.
  return std::strtod(text.substr(0, length).c_str(), nullptr);
}

// Returns the number at the start of the text, held to the 32-bit range, and reports through
// `fits` whether it was there and in range. Text after the number is ignored: "12;" gives 12.
int referenceInteger(const std::string& text, bool& fits) {
  // Stream extraction: no number gives 0, one beyond the type its limit,
  // both with the fail bit.
  std::istringstream in(text);
  // The wider type lets a number such as 3000000000 be extracted without failing. It is then
  // clamped to 2147483647 with `fits` false.
  long long value = 0;
  in >> value;
  constexpr long long kMin = std::numeric_limits<std::int32_t>::min();
  constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
  fits = !in.fail() && value >= kMin && value <= kMax;
  return static_cast<int>(std::clamp(value, kMin, kMax));
}

std::string recordDifference(const TendonRecord& a, const TendonRecord& b) {
  const auto text = [](const char* field, const std::string& x, const std::string& y) {
    return std::string(field) + ": \"" + x + "\" against \"" + y + "\"";
  };
  if (a.Name != b.Name) return text("Name", a.Name, b.Name);
  if (a.numberedName != b.numberedName) return text("numberedName", a.numberedName, b.numberedName);
  if (a.M != b.M) return text("M", a.M, b.M);
  const std::pair<const char*, std::pair<std::int64_t, std::int64_t>> integers[] = {
      {"nW", {a.nW, b.nW}},
      {"nS", {a.nS, b.nS}},
      {"DL", {a.DL, b.DL}},
      {"TubeType", {a.TubeType, b.TubeType}},
      {"bLT", {a.bLT, b.bLT}},
      {"bRT", {a.bRT, b.bRT}},
      {"bVL", {a.bVL, b.bVL}},
      {"bVR", {a.bVR, b.bVR}},
      {"pointCount", {a.pointCount, b.pointCount}}};
  for (const auto& value : integers) {
    if (value.second.first != value.second.second) {
      return std::string(value.first) + ": " + std::to_string(value.second.first) + " against " +
             std::to_string(value.second.second);
    }
  }
  const std::pair<const char*, std::pair<double, double>> doubles[] = {{"A", {a.A, b.A}},
                                                                       {"SK", {a.SK, b.SK}},
                                                                       {"MU", {a.MU, b.MU}},
                                                                       {"K", {a.K, b.K}},
                                                                       {"SR", {a.SR, b.SR}}};
  for (const auto& value : doubles) {
    if (!sameBits(value.second.first, value.second.second)) {
      return std::string(value.first) + ": " + bitsText(value.second.first) + " against " +
             bitsText(value.second.second);
    }
  }
  const std::size_t points = std::max(a.points.size(), b.points.size());
  for (std::size_t i = 0; i < points; ++i) {
    const TendonPoint pa = tendonPointAt(a, static_cast<int>(i));
    const TendonPoint pb = tendonPointAt(b, static_cast<int>(i));
    const std::pair<char, std::pair<double, double>> coordinates[] = {
        {'x', {pa.x, pb.x}}, {'y', {pa.y, pb.y}}, {'z', {pa.z, pb.z}}};
    for (const auto& c : coordinates) {
      if (!sameBits(c.second.first, c.second.second)) {
        return "point " + std::to_string(i + 1) + " " + c.first + ": " + bitsText(c.second.first) +
               " against " + bitsText(c.second.second);
      }
    }
  }
  return std::string();
}

// Lengths are compared first, which makes it valid to index both tables in the loop. Tendons are
// reported from 1.
std::string tableDifference(const TendonTable& a, const TendonTable& b) {
  if (a.size() != b.size()) {
    return "table length " + std::to_string(a.size()) + " against " + std::to_string(b.size());
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    const std::string difference = recordDifference(a[i], b[i]);
    if (!difference.empty()) return "tendon " + std::to_string(i + 1) + ", " + difference;
  }
  return std::string();
}

std::string lineReportDifference(const SourceLineReport& a, const SourceLineReport& b) {
  const auto number = [](std::int64_t n) { return std::to_string(n); };
  if (a.lines != b.lines) return "lines " + number(a.lines) + " against " + number(b.lines);
  if (a.utf8 != b.utf8)
    return std::string("UTF-8 ") + (a.utf8 ? "yes" : "no") + " against " + (b.utf8 ? "yes" : "no");
  if (a.tendonLines != b.tendonLines) {
    return "tendon lines " + number(a.tendonLines) + " against " + number(b.tendonLines);
  }
  if (a.lostCount != b.lostCount)
    return "lost " + number(a.lostCount) + " against " + number(b.lostCount);
  if (a.lost.size() != b.lost.size()) {
    return "kept lost lines " + number(static_cast<std::int64_t>(a.lost.size())) + " against " +
           number(static_cast<std::int64_t>(b.lost.size()));
  }
  for (std::size_t i = 0; i < a.lost.size(); ++i) {
    const LostLine& x = a.lost[i];
    const LostLine& y = b.lost[i];
    if (x.line != y.line || x.why != y.why || x.tendon != y.tendon || !sameZeroRun(x, y) ||
        x.key != y.key || x.keyBytes != y.keyBytes || x.token != y.token ||
        x.pointIndex != y.pointIndex || x.pointCount != y.pointCount || x.text != y.text ||
        x.meant != y.meant || x.readAs != y.readAs || x.pointAxis != y.pointAxis) {
      return "lost line " + number(x.line) + " (reason " + number(static_cast<int>(x.why)) +
             ", key \"" + x.key + "\", token \"" + x.token + "\", text \"" + x.text.substr(0, 40) +
             "\") against line " + number(y.line) + " (reason " + number(static_cast<int>(y.why)) +
             ", key \"" + y.key + "\", token \"" + y.token + "\", text \"" + y.text.substr(0, 40) +
             "\")";
    }
  }
  if (a.notCarried.size() != b.notCarried.size()) return "count of keys not carried";
  for (std::size_t i = 0; i < a.notCarried.size(); ++i) {
    const NotCarriedKey& x = a.notCarried[i];
    const NotCarriedKey& y = b.notCarried[i];
    if (x.key != y.key || x.keyBytes != y.keyBytes || x.keyHash != y.keyHash ||
        x.lines != y.lines || x.firstLine != y.firstLine || x.kept != y.kept) {
      return "key not carried " + x.key + " (" + number(x.lines) + " lines from " +
             number(x.firstLine) + ") against " + y.key + " (" + number(y.lines) + " lines from " +
             number(y.firstLine) + ")";
    }
  }
  if (a.otherNotCarriedLines != b.otherNotCarriedLines) return "other lines not carried";
  return std::string();
}

std::string lineVerdictDifference(const SourceLineReport& reader,
                                  const SourceLineReport& reference) {
  const auto number = [](std::int64_t n) { return std::to_string(n); };
  const auto counts = [&](const char* what, std::int64_t a, std::int64_t b) {
    return a == b ? std::string() : std::string(what) + " " + number(a) + " against " + number(b);
  };
  for (const std::string& difference :
       {counts("lines", reader.lines, reference.lines),
        counts("UTF-8", reader.utf8, reference.utf8),
        counts("tendon lines", reader.tendonLines, reference.tendonLines),
        counts("lost lines", reader.lostCount, reference.lostCount),
        counts("kept lost lines", static_cast<std::int64_t>(reader.lost.size()),
               static_cast<std::int64_t>(reference.lost.size()))}) {
    if (!difference.empty()) return difference;
  }
  for (std::size_t i = 0; i < reader.lost.size(); ++i) {
    const LostLine& x = reader.lost[i];
    const LostLine& y = reference.lost[i];
    const bool beyondX = y.why == LineLoss::kBeyondLastX;
    if (x.line != y.line || x.tendon != y.tendon || lossRow(x.why) != lossRow(y.why) ||
        (beyondX && (x.pointIndex != y.pointIndex || x.pointCount != y.pointCount)) ||
        !sameZeroRun(x, y)) {
      return "lost line " + number(x.line) + " of tendon " + number(x.tendon) + " (reason " +
             number(static_cast<int>(x.why)) + ", point " + number(x.pointIndex) + " of " +
             number(x.pointCount) + ", zeros " + number(x.zeroRunLength) + " at " +
             number(x.zeroRunOffset) + ") against line " + number(y.line) + " of tendon " +
             number(y.tendon) + " (reason " + number(static_cast<int>(y.why)) + ", point " +
             number(y.pointIndex) + " of " + number(y.pointCount) + ", zeros " +
             number(y.zeroRunLength) + " at " + number(y.zeroRunOffset) + ")";
    }
  }
  if (reader.notCarried.size() != reference.notCarried.size()) {
    return "keys not carried " + number(static_cast<std::int64_t>(reader.notCarried.size())) +
           " against " + number(static_cast<std::int64_t>(reference.notCarried.size()));
  }
  for (std::size_t i = 0; i < reader.notCarried.size(); ++i) {
    const NotCarriedKey& x = reader.notCarried[i];
    const NotCarriedKey& y = reference.notCarried[i];
    if (x.key != y.key || x.keyBytes != y.keyBytes || x.lines != y.lines ||
        x.firstLine != y.firstLine || x.firstTendon != y.firstTendon || x.kept != y.kept) {
      return "key not carried \"" + x.key + "\" (" + number(x.lines) + " lines from " +
             number(x.firstLine) + ") against \"" + y.key + "\" (" + number(y.lines) +
             " lines from " + number(y.firstLine) + ")";
    }
  }
  return counts("lines of other keys not carried", reader.otherNotCarriedLines,
                reference.otherNotCarriedLines);
}
