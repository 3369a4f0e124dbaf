#include "tests/reference_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>

namespace {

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
  std::size_t digits = 0;
  for (; at < text.size() && isDigit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && isDigit(text[at]); ++at) ++digits;
  }
  if (digits == 0) return 0;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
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
  std::string first, second, third;
  in >> first >> second >> third;
  return third;
}

std::string cutName(const std::string& value) {
  if (value.size() >= 3) return value.substr(1, value.size() - 3);
  if (value.size() == 2) return value.substr(1, 1);
  return std::string();
}

struct ReaderState {
  TendonTable table = TendonTable(kHighestTendonNumber);
  std::string lastPrefix;
  int currentEntry = 0;
  std::int64_t sequenceNumber = 0;
  int highest = 0;
};

void readGeometry(TendonRecord& record, const std::string& key, const std::string& line) {
  const std::string indexText =
      key.size() < 8 ? key.substr(5) : key.substr(5, key.size() - 5 - 3);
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
  if (state.currentEntry < 0) return;
  TendonRecord& r = state.table[state.currentEntry];
  const std::string key = match.suffix().str();
  if (key.size() >= 5 && key.compare(0, 4, "VGeo") == 0) {
    readGeometry(r, key, line);
  } else if (key == "Name") {
    r.Name = cutName(valueToken(line));
    r.numberedName = std::to_string(state.sequenceNumber) + "-" + r.Name;
  } else if (key == "M") {
    r.M = valueToken(line);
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

std::string bitsText(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::ostringstream out;
  out.precision(17);
  out << value << " (0x" << std::hex << bits << ")";
  return out.str();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TendonTable referenceReadTendons(const std::string& source) {
  ReaderState state;
  std::istringstream in(source);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r' && !in.eof()) line.pop_back();
    readLine(state, line);
  }
  state.table.resize(static_cast<std::size_t>(state.highest));
  return state.table;
}

double referenceDecimal(const std::string& text) {
  const std::size_t length = decimalLength(text);
  if (length == 0) return 0.0;
  // strtod alone would also take hex, inf and nan; it gets only the number.
  return std::strtod(text.substr(0, length).c_str(), nullptr);
}

int referenceInteger(const std::string& text, bool& fits) {
  // Stream extraction: no number gives 0, one beyond the type its limit,
  // both with the fail bit.
  std::istringstream in(text);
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
      {"nW", {a.nW, b.nW}},       {"nS", {a.nS, b.nS}},
      {"DL", {a.DL, b.DL}},       {"TubeType", {a.TubeType, b.TubeType}},
      {"bLT", {a.bLT, b.bLT}},    {"bRT", {a.bRT, b.bRT}},
      {"bVL", {a.bVL, b.bVL}},    {"bVR", {a.bVR, b.bVR}},
      {"pointCount", {a.pointCount, b.pointCount}}};
  for (const auto& value : integers) {
    if (value.second.first != value.second.second) {
      return std::string(value.first) + ": " + std::to_string(value.second.first) +
             " against " + std::to_string(value.second.second);
    }
  }
  const std::pair<const char*, std::pair<double, double>> doubles[] = {
      {"A", {a.A, b.A}},   {"SK", {a.SK, b.SK}}, {"MU", {a.MU, b.MU}},
      {"K", {a.K, b.K}},   {"SR", {a.SR, b.SR}}};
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
        return "point " + std::to_string(i + 1) + " " + c.first + ": " +
               bitsText(c.second.first) + " against " + bitsText(c.second.second);
      }
    }
  }
  return std::string();
}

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
  if (a.tendonLines != b.tendonLines) {
    return "tendon lines " + number(a.tendonLines) + " against " + number(b.tendonLines);
  }
  if (a.lostCount != b.lostCount) return "lost " + number(a.lostCount) + " against " + number(b.lostCount);
  if (a.lost.size() != b.lost.size()) {
    return "kept lost lines " + number(static_cast<std::int64_t>(a.lost.size())) + " against " +
           number(static_cast<std::int64_t>(b.lost.size()));
  }
  for (std::size_t i = 0; i < a.lost.size(); ++i) {
    const LostLine& x = a.lost[i];
    const LostLine& y = b.lost[i];
    if (x.line != y.line || x.why != y.why || x.tendon != y.tendon || x.key != y.key ||
        x.token != y.token || x.pointIndex != y.pointIndex || x.pointCount != y.pointCount ||
        x.text != y.text) {
      return "lost line " + number(x.line) + " (reason " + number(static_cast<int>(x.why)) +
             ") against line " + number(y.line) + " (reason " + number(static_cast<int>(y.why)) + ")";
    }
  }
  if (a.notCarried.size() != b.notCarried.size()) return "count of keys not carried";
  for (std::size_t i = 0; i < a.notCarried.size(); ++i) {
    const NotCarriedKey& x = a.notCarried[i];
    const NotCarriedKey& y = b.notCarried[i];
    if (x.key != y.key || x.lines != y.lines || x.firstLine != y.firstLine || x.kept != y.kept) {
      return "key not carried " + x.key + " (" + number(x.lines) + " lines from " + number(x.firstLine) +
             ") against " + y.key + " (" + number(y.lines) + " lines from " + number(y.firstLine) + ")";
    }
  }
  if (a.otherNotCarriedLines != b.otherNotCarriedLines) return "other lines not carried";
  return std::string();
}
