#include "reader/source_reader.h"

#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "reader/line_value.h"
#include "reader/tendon_prefix.h"

namespace {

constexpr std::string_view kTdnMark = "TDN";
constexpr std::string_view kGeometryKey = "VGeo";
// "VGeo[" before the index text, "].X" after it.
constexpr std::size_t kGeometryIndexStart = 5;
constexpr std::size_t kGeometryKeyTail = 3;
constexpr std::size_t kSourceReadBlock = 1 << 20;

// Drops the first byte and the last two, as the source quotes names with
// one mark before and two after.
std::string_view cutNameValue(std::string_view value) {
  if (value.size() >= 3) return value.substr(1, value.size() - 3);
  if (value.size() == 2) return value.substr(1, 1);
  return {};
}

void readNameLine(TendonRecord& record, std::int32_t sequenceNumber,
                  std::string_view line) {
  const std::string_view name = cutNameValue(lineValueToken(line));
  record.Name.assign(name.data(), name.size());
  record.numberedName = std::to_string(sequenceNumber);
  record.numberedName += '-';
  record.numberedName.append(name.data(), name.size());
}

void readGeometryLine(TendonRecord& record, std::string_view key,
                      std::string_view line) {
  const std::string_view indexText =
      key.size() < kGeometryIndexStart + kGeometryKeyTail
          ? key.substr(kGeometryIndexStart)
          : key.substr(kGeometryIndexStart,
                       key.size() - kGeometryIndexStart - kGeometryKeyTail);
  std::int32_t index = 0;
  if (!parseDecimalInt(indexText, index)) return;
  if (index < 1 || index > kMaxTendonPoints) return;
  const std::size_t entry = static_cast<std::size_t>(index - 1);
  if (record.points.size() <= entry) record.points.resize(entry + 1);
  TendonPoint& point = record.points[entry];
  const double value = lineValueDouble(line);
  switch (key.back()) {
    case 'X':
      point.x = value;
      if (index > record.pointCount) record.pointCount = index;
      break;
    case 'Y':
      point.y = value;
      break;
    default:
      point.z = value;
      break;
  }
}

void readKeyLine(TendonRecord& record, std::int32_t sequenceNumber,
                 std::string_view key, std::string_view line) {
  if (key.size() >= kGeometryIndexStart &&
      key.substr(0, kGeometryKey.size()) == kGeometryKey) {
    readGeometryLine(record, key, line);
  } else if (key == "Name") {
    readNameLine(record, sequenceNumber, line);
  } else if (key == "M") {
    record.M = lineValueString(line);
  } else if (key == "nW") {
    record.nW = lineValueInt(line);
  } else if (key == "nS") {
    record.nS = lineValueInt(line);
  } else if (key == "TubeType") {
    record.TubeType = lineValueInt(line);
  } else if (key == "DL") {
    record.DL = lineValueInt(line);
  } else if (key == "SK") {
    record.SK = lineValueDouble(line);
  } else if (key == "A") {
    record.A = lineValueDouble(line);
  } else if (key == "MU") {
    record.MU = lineValueDouble(line);
  } else if (key == "K") {
    record.K = lineValueDouble(line);
  } else if (key == "SR") {
    record.SR = lineValueDouble(line);
  } else if (key == "bLT") {
    record.bLT = lineValueFlag(line);
  } else if (key == "bRT") {
    record.bRT = lineValueFlag(line);
  } else if (key == "bVL") {
    record.bVL = lineValueFlag(line);
  } else if (key == "bVR") {
    record.bVR = lineValueFlag(line);
  }
}

void processLine(SourceReaderState& state, const char* data, std::size_t size) {
  // A line's text ends at its first zero byte.
  if (const void* zero = std::memchr(data, '\0', size)) {
    size = static_cast<std::size_t>(static_cast<const char*>(zero) - data);
  }
  readTendonLine(state, std::string_view(data, size));
}

}  // namespace

void readTendonLine(SourceReaderState& state, std::string_view line) {
  std::size_t at = 0;
  const std::string_view token = nextToken(line, at);
  if (token.substr(0, kTdnMark.size()) != kTdnMark) return;
  const TendonPrefixMatch prefix = findTendonPrefix(token);
  if (!prefix.found) return;

  const std::string_view prefixText = token.substr(prefix.position, prefix.length);
  if (prefixText != std::string_view(state.lastPrefix, state.lastPrefixLength)) {
    state.currentEntry = prefix.tendonNumber - 1;
    ++state.sequenceNumber;
    std::memcpy(state.lastPrefix, prefixText.data(), prefixText.size());
    state.lastPrefixLength = prefixText.size();
  }
  if (prefix.tendonNumber > state.highestTendonNumber) {
    state.highestTendonNumber = prefix.tendonNumber;
  }
  // Tendon 0 is counted as a change but has no record to set.
  if (state.currentEntry < 0) return;
  const std::size_t entry = static_cast<std::size_t>(state.currentEntry);
  if (state.table.size() <= entry) state.table.resize(entry + 1);
  readKeyLine(state.table[entry], state.sequenceNumber,
              token.substr(prefix.position + prefix.length), line);
}

void feedSourceBytes(SourceReaderState& state, const char* data,
                     std::size_t size) {
  const char* const end = data + size;
  while (data < end) {
    const char* feed = static_cast<const char*>(
        std::memchr(data, '\n', static_cast<std::size_t>(end - data)));
    if (feed == nullptr) {
      state.pendingLine.append(data, end);
      return;
    }
    const char* lineEnd = feed;
    if (state.pendingLine.empty()) {
      if (lineEnd > data && lineEnd[-1] == '\r') --lineEnd;
      processLine(state, data, static_cast<std::size_t>(lineEnd - data));
    } else {
      state.pendingLine.append(data, feed);
      if (state.pendingLine.back() == '\r') state.pendingLine.pop_back();
      processLine(state, state.pendingLine.data(), state.pendingLine.size());
      state.pendingLine.clear();
    }
    data = feed + 1;
  }
}

TendonTable finishSourceReading(SourceReaderState& state) {
  if (!state.pendingLine.empty()) {
    processLine(state, state.pendingLine.data(), state.pendingLine.size());
    state.pendingLine.clear();
  }
  TendonTable table = std::move(state.table);
  table.resize(static_cast<std::size_t>(state.highestTendonNumber));
  return table;
}

TendonTable readTendonTableFromText(std::string_view text) {
  SourceReaderState state;
  feedSourceBytes(state, text.data(), text.size());
  return finishSourceReading(state);
}

bool readSourceTable(const std::string& path, TendonTable& table) {
  PlatformFile file = openForReading(path);
  if (file.failed) return false;
  SourceReaderState state;
  std::vector<char> block(kSourceReadBlock);
  bool readFailed = false;
  while (true) {
    const std::ptrdiff_t got = readFromFile(file, block.data(), block.size());
    if (got < 0) {
      readFailed = true;
      break;
    }
    if (got == 0) break;
    feedSourceBytes(state, block.data(), static_cast<std::size_t>(got));
  }
  closeFile(file);
  if (readFailed) return false;
  table = finishSourceReading(state);
  return true;
}

ConversionResult readSourceTendons(const std::string& path) {
  ConversionResult result;
  TendonTable table;
  if (!readSourceTable(path, table)) return result;
  result.sourceRead = true;
  result.exported = exportTendons(std::move(table));
  return result;
}
