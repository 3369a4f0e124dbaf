#include "readback/name_script_checks.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "format/name_table_layout.h"
#include "format/script_format.h"
#include "platform/ascii_text.h"
#include "platform/gbk_text.h"
#include "readback/output_check_texts.h"

namespace inspection_detail {

namespace {

constexpr std::size_t kMostScriptLinesKept = kHighestTendonNumber + 1;

// without a Name line has an empty numbered name, and so an empty name.
bool nameOfNumberedName(std::string_view numbered, std::string_view& name) {
  if (numbered.empty()) {
    name = {};
    return true;
  }
  std::size_t digits = 0;
  while (digits < numbered.size() && isDigitByte(numbered[digits])) ++digits;
  if (digits == 0 || digits >= numbered.size() || numbered[digits] != '-') return false;
  name = numbered.substr(digits + 1);
  return true;
}

// True when `strands` is an nS field as a conversion writes it: the count
// of some record exactly as its script line spells it, no other spelling
// of the same number (01, +1, -0) and nothing beyond 32 bits.
bool isWrittenStrandCount(std::string_view strands) {
  std::int64_t count = 0;
  const char* const end = strands.data() + strands.size();
  const std::from_chars_result read = std::from_chars(strands.data(), end, count);
  if (read.ec != std::errc() || read.ptr != end) return false;
  if (count < std::numeric_limits<std::int32_t>::min() ||
      count > std::numeric_limits<std::int32_t>::max()) {
    return false;
  }
  TendonRecord record;
  record.nS = static_cast<std::int32_t>(count);
  // A record without a numbered name: its line is the separator, the
  // field and the line end.
  const std::string line = scriptLine(record);
  return std::string_view(line).substr(
             kScriptFieldSeparator.size(),
             line.size() - kScriptFieldSeparator.size() - kScriptLineEnd.size()) == strands;
}

}  // namespace

NameSlots readNameSlots(PlatformFile& names, int tendons) {
  const std::size_t size = kNameSlotSize * static_cast<std::size_t>(tendons);
  return {readPiece(names, firstNameSlotOffset(1), size),
          readPiece(names, secondNameSlotOffset(1), size)};
}

// Both name slots of tendon n; returns false when the file ends before them.
bool checkNames(Inspection& in, const NameSlots& slots, InspectedTendon& t,
                const TendonRecord* source, bool& slotsAgree) {
  const std::size_t at = kNameSlotSize * static_cast<std::size_t>(t.number - 1);
  if (at + kNameSlotSize > slots.second.bytes.size()) {
    in.damaged(kNames, t.number, endsBeforeNameSlotsText(in.say, number(t.number)));
    return false;
  }
  const char* const slot = slots.first.bytes.data() + at;
  t.name = std::string(decodeNameSlot(slot));
  // A name shorter than its slot is filled with zero bytes.
  for (std::size_t k = t.name.size(); k < kNameSlotSize; ++k) {
    if (slot[k] == '\0') continue;
    in.damaged(kNames, t.number, bytesAfterNameText(in.say));
    break;
  }
  slotsAgree =
      slots.first.bytes.compare(at, kNameSlotSize, slots.second.bytes, at, kNameSlotSize) == 0;
  if (!slotsAgree) {
    in.damaged(kNames, t.number, nameSlotsDifferText(in.say));
  }
  if (source != nullptr) {
    char expected[kNameSlotSize];
    encodeNameSlot(source->Name, expected);
    if (decodeNameSlot(expected) != t.name) {
      in.mismatch(kNames, t.number,
                  nameAgainstSourceText(in.say, gbkToUtf8(std::string(decodeNameSlot(expected))),
                                        gbkToUtf8(t.name)));
    }
  }
  return true;
}

ScriptLines splitScript(const std::string& script, Inspection& in) {
  ScriptLines lines;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find(kScriptLineEnd, at);
    if (end == std::string::npos) {
      in.damaged(kScript, 0, noLastLineEndText(in.say));
      end = script.size();
    }
    if (lines.kept.size() < kMostScriptLinesKept) lines.kept.push_back(script.substr(at, end - at));
    ++lines.count;
    at = end + kScriptLineEnd.size();
  }
  return lines;
}

// The name a numbered name carries: what follows "digits-". A tendon

// The script line of tendon n against its name slot and the source.
void checkScript(Inspection& in, const std::string& line, bool named, bool slotsAgree,
                 InspectedTendon& t, const TendonRecord* source) {
  const Language& say = in.say;
  // The line a conversion of the source writes, without its line end.
  const std::string converted = source != nullptr ? scriptLine(*source) : std::string();
  const std::string_view wanted(converted.data(),
                                source != nullptr ? converted.size() - kScriptLineEnd.size() : 0);
  ScriptLineFields fields;
  if (!parseScriptLine(line, fields)) {
    in.damaged(kScript, t.number, notAScriptLineText(say, number(t.number)));
  } else if (!isWrittenStrandCount(fields.strands)) {
    in.damaged(kScript, t.number,
               strandCountNotWrittenText(say, number(t.number),
                                         shownText(std::string(fields.strands), say)));
  }
  t.hasScriptLine = true;
  t.scriptName = std::string(fields.numberedName);
  // Shown and written as UTF-8 everywhere: a damaged field may hold any byte.
  t.scriptStrands = gbkToUtf8(std::string(fields.strands));
  std::string_view name;
  if (!nameOfNumberedName(fields.numberedName, name)) {
    in.damaged(kScript, t.number,
               noSequenceNumberText(say, number(t.number), shownText(t.scriptName, say)));
  } else if (named) {
    // The name slot holds what the slot keeps of the script's name. Where
    // they differ, the file that is wrong is the one that disagrees with
    // the source, or without one, the one that disagrees with the two
    // other copies of the name (the two name slots).
    char expected[kNameSlotSize];
    encodeNameSlot(name, expected);
    const bool scriptAsConverted = source != nullptr && line == wanted;
    const bool blameable = source != nullptr || slotsAgree;
    if (decodeNameSlot(expected) != t.name && blameable) {
      in.damaged(scriptAsConverted ? kNames : kScript, t.number,
                 scriptNameAgainstSlotText(say, shownText(t.scriptName, say), gbkToUtf8(t.name)));
    }
  }
  if (source != nullptr) {
    if (wanted != line) {
      in.mismatch(
          kScript, t.number,
          scriptAgainstSourceText(say, shownText(std::string(wanted), say), shownText(line, say)));
    }
  }
}

}  // namespace inspection_detail
