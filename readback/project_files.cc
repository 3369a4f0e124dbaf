#include "readback/project_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "format/name_table_layout.h"
#include "format/script_format.h"
#include "format/slot_coding.h"
#include "format/tendon_block_coding.h"
#include "platform/gbk_text.h"

namespace {

const std::string kData = kOutputFileNames[kTendonDataFile];
const std::string kAttributeData = kOutputFileNames[kAttributeDataFile];
const std::string kNames = kOutputFileNames[kNameTableFile];
const std::string kScript = kOutputFileNames[kScriptFile];

std::string number(std::int64_t n) { return std::to_string(n); }

// The number a slot is known by in the messages: its place in the file's
// sequence of slots, counted from 1 as docs/formats.md counts them.
std::string slotNumber(std::size_t offset) {
  return number(static_cast<std::int64_t>(offset / kSlotSize + 1));
}

// What an attribute slot is called in the report's language.
std::string slotLabel(const AttributeSlot& slot, const Language& say) {
  if (!say.chinese) return slot.label;
  struct Named {
    std::size_t offset;
    const char* chinese;
  };
  static constexpr Named kChinese[] = {
      {kForceOffset, "张拉力"},          {kTensioningModeOffset, "张拉方式"},
      {kElasticModulusOffset, "弹性模量"}, {kAreaOffset, "面积"},
      {kUnitFactorOffset, "常数 1.0"},     {kDuctKindOffset, "常数 2.0"},
      {kStrandKindOffset, "常数 9.0"},     {kSecondControlStressOffset, "SK（第二处）"},
      {kReservedZeroOffset, "常数 0.0"},   {kStrengthOffset, "常数 1860.0"},
      {kLastAttributeOffset, "常数 0.0"},
  };
  for (const Named& named : kChinese) {
    if (named.offset == slot.offset) return named.chinese;
  }
  return slot.label;  // MU, K, SK, DL, nW, SR/10 read the same in both
}

// The most a script file of the largest project can plausibly hold: 999
// lines of a long numbered name each. What lies beyond is not read.
constexpr std::uint64_t kMostScriptBytes = 4u << 20;

// A piece of a file read into memory, with the reads that ran past its end
// remembered, so that each shortfall is blamed on the file that is short.
struct FilePiece {
  std::string bytes;
  std::uint64_t start = 0;
  bool complete = true;

  // The `size` bytes at file offset `offset` (not before `start`). Where the
  // piece ends first, it is known incomplete, and what lies beyond its last
  // whole slot reads as zero, as a slot that cannot be read does, so that a
  // report still shows what the file holds.
  const char* at(std::uint64_t offset, std::size_t size) {
    const std::size_t end = static_cast<std::size_t>(offset - start) + size;
    if (end > bytes.size()) {
      complete = false;
      bytes.resize(bytes.size() / kSlotSize * kSlotSize);
      bytes.resize(end, '\0');
    }
    return bytes.data() + (offset - start);
  }
  double slot(std::uint64_t offset) { return decodeSlot(at(offset, kSlotSize)); }
};

FilePiece readPiece(PlatformFile& file, std::uint64_t offset, std::size_t size) {
  FilePiece piece;
  piece.start = offset;
  piece.bytes.resize(size);
  const std::ptrdiff_t got = readAtOffset(file, offset, &piece.bytes[0], size);
  piece.bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return piece;
}

bool isTendonCount(double count) {
  return count >= 0 && count <= kHighestTendonNumber && count == std::floor(count);
}

struct Inspection {
  ProjectFiles& files;
  const InspectOptions& options;
  const Language& say;
  Findings& findings;

  void damaged(const std::string& file, int tendon, const std::string& text) {
    findings.add({FindingKind::kDamaged, file, 0, tendon, text, ""});
  }
  void mismatch(const std::string& file, int tendon, const std::string& text) {
    findings.add({FindingKind::kMismatch, file, 0, tendon, text, ""});
  }
};

// The header slots of both files; returns the count to read, or -1 when the
// header names no tendon count.
int checkHeader(Inspection& in, InspectedProject& project) {
  FilePiece data = readPiece(in.files.files[kTendonDataFile], 0, kSlotSize);
  FilePiece attributeData = readPiece(in.files.files[kAttributeDataFile], 0, kSlotSize);
  project.headerCount = data.slot(kTendonCountOffset);
  const double count2 = attributeData.slot(kTendonCountOffset);
  const Language& say = in.say;
  if (!data.complete) in.damaged(kData, 0, say.say("shorter than its header slot", "文件比首槽还短"));
  if (!attributeData.complete)
    in.damaged(kAttributeData, 0, say.say("shorter than its header slot", "文件比首槽还短"));
  if (!data.complete) return -1;
  if (attributeData.complete && !sameSlotBits(count2, project.headerCount)) {
    // The count that is no tendon count, or that the source does not give,
    // is the damaged one.
    const TendonTable* source = in.options.source;
    const bool firstWrong =
        !isTendonCount(project.headerCount) ||
        (isTendonCount(count2) && source != nullptr && count2 == static_cast<double>(source->size()));
    in.damaged(
        firstWrong ? kData : kAttributeData, 0,
        say.say("header count {count2} differs from prestress.dat's {count}",
                "首槽钢束数 {count2} 与 prestress.dat 的 {count} 不同",
                {{"count2", shortestText(count2)}, {"count", shortestText(project.headerCount)}}));
  }
  if (!isTendonCount(project.headerCount)) {
    in.damaged(kData, 0,
               say.say("header count {count} is not a tendon count (0 to {most})",
                       "首槽钢束数 {count} 不是有效的钢束数（应为 0 至 {most} 的整数）",
                       {{"count", shortestText(project.headerCount)},
                        {"most", number(kHighestTendonNumber)}}));
    return -1;
  }
  return static_cast<int>(project.headerCount);
}

// A data file that ends before the attribute extent of tendon n is whole.
void endsInsideAttributes(Inspection& in, const std::string& file, int n) {
  in.damaged(file, n,
             in.say.say("ends inside the attributes of tendon {n}",
                        "文件在钢束 {n} 的属性中途结束", {{"n", number(n)}}));
}

// Reads tendon n's point count and attribute slots out of its block of
// prestress.dat and checks the tendon number there; returns false when the
// file ends before them.
bool readAttributes(Inspection& in, FilePiece& data, InspectedTendon& t) {
  const char* const bytes = data.at(tendonBlockOffset(t.number), kAttributesEnd);
  const GeometryMarks marks = decodeGeometryMarks(bytes);
  t.pointCount = marks.pointCount;
  t.attributes = decodeTendonAttributes(bytes);
  if (!data.complete) {
    endsInsideAttributes(in, kData, t.number);
    return false;
  }
  if (marks.tendonNumber != t.number) {
    in.damaged(kData, t.number,
               in.say.say("slot {slot} (tendon number): holds {value}",
                          "槽 {slot}（钢束号）：存有 {value}",
                          {{"slot", slotNumber(kTendonNumberOffset)},
                           {"value", shortestText(marks.tendonNumber)}}));
  }
  return true;
}

// The record a conversion wrote a tendon's attribute slots from, as far as
// prestress.dat's slots tell it where there is no source: its SK, and its
// nW and the ends its tensioning mode stands for where those slots hold
// what a conversion writes. The slots that follow from these are judged by
// the format's own value functions, to the bit, so that no value a
// conversion writes is ever taken for damage.
struct SlotsRecord {
  TendonRecord record;
  bool strands = false;  // nW holds a count a conversion writes
  bool ends = false;     // the tensioning mode is one a conversion writes
  // Where the two files' copies of SK or of nW differ: the record holds the
  // one that the block's force, area and second SK follow from, and only
  // that one can have been written.
  bool pinnedControlStress = false;
  bool pinnedStrands = false;
};

// Sets `field` of `record` to the 32-bit count `candidate` stands for;
// true when slot `a` then holds `held` to the bit.
bool countFor(const AttributeSlot& a, double held, double candidate,
              std::int32_t TendonRecord::*field, TendonRecord& record) {
  // Written as a negation so that a NaN is out of range too.
  if (!(candidate >= std::numeric_limits<std::int32_t>::min() &&
        candidate <= std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  record.*field = static_cast<std::int32_t>(candidate);
  return sameSlotBits(attributeValue(a, record), held);
}

// Sets bLT and bRT of `record` to flags that give the tensioning mode
// `held`; false when no two flags give it.
bool endsFor(const AttributeSlot& mode, double held, TendonRecord& record) {
  for (int ends = 0; ends < 4; ++ends) {
    record.bLT = (ends & 1) != 0;
    record.bRT = (ends & 2) != 0;
    if (sameSlotBits(attributeValue(mode, record), held)) return true;
  }
  return false;
}

// Sets DL of `record` (and its ends, when `endsKnown` is false) to values
// that give the DL slot `held`. A slip halved toward zero comes back from
// twice the half, which is a 32-bit count whenever the slip was one, so
// the slot's value and twice it are the only slips to try.
bool slipFor(const AttributeSlot& slip, double held, bool endsKnown, TendonRecord& record) {
  for (int ends = 0; ends < 4; ++ends) {
    if (!endsKnown) {
      record.bLT = (ends & 1) != 0;
      record.bRT = (ends & 2) != 0;
    }
    if (countFor(slip, held, held, &TendonRecord::DL, record) ||
        countFor(slip, held, 2 * held, &TendonRecord::DL, record)) {
      return true;
    }
    if (endsKnown) break;
  }
  return false;
}

// How many of the slots that follow from SK and nW (force, area, the second
// SK) hold in prestress.dat what `slots` gives them.
int followingSlotsHeld(const InspectedTendon& t, const SlotsRecord& slots) {
  int held = 0;
  for (std::size_t offset : {kForceOffset, kAreaOffset, kSecondControlStressOffset}) {
    if (offset != kSecondControlStressOffset && !slots.strands) continue;
    if (sameSlotBits(attributeAt(t, offset), attributeValue(attributeSlot(offset), slots.record))) ++held;
  }
  return held;
}

// `second` is prestress2.dat's copy of the attributes: where its SK or nW
// differs from prestress.dat's, the one the other slots follow from is
// taken (prestress.dat's when neither or both), so that the copy changed
// alone is the one blamed.
SlotsRecord slotsRecord(const InspectedTendon& t, const TendonAttributes& second) {
  const double controlStress[] = {attributeAt(t, kControlStressOffset),
                                  attributeIn(second, kControlStressOffset)};
  const double strands[] = {attributeAt(t, kStrandCountOffset), attributeIn(second, kStrandCountOffset)};
  const bool stressDiffers = !sameSlotBits(controlStress[0], controlStress[1]);
  const bool strandsDiffer = !sameSlotBits(strands[0], strands[1]);
  SlotsRecord best;
  int bestHeld = -1;
  for (int s = 0; s < (stressDiffers ? 2 : 1); ++s) {
    for (int n = 0; n < (strandsDiffer ? 2 : 1); ++n) {
      SlotsRecord slots;
      slots.record.SK = controlStress[s];
      slots.strands = countFor(attributeSlot(kStrandCountOffset), strands[n], strands[n], &TendonRecord::nW,
                               slots.record);
      slots.ends = endsFor(attributeSlot(kTensioningModeOffset), attributeAt(t, kTensioningModeOffset),
                           slots.record);
      slots.pinnedControlStress = stressDiffers;
      slots.pinnedStrands = strandsDiffer && slots.strands;
      const int held = followingSlotsHeld(t, slots);
      if (held > bestHeld) {
        best = slots;
        bestHeld = held;
      }
    }
  }
  return best;
}

// Whether slot `a` (not a constant one) can hold `value` in a block a
// conversion wrote, beside the other slots as `slots` reads them;
// `follows` gets what those give, for a slot that follows from them
// (force, area, the second SK).
bool canBeWritten(const AttributeSlot& a, double value, const SlotsRecord& slots,
                  std::optional<double>& follows) {
  TendonRecord record = slots.record;
  switch (a.offset) {
    case kStrandCountOffset:
      if (slots.pinnedStrands) return sameSlotBits(value, attributeValue(a, record));
      return countFor(a, value, value, &TendonRecord::nW, record);
    case kControlStressOffset:
      return !slots.pinnedControlStress || sameSlotBits(value, attributeValue(a, record));
    case kTensioningModeOffset:
      return endsFor(a, value, record);
    case kAnchorSlipOffset:
      return slipFor(a, value, slots.ends, record);
    case kForceOffset:
    case kAreaOffset:
      // Without a count of strands to go by, nW's own finding tells it.
      if (!slots.strands) return true;
      break;
    case kSecondControlStressOffset:
      break;
    default:
      return true;  // MU, K, SR/10: whatever the source gives
  }
  follows = attributeValue(a, record);
  return sameSlotBits(value, *follows);
}

// One attribute slot of tendon n, its copy in prestress.dat (`first`)
// against the one in prestress2.dat and both against what the slot must
// hold: the source's value, or the layout's for a constant slot; without
// either, what a conversion can write there beside the other slots
// (`slots`).
void checkAttributeSlot(Inspection& in, const AttributeSlot& a, double first, double second, int n,
                        const TendonRecord* source, const SlotsRecord& slots) {
  const Language& say = in.say;
  const bool known = source != nullptr || isConstantSlot(a);
  const double expected = source != nullptr ? attributeValue(a, *source) : a.constant;
  std::optional<double> follows;
  const bool firstHolds = known ? sameSlotBits(first, expected) : canBeWritten(a, first, slots, follows);
  if (!sameSlotBits(first, second)) {
    // The copy that differs from what the slot must hold (or can hold) is
    // the damaged one; where that cannot be known, the copy in
    // prestress2.dat.
    std::optional<double> unused;
    const bool firstWrong =
        known ? sameSlotBits(second, expected) : !firstHolds && canBeWritten(a, second, slots, unused);
    in.damaged(
        firstWrong ? kData : kAttributeData, n,
        say.say("slot {slot} ({label}): prestress2.dat holds {second}, prestress.dat {first}",
                "槽 {slot}（{label}）：prestress2.dat 存有 {second}，prestress.dat 存有 {first}",
                {{"slot", slotNumber(a.offset)},
                 {"label", slotLabel(a, say)},
                 {"second", shortestText(second)},
                 {"first", shortestText(first)}}));
    if (firstWrong || firstHolds) return;
  }
  if (firstHolds) return;
  if (!known) {
    // Both files may have been changed alike: what no conversion writes
    // is damage all the same.
    in.damaged(kData, n,
               follows ? say.say("slot {slot} ({label}): holds {value} where the tendon's other "
                                 "slots give {expected}",
                                 "槽 {slot}（{label}）：存有 {value}，按该钢束的其他槽应为 {expected}",
                                 {{"slot", slotNumber(a.offset)},
                                  {"label", slotLabel(a, say)},
                                  {"value", shortestText(first)},
                                  {"expected", shortestText(*follows)}})
                       : say.say("slot {slot} ({label}): holds {value}, which no conversion writes",
                                 "槽 {slot}（{label}）：存有 {value}，任何转换都不会写入此值",
                                 {{"slot", slotNumber(a.offset)},
                                  {"label", slotLabel(a, say)},
                                  {"value", shortestText(first)}}));
    return;
  }
  const std::string text = say.say(
      "{label}: a conversion of the source writes {expected}, prestress.dat holds {held}",
      "{label}：按源文件转换应写入 {expected}，prestress.dat 存有 {held}",
      {{"label", slotLabel(a, say)}, {"expected", shortestText(expected)}, {"held", shortestText(first)}});
  // A constant of the layout that does not hold is damage, whatever the
  // source says.
  if (isConstantSlot(a)) {
    in.damaged(kData, n, text);
  } else {
    in.mismatch(kData, n, text);
  }
}

// Without a source, whether the non-finite `value` of slot `a` is one a
// conversion writes: a number of the source beyond a double's range is
// written as an infinity, and force, area and the second SK follow from
// such a one (to a NaN too, an infinite SK times no strands); no source
// number reads as a NaN.
bool nonFiniteWritten(const AttributeSlot& a, double value, const SlotsRecord& slots) {
  if (isConstantSlot(a)) return false;
  std::optional<double> follows;
  if (!canBeWritten(a, value, slots, follows)) return false;
  return follows.has_value() || !std::isnan(value);
}

// Attribute slots of tendon n that hold no finite number. An infinity the
// source gives is converted faithfully; only one that nothing explains is
// damage.
void checkFiniteAttributes(Inspection& in, const InspectedTendon& t, const TendonAttributes& second,
                           const TendonRecord* source) {
  const SlotsRecord slots = source == nullptr ? slotsRecord(t, second) : SlotsRecord{};
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    const AttributeSlot& a = kAttributeSlots[i];
    const bool faithful =
        source != nullptr ? sameSlotBits(t.attributes[i], attributeValue(a, *source))
                          : nonFiniteWritten(a, t.attributes[i], slots);
    if (std::isfinite(t.attributes[i]) || faithful) continue;
    in.damaged(kData, t.number,
               in.say.say("slot {slot} ({label}): not a finite number ({value})",
                          "槽 {slot}（{label}）：不是有限数（{value}）",
                          {{"slot", slotNumber(a.offset)},
                           {"label", slotLabel(a, in.say)},
                           {"value", shortestText(t.attributes[i])}}));
  }
}

// The attribute slots of tendon n, read from prestress.dat, each compared
// with its copy in prestress2.dat; then the finite values.
void checkAttributes(Inspection& in, FilePiece& data, FilePiece& attributeData, InspectedTendon& t,
                     const TendonRecord* source) {
  const bool read = readAttributes(in, data, t);
  const TendonAttributes second =
      decodeTendonAttributes(attributeData.at(tendonBlockOffset(t.number), kAttributesEnd));
  if (!attributeData.complete) endsInsideAttributes(in, kAttributeData, t.number);
  if (!read) return;
  // A copy cut short is not compared: its zeros are no values.
  if (attributeData.complete) {
    const SlotsRecord slots = source == nullptr ? slotsRecord(t, second) : SlotsRecord{};
    for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
      checkAttributeSlot(in, kAttributeSlots[i], t.attributes[i], second[i], t.number, source, slots);
    }
  }
  // A copy cut short tells nothing of which SK or nW was written.
  checkFiniteAttributes(in, t, attributeData.complete ? second : t.attributes, source);
}

// Point i of tendon n against the source's: each coordinate compared as
// stored, and shown as the source gives it.
void checkPoint(Inspection& in, int n, int i, const TendonPoint& stored, const TendonPoint& given) {
  const TendonPoint expected = storedPoint(given);
  struct Coordinate {
    const char* axis;
    double expected, stored, givenShown, storedShown;
  };
  const Coordinate coordinates[] = {
      {"x", expected.x, stored.x, given.x, stored.x},
      {"y", expected.y, stored.y, given.y, sourceY(stored.y)},
      {"z", expected.z, stored.z, given.z, stored.z},
  };
  for (const Coordinate& c : coordinates) {
    if (sameSlotBits(c.expected, c.stored)) continue;
    in.mismatch(
        kData, n,
        in.say.say("point {point} {axis}: the source gives {source}, prestress.dat holds {held}",
                   "点 {point} {axis}：源文件为 {source}，prestress.dat 存有 {held}",
                   {{"point", number(i + 1)},
                    {"axis", c.axis},
                    {"source", shortestText(c.givenShown)},
                    {"held", shortestText(c.storedShown)}}));
  }
}

// The geometry of tendon n, compared with the source's when there is one.
// The source's points are taken out of its record: once compared, their
// storage holds the stored points where those are kept, and is let go
// where not, so that the largest project's points are never held twice.
void checkGeometry(Inspection& in, FilePiece& data, InspectedTendon& t, TendonRecord* source) {
  const Language& say = in.say;
  std::vector<TendonPoint> points;
  if (source != nullptr) points.swap(source->points);
  const bool wholeCount = t.pointCount >= 0 && t.pointCount == std::floor(t.pointCount);
  if (!wholeCount || t.pointCount > kMaxTendonPoints) {
    in.damaged(
        kData, t.number,
        say.say("slot {slot} (point count): {count} points do not fit the {most} a block holds",
                "槽 {slot}（点数）：{count} 个点超出一个块能容纳的 {most} 个点",
                {{"slot", slotNumber(kPointCountOffset)},
                 {"count", shortestText(t.pointCount)},
                 {"most", number(kMaxTendonPoints)}}));
    return;
  }
  if (source != nullptr && t.pointCount != source->pointCount) {
    in.mismatch(
        kData, t.number,
        say.say("point count: the source gives {source}, prestress.dat holds {held}",
                "点数：源文件为 {source}，prestress.dat 存有 {held}",
                {{"source", number(source->pointCount)}, {"held", shortestText(t.pointCount)}}));
  }
  const int count = static_cast<int>(t.pointCount);
  const bool keep = in.options.keepPoints;
  if (keep) points.reserve(static_cast<std::size_t>(count));
  const std::uint64_t block = tendonBlockOffset(t.number);
  for (int i = 0; i < count; ++i) {
    const char* const slot = data.at(block + geometrySlotOffset(i), kGeometryValuesSize);
    if (!data.complete) {
      in.damaged(
          kData, t.number,
          say.say("ends inside point {point} of tendon {n}", "文件在钢束 {n} 的点 {point} 中途结束",
                  {{"point", number(i + 1)}, {"n", number(t.number)}}));
      break;
    }
    const TendonPoint p = decodeGeometrySlot(slot);
    ++t.storedPoints;
    const std::size_t at = static_cast<std::size_t>(i);
    // Entries past the end of the source's sequence read as zero points.
    const TendonPoint sourcePoint = at < points.size() ? points[at] : TendonPoint{};
    const bool given = source != nullptr && i < source->pointCount;
    const TendonPoint expected = given ? storedPoint(sourcePoint) : TendonPoint{};
    const bool faithful = given && sameSlotBits(p.x, expected.x) && sameSlotBits(p.y, expected.y) &&
                          sameSlotBits(p.z, expected.z);
    // Without a source, an infinity is what a coordinate beyond a double's
    // range is written as; no source number is written as a NaN.
    const bool writable = source == nullptr && !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
    if ((!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) && !faithful && !writable) {
      in.damaged(kData, t.number,
                 say.say("point {point}: not a finite coordinate", "点 {point}：坐标不是有限数",
                         {{"point", number(i + 1)}}));
    }
    if (given) checkPoint(in, t.number, i, p, sourcePoint);
    if (!keep) continue;
    if (at < points.size()) {
      points[at] = p;
    } else {
      points.push_back(p);
    }
  }
  if (!keep) return;
  points.resize(static_cast<std::size_t>(t.storedPoints));
  t.points = std::move(points);
}

// Both name slots of every tendon, read as the two runs they are.
struct NameSlots {
  FilePiece first;
  FilePiece second;
};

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
    in.damaged(kNames, t.number,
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

// The script's lines without their CR LF, as far as any project's tendons
// reach and one beyond, so that what is kept alone shows a script too long
// for every project; the lines past them are only counted. A script of
// millions of empty lines is then a count, not millions of strings.
struct ScriptLines {
  std::vector<std::string> kept;
  std::size_t count = 0;
};

constexpr std::size_t kMostScriptLinesKept = kHighestTendonNumber + 1;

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
// without a Name line has an empty numbered name, and so an empty name.
bool nameOfNumberedName(std::string_view numbered, std::string_view& name) {
  if (numbered.empty()) {
    name = {};
    return true;
  }
  std::size_t digits = 0;
  while (digits < numbered.size() && numbered[digits] >= '0' && numbered[digits] <= '9') ++digits;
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
  return std::string_view(line).substr(kScriptFieldSeparator.size(),
                                       line.size() - kScriptFieldSeparator.size() -
                                           kScriptLineEnd.size()) == strands;
}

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
    in.damaged(
        kScript, t.number,
        say.say("line {n} is not name,0,nS", "第 {n} 行不是“名称,0,nS”的格式", {{"n", number(t.number)}}));
  } else if (!isWrittenStrandCount(fields.strands)) {
    in.damaged(kScript, t.number,
               say.say("line {n}: nS \"{strands}\" is no 32-bit whole number as a conversion writes it",
                       "第 {n} 行：nS 为“{strands}”，不是转换程序会写的 32 位整数",
                       {{"n", number(t.number)},
                        {"strands", shownText(std::string(fields.strands), say)}}));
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
          say.say("a conversion of the source writes \"{expected}\", the script holds \"{held}\"",
                  "按源文件转换应写入“{expected}”，脚本中为“{held}”",
                  {{"expected", shownText(std::string(wanted), say)}, {"held", shownText(line, say)}}));
    }
  }
}

// Reports the bytes of block n of `file` (read as `block`, as far as the
// file reaches) that the layout leaves zero and the file does not.
void checkUnwrittenBytes(Inspection& in, const std::string& file, const std::string& block, int n,
                         const std::vector<BlockExtent>& written) {
  std::size_t first = block.size();
  std::size_t count = 0;
  std::size_t at = 0;
  // Eight bytes at a time while they are zero, as nearly all of them are:
  // a block is tens of thousands of bytes, and the whole project is
  // checked.
  const auto scan = [&](std::size_t end) {
    end = std::min(end, block.size());
    while (at < end) {
      if (end - at >= sizeof(std::uint64_t)) {
        std::uint64_t word;
        std::memcpy(&word, block.data() + at, sizeof word);
        if (word == 0) {
          at += sizeof word;
          continue;
        }
      }
      if (block[at] != '\0' && count++ == 0) first = at;
      ++at;
    }
  };
  for (const BlockExtent& range : written) {
    scan(range.begin);
    at = std::max(at, std::min(range.end, block.size()));
  }
  scan(block.size());
  if (count == 0) return;
  in.damaged(file, n,
             in.say.say("{count} bytes of block {n} that the layout leaves zero are not, the first "
                        "at byte {offset} of the block",
                        "块 {n} 中有 {count} 个按格式应为 0 的字节不是 0，第一个在块内第 {offset} 字节",
                        {{"count", number(static_cast<std::int64_t>(count))},
                         {"n", number(n)},
                         {"offset", number(static_cast<std::int64_t>(first))}}));
}

// The geometry mark the layout writes as 1.0 into every block of
// "prestress.dat".
void checkGeometryMark(Inspection& in, const FilePiece& data, int n) {
  const std::size_t at = kGeometryMarkOffset;
  if (data.bytes.size() < at + kSlotSize) return;
  const double mark = decodeSlot(data.bytes.data() + at);
  if (sameSlotBits(mark, kGeometryMarkValue)) return;
  in.damaged(kData, n,
             in.say.say("slot {slot} (geometry mark): holds {value} where the layout writes {expected}",
                        "槽 {slot}（几何标记）：存有 {value}，按格式应为 {expected}",
                        {{"slot", slotNumber(at)},
                         {"value", shortestText(mark)},
                         {"expected", shortestText(kGeometryMarkValue)}}));
}

void checkSizes(Inspection& in, const InspectedProject& project, int tendons) {
  const std::size_t count = static_cast<std::size_t>(tendons);
  const std::uint64_t size2 = attributeDataFileSize(count);
  const Language& say = in.say;
  if (in.files.sizes[kAttributeDataFile] != size2) {
    in.damaged(
        kAttributeData, 0,
        say.say("{size} bytes where {tendons} tendons give {expected}",
                "文件长 {size} 字节，{tendons} 根钢束应为 {expected} 字节",
                {{"size", number(static_cast<std::int64_t>(in.files.sizes[kAttributeDataFile]))},
                 {"tendons", number(tendons)},
                 {"expected", number(static_cast<std::int64_t>(size2))}}));
  }
  const int lastPoints = project.tendons.empty() ? 0 : project.tendons.back().storedPoints;
  const std::uint64_t size1 = tendonDataFileSize(count, lastPoints);
  if (in.files.sizes[kTendonDataFile] != size1) {
    in.damaged(
        kData, 0,
        say.say("{size} bytes where the header count and the last tendon's points give {expected}",
                "文件长 {size} 字节，按首槽钢束数和最后一根钢束的点数应为 {expected} 字节",
                {{"size", number(static_cast<std::int64_t>(in.files.sizes[kTendonDataFile]))},
                 {"expected", number(static_cast<std::int64_t>(size1))}}));
  }
}

}  // namespace

double attributeAt(const InspectedTendon& tendon, std::size_t offset) {
  return attributeIn(tendon.attributes, offset);
}

bool openProjectFiles(const std::string& folder, ProjectFiles& files, UnreadableFile& unreadable) {
  for (int f = 0; f < kOutputFileCount; ++f) {
    PlatformFile file = openInFolderForReading(folder, kOutputFileNames[f]);
    if (file.failed() || !fileSizeOf(file, files.sizes[f])) {
      unreadable.name = kOutputFileNames[f];
      unreadable.failure = file.failure();
      unreadable.reason = systemErrorText(file);
      unreadable.systemError = file.systemError();
      return false;
    }
    modificationTimeOf(file, files.modified[f]);
    files.files[f] = std::move(file);
  }
  return true;
}

InspectedProject inspectProject(ProjectFiles& files, const InspectOptions& options,
                                const Language& language, Findings& findings) {
  Inspection in{files, options, language, findings};
  InspectedProject project;
  const int tendons = checkHeader(in, project);
  if (tendons < 0) return project;
  TendonTable* source = options.source;
  if (source != nullptr && source->size() != static_cast<std::size_t>(tendons)) {
    in.mismatch(
        kData, 0,
        language.say(
            "the outputs hold {tendons} tendons, a conversion of the source gives {expected}",
            "输出文件中有 {tendons} 根钢束，按源文件转换应有 {expected} 根",
            {{"tendons", number(tendons)},
             {"expected", number(static_cast<std::int64_t>(source->size()))}}));
  }
  std::string script(static_cast<std::size_t>(std::min(files.sizes[kScriptFile], kMostScriptBytes)), '\0');
  const std::ptrdiff_t got = readAtOffset(files.files[kScriptFile], 0, &script[0], script.size());
  script.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  if (files.sizes[kScriptFile] > kMostScriptBytes) {
    in.damaged(kScript, 0,
               language.say("{size} bytes, more than any project's script lines hold: only the first "
                            "{most} are read",
                            "文件长 {size} 字节，超过任何项目的脚本所能有的长度：只读取前 {most} 字节",
                            {{"size", number(static_cast<std::int64_t>(files.sizes[kScriptFile]))},
                             {"most", number(static_cast<std::int64_t>(kMostScriptBytes))}}));
  }
  const ScriptLines lines = splitScript(script, in);
  script = std::string();
  if (lines.count != static_cast<std::size_t>(tendons)) {
    in.damaged(
        kScript, 0,
        language.say("{lines} lines for {tendons} tendons", "有 {lines} 行，而钢束有 {tendons} 根",
                     {{"lines", number(static_cast<std::int64_t>(lines.count))},
                      {"tendons", number(tendons)}}));
  }
  const NameSlots names = readNameSlots(files.files[kNameTableFile], tendons);
  for (int n = 1; n <= tendons; ++n) {
    const std::uint64_t block = tendonBlockOffset(n);
    FilePiece data = readPiece(files.files[kTendonDataFile], block, kTendonBlockSize);
    FilePiece attributeData = readPiece(files.files[kAttributeDataFile], block, kTendonBlockSize);
    TendonRecord* record =
        source != nullptr && static_cast<std::size_t>(n) <= source->size() ? &(*source)[n - 1]
                                                                           : nullptr;
    InspectedTendon t;
    t.number = n;
    checkAttributes(in, data, attributeData, t, record);
    if (data.complete) checkGeometry(in, data, t, record);
    checkGeometryMark(in, data, n);
    checkUnwrittenBytes(in, kData, data.bytes, n, writtenRanges(true, n, t.storedPoints));
    checkUnwrittenBytes(in, kAttributeData, attributeData.bytes, n, writtenRanges(false, n, 0));
    bool slotsAgree = true;
    const bool named = checkNames(in, names, t, record, slotsAgree);
    if (static_cast<std::size_t>(n) <= lines.kept.size()) {
      checkScript(in, lines.kept[static_cast<std::size_t>(n) - 1], named, slotsAgree, t, record);
    }
    project.tendons.push_back(std::move(t));
  }
  checkSizes(in, project, tendons);
  return project;
}
