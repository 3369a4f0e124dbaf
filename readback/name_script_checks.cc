#include "readback/name_script_checks.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>

#include "format/name_table_layout.h"
#include "format/script_format.h"
#include "platform/ascii_text.h"
#include "platform/gbk_text.h"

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
    in.damaged(kNames, t.number,
               in.say.say("ends before the name slots of tendon {n}",
                          "文件在钢束 {n} 的名称槽之前结束", {{"n", number(t.number)}}));
    return false;
  }
  const char* const slot = slots.first.bytes.data() + at;
  t.name = std::string(decodeNameSlot(slot));
  // A name shorter than its slot is filled with zero bytes.
  for (std::size_t k = t.name.size(); k < kNameSlotSize; ++k) {
    if (slot[k] == '\0') continue;
    in.damaged(kNames, t.number,
               in.say.say("the first name slot holds bytes after its name's end",
                          "第一个名称槽在名称之后还有非零字节"));
    break;
  }
  slotsAgree =
      slots.first.bytes.compare(at, kNameSlotSize, slots.second.bytes, at, kNameSlotSize) == 0;
  if (!slotsAgree) {
    in.damaged(
        kNames, t.number,
        in.say.say("the second name slot differs from the first", "第二个名称槽与第一个不同"));
  }
  if (source != nullptr) {
    char expected[kNameSlotSize];
    encodeNameSlot(source->Name, expected);
    if (decodeNameSlot(expected) != t.name) {
      in.mismatch(kNames, t.number,
                  in.say.say("name: the source gives \"{source}\", TextRec.dat holds \"{held}\"",
                             "名称：源文件为“{source}”，TextRec.dat 存有“{held}”",
                             {{"source", gbkToUtf8(std::string(decodeNameSlot(expected)))},
                              {"held", gbkToUtf8(t.name)}}));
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
      in.damaged(kScript, 0, in.say.say("the last line has no CR LF", "最后一行没有以 CR LF 结尾"));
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
    in.damaged(kScript, t.number,
               say.say("line {n} is not name,0,nS", "第 {n} 行不是“名称,0,nS”的格式",
                       {{"n", number(t.number)}}));
  } else if (!isWrittenStrandCount(fields.strands)) {
    in.damaged(
        kScript, t.number,
        say.say(
            "line {n}: nS \"{strands}\" is no 32-bit whole number as a conversion writes it",
            "第 {n} 行：nS 为“{strands}”，不是转换程序会写的 32 位整数",
            {{"n", number(t.number)}, {"strands", shownText(std::string(fields.strands), say)}}));
  }
  t.hasScriptLine = true;
  t.scriptName = std::string(fields.numberedName);
  // Shown and written as UTF-8 everywhere: a damaged field may hold any byte.
  t.scriptStrands = gbkToUtf8(std::string(fields.strands));
  std::string_view name;
  if (!nameOfNumberedName(fields.numberedName, name)) {
    in.damaged(kScript, t.number,
               say.say("line {n} does not start with a sequence number and '-': \"{line}\"",
                       "第 {n} 行不以序号和“-”开头：“{line}”",
                       {{"n", number(t.number)}, {"line", shownText(t.scriptName, say)}}));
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
                 say.say("script line names \"{script}\", the name slot holds \"{slot}\"",
                         "脚本行名称为“{script}”，名称槽存有“{slot}”",
                         {{"script", shownText(t.scriptName, say)}, {"slot", gbkToUtf8(t.name)}}));
    }
  }
  if (source != nullptr) {
    if (wanted != line) {
      in.mismatch(
          kScript, t.number,
          say.say(
              "a conversion of the source writes \"{expected}\", the script holds \"{held}\"",
              "按源文件转换应写入“{expected}”，脚本中为“{held}”",
              {{"expected", shownText(std::string(wanted), say)}, {"held", shownText(line, say)}}));
    }
  }
}

}  // namespace inspection_detail
