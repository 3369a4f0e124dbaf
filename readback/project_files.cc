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
#include "readback/checked_files.h"
#include "readback/name_script_checks.h"
#include "readback/output_check_texts.h"
#include "readback/written_slots.h"

namespace {

using namespace inspection_detail;

// The most a script file of the largest project can plausibly hold: 999
// lines of a long numbered name each. What lies beyond is not read.
constexpr std::uint64_t kMostScriptBytes = 4u << 20;

// The header slots of both files; returns the count to read, or -1 when the
// header names no tendon count.
int checkHeader(Inspection& in, InspectedProject& project) {
  FilePiece data = readPiece(in.files.files[kTendonDataFile], 0, kSlotSize);
  FilePiece attributeData = readPiece(in.files.files[kAttributeDataFile], 0, kSlotSize);
  project.headerCount = data.slot(kTendonCountOffset);
  const double count2 = attributeData.slot(kTendonCountOffset);
  const Language& say = in.say;
  if (!data.complete) in.damaged(kData, 0, shorterThanHeaderText(say));
  if (!attributeData.complete) in.damaged(kAttributeData, 0, shorterThanHeaderText(say));
  if (!data.complete) return -1;
  if (attributeData.complete && !sameSlotBits(count2, project.headerCount)) {
    // The count that is no tendon count, or that the source does not give,
    // is the damaged one.
    const TendonTable* source = in.options.source;
    const bool firstWrong =
        !isTendonCount(project.headerCount) || (isTendonCount(count2) && source != nullptr &&
                                                count2 == static_cast<double>(source->size()));
    in.damaged(
        firstWrong ? kData : kAttributeData, 0,
        headerCountsDifferText(say, shortestText(count2), shortestText(project.headerCount)));
  }
  if (!isTendonCount(project.headerCount)) {
    in.damaged(
        kData, 0,
        notATendonCountText(say, shortestText(project.headerCount), number(kHighestTendonNumber)));
    return -1;
  }
  return static_cast<int>(project.headerCount);
}

// A data file that ends before the attribute extent of tendon n is whole.
void endsInsideAttributes(Inspection& in, const std::string& file, int n) {
  in.damaged(file, n, endsInsideAttributesText(in.say, number(n)));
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
               tendonNumberSlotText(in.say, slotNumber(kTendonNumberOffset),
                                    shortestText(marks.tendonNumber)));
  }
  return true;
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
  const bool firstHolds =
      known ? sameSlotBits(first, expected) : canBeWritten(a, first, slots, follows);
  if (!sameSlotBits(first, second)) {
    // The copy that differs from what the slot must hold (or can hold) is
    // the damaged one; where that cannot be known, the copy in
    // prestress2.dat.
    std::optional<double> unused;
    const bool firstWrong = known ? sameSlotBits(second, expected)
                                  : !firstHolds && canBeWritten(a, second, slots, unused);
    in.damaged(firstWrong ? kData : kAttributeData, n,
               slotCopiesDifferText(say, slotNumber(a.offset), slotLabel(a, say),
                                    shortestText(second), shortestText(first)));
    if (firstWrong || firstHolds) return;
  }
  if (firstHolds) return;
  if (!known) {
    // Both files may have been changed alike: what no conversion writes
    // is damage all the same.
    in.damaged(kData, n,
               follows ? slotAgainstOtherSlotsText(say, slotNumber(a.offset), slotLabel(a, say),
                                                   shortestText(first), shortestText(*follows))
                       : slotNeverWrittenText(say, slotNumber(a.offset), slotLabel(a, say),
                                              shortestText(first)));
    return;
  }
  const std::string text = attributeAgainstSourceText(say, slotLabel(a, say),
                                                      shortestText(expected), shortestText(first));
  // A constant of the layout that does not hold is damage, whatever the
  // source says.
  if (isConstantSlot(a)) {
    in.damaged(kData, n, text);
  } else {
    in.mismatch(kData, n, text);
  }
}

// Attribute slots of tendon n that hold no finite number. An infinity the
// source gives is converted faithfully; only one that nothing explains is
// damage.
void checkFiniteAttributes(Inspection& in, const InspectedTendon& t, const TendonAttributes& second,
                           const TendonRecord* source) {
  const SlotsRecord slots = source == nullptr ? slotsRecord(t, second) : SlotsRecord{};
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    const AttributeSlot& a = kAttributeSlots[i];
    const bool faithful = source != nullptr
                              ? sameSlotBits(t.attributes[i], attributeValue(a, *source))
                              : nonFiniteWritten(a, t.attributes[i], slots);
    if (std::isfinite(t.attributes[i]) || faithful) continue;
    in.damaged(kData, t.number,
               slotNotFiniteText(in.say, slotNumber(a.offset), slotLabel(a, in.say),
                                 shortestText(t.attributes[i])));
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
      checkAttributeSlot(in, kAttributeSlots[i], t.attributes[i], second[i], t.number, source,
                         slots);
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
    in.mismatch(kData, n,
                pointAgainstSourceText(in.say, number(i + 1), c.axis, shortestText(c.givenShown),
                                       shortestText(c.storedShown)));
  }
}

// The point count of tendon n, against the source's; false when no block
// holds that many points.
bool checkPointCount(Inspection& in, const InspectedTendon& t, const TendonRecord* source) {
  const Language& say = in.say;
  const bool wholeCount = t.pointCount >= 0 && t.pointCount == std::floor(t.pointCount);
  if (!wholeCount || t.pointCount > kMaxTendonPoints) {
    in.damaged(kData, t.number,
               pointCountTooLargeText(say, slotNumber(kPointCountOffset),
                                      shortestText(t.pointCount), number(kMaxTendonPoints)));
    return false;
  }
  if (source != nullptr && t.pointCount != source->pointCount) {
    in.mismatch(
        kData, t.number,
        pointCountAgainstSourceText(say, number(source->pointCount), shortestText(t.pointCount)));
  }
  return true;
}

// Stored point i of tendon n: a coordinate that is not finite is damage
// unless the source gives it or, without a source, a conversion can have
// written it; then each coordinate against the source's (`sourcePoint`).
void checkStoredPoint(Inspection& in, int n, int i, const TendonPoint& p,
                      const TendonPoint& sourcePoint, const TendonRecord* source) {
  const bool given = source != nullptr && i < source->pointCount;
  const TendonPoint expected = given ? storedPoint(sourcePoint) : TendonPoint{};
  const bool faithful = given && sameSlotBits(p.x, expected.x) && sameSlotBits(p.y, expected.y) &&
                        sameSlotBits(p.z, expected.z);
  // Without a source, an infinity is what a coordinate beyond a double's
  // range is written as; no source number is written as a NaN.
  const bool writable =
      source == nullptr && !std::isnan(p.x) && !std::isnan(p.y) && !std::isnan(p.z);
  if ((!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) && !faithful &&
      !writable) {
    in.damaged(kData, n, pointNotFiniteText(in.say, number(i + 1)));
  }
  if (given) checkPoint(in, n, i, p, sourcePoint);
}

// Keeps stored point `at` in `points`, over the source's point there.
void keepPoint(std::vector<TendonPoint>& points, std::size_t at, const TendonPoint& p) {
  if (at < points.size()) {
    points[at] = p;
  } else {
    points.push_back(p);
  }
}

// The geometry of tendon n, compared with the source's when there is one.
// The source's points are taken out of its record: once compared, their
// storage holds the stored points where those are kept, and is let go
// where not, so that the largest project's points are never held twice.
void checkGeometry(Inspection& in, FilePiece& data, InspectedTendon& t, TendonRecord* source) {
  std::vector<TendonPoint> points;
  if (source != nullptr) points.swap(source->points);
  if (!checkPointCount(in, t, source)) return;
  const int count = static_cast<int>(t.pointCount);
  const bool keep = in.options.keepPoints;
  if (keep) points.reserve(static_cast<std::size_t>(count));
  const std::uint64_t block = tendonBlockOffset(t.number);
  for (int i = 0; i < count; ++i) {
    const char* const slot = data.at(block + geometrySlotOffset(i), kGeometryValuesSize);
    if (!data.complete) {
      in.damaged(kData, t.number, endsInsidePointText(in.say, number(i + 1), number(t.number)));
      break;
    }
    const TendonPoint p = decodeGeometrySlot(slot);
    ++t.storedPoints;
    const std::size_t at = static_cast<std::size_t>(i);
    // Entries past the end of the source's sequence read as zero points.
    const TendonPoint sourcePoint = at < points.size() ? points[at] : TendonPoint{};
    checkStoredPoint(in, t.number, i, p, sourcePoint, source);
    if (keep) keepPoint(points, at, p);
  }
  if (!keep) return;
  points.resize(static_cast<std::size_t>(t.storedPoints));
  t.points = std::move(points);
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
             unwrittenBytesText(in.say, number(static_cast<std::int64_t>(count)), number(n),
                                number(static_cast<std::int64_t>(first))));
}

// The geometry mark the layout writes as 1.0 into every block of
// "prestress.dat".
void checkGeometryMark(Inspection& in, const FilePiece& data, int n) {
  const std::size_t at = kGeometryMarkOffset;
  if (data.bytes.size() < at + kSlotSize) return;
  const double mark = decodeSlot(data.bytes.data() + at);
  if (sameSlotBits(mark, kGeometryMarkValue)) return;
  in.damaged(kData, n,
             geometryMarkText(in.say, slotNumber(at), shortestText(mark),
                              shortestText(kGeometryMarkValue)));
}

void checkSizes(Inspection& in, const InspectedProject& project, int tendons) {
  const std::size_t count = static_cast<std::size_t>(tendons);
  const std::uint64_t size2 = attributeDataFileSize(count);
  const Language& say = in.say;
  if (in.files.sizes[kAttributeDataFile] != size2) {
    in.damaged(kAttributeData, 0,
               attributeFileSizeText(
                   say, number(static_cast<std::int64_t>(in.files.sizes[kAttributeDataFile])),
                   number(tendons), number(static_cast<std::int64_t>(size2))));
  }
  const int lastPoints = project.tendons.empty() ? 0 : project.tendons.back().storedPoints;
  const std::uint64_t size1 = tendonDataFileSize(count, lastPoints);
  if (in.files.sizes[kTendonDataFile] != size1) {
    in.damaged(
        kData, 0,
        dataFileSizeText(say, number(static_cast<std::int64_t>(in.files.sizes[kTendonDataFile])),
                         number(static_cast<std::int64_t>(size1))));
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

namespace {

// The tendon count of the outputs against a conversion of the source's.
void checkTendonCount(Inspection& in, int tendons) {
  const TendonTable* source = in.options.source;
  if (source == nullptr || source->size() == static_cast<std::size_t>(tendons)) return;
  in.mismatch(kData, 0,
              tendonCountAgainstSourceText(in.say, number(tendons),
                                           number(static_cast<std::int64_t>(source->size()))));
}

// The script's lines, as far as kMostScriptBytes reach, and their count
// against the tendons'.
ScriptLines readScriptLines(Inspection& in, int tendons) {
  ProjectFiles& files = in.files;
  const Language& language = in.say;
  std::string script(static_cast<std::size_t>(std::min(files.sizes[kScriptFile], kMostScriptBytes)),
                     '\0');
  const std::ptrdiff_t got = readAtOffset(files.files[kScriptFile], 0, &script[0], script.size());
  script.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  if (files.sizes[kScriptFile] > kMostScriptBytes) {
    in.damaged(
        kScript, 0,
        scriptTooLongText(language, number(static_cast<std::int64_t>(files.sizes[kScriptFile])),
                          number(static_cast<std::int64_t>(kMostScriptBytes))));
  }
  ScriptLines lines = splitScript(script, in);
  if (lines.count != static_cast<std::size_t>(tendons)) {
    in.damaged(kScript, 0,
               scriptLineCountText(language, number(static_cast<std::int64_t>(lines.count)),
                                   number(tendons)));
  }
  return lines;
}

// Tendon n: its blocks in both data files, its name slots and its script
// line, each checked.
InspectedTendon inspectTendon(Inspection& in, int n, const NameSlots& names,
                              const ScriptLines& lines) {
  ProjectFiles& files = in.files;
  TendonTable* source = in.options.source;
  const std::uint64_t block = tendonBlockOffset(n);
  FilePiece data = readPiece(files.files[kTendonDataFile], block, kTendonBlockSize);
  FilePiece attributeData = readPiece(files.files[kAttributeDataFile], block, kTendonBlockSize);
  TendonRecord* record = source != nullptr && static_cast<std::size_t>(n) <= source->size()
                             ? &(*source)[n - 1]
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
  return t;
}

}  // namespace

InspectedProject inspectProject(ProjectFiles& files, const InspectOptions& options,
                                const Language& language, Findings& findings) {
  Inspection in{files, options, language, findings};
  InspectedProject project;
  const int tendons = checkHeader(in, project);
  if (tendons < 0) return project;
  checkTendonCount(in, tendons);
  const ScriptLines lines = readScriptLines(in, tendons);
  const NameSlots names = readNameSlots(files.files[kNameTableFile], tendons);
  for (int n = 1; n <= tendons; ++n) project.tendons.push_back(inspectTendon(in, n, names, lines));
  checkSizes(in, project, tendons);
  return project;
}
