#include "readback/project_files.h"

#include <cmath>
#include <cstdint>
#include <string_view>

#include "format/name_table_layout.h"
#include "format/script_format.h"
#include "format/slot_coding.h"
#include "platform/gbk_text.h"

namespace {

const std::string kData = kOutputFileNames[kTendonDataFile];
const std::string kData2 = kOutputFileNames[kTendonData2File];
const std::string kNames = kOutputFileNames[kNameTableFile];
const std::string kScript = kOutputFileNames[kScriptFile];

std::string number(std::int64_t n) { return std::to_string(n); }

// A piece of a file read into memory, with the reads that ran past its end
// remembered, so that each shortfall is blamed on the file that is short.
struct FilePiece {
  std::string bytes;
  std::uint64_t start = 0;
  bool complete = true;

  double slot(std::uint64_t offset) {
    if (offset < start || offset - start + kSlotSize > bytes.size()) {
      complete = false;
      return 0.0;
    }
    return decodeSlot(bytes.data() + (offset - start));
  }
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
  std::string tendonName(int n) const { return say.say("tendon ", "钢束 ") + number(n); }
  std::string slotName(std::size_t offset, const char* label) const {
    return say.say("slot ", "槽 ") + number(static_cast<std::int64_t>(offset / kSlotSize + 1)) +
           " (" + label + ")";
  }
};

// The header slots of both files; returns the count to read, or -1 when the
// header names no tendon count.
int checkHeader(Inspection& in, InspectedProject& project) {
  FilePiece data = readPiece(in.files.files[kTendonDataFile], 0, kSlotSize);
  FilePiece data2 = readPiece(in.files.files[kTendonData2File], 0, kSlotSize);
  project.headerCount = data.slot(kTendonCountOffset);
  const double count2 = data2.slot(kTendonCountOffset);
  const Language& say = in.say;
  if (!data.complete) in.damaged(kData, 0, say.say("shorter than its header slot", "短于其首槽"));
  if (!data2.complete) in.damaged(kData2, 0, say.say("shorter than its header slot", "短于其首槽"));
  if (!data.complete) return -1;
  if (data2.complete && !sameSlotBits(count2, project.headerCount)) {
    // The count that is no tendon count, or that the source does not give,
    // is the damaged one.
    const TendonTable* source = in.options.source;
    const bool firstWrong =
        !isTendonCount(project.headerCount) ||
        (isTendonCount(count2) && source != nullptr && count2 == static_cast<double>(source->size()));
    in.damaged(firstWrong ? kData : kData2, 0,
               say.say("header count ", "首槽钢束数 ") + shortestText(count2) +
                   say.say(" differs from prestress.dat's ", "与 prestress.dat 的 ") +
                   shortestText(project.headerCount) + say.say("", " 不同"));
  }
  if (!isTendonCount(project.headerCount)) {
    in.damaged(kData, 0,
               say.say("header count ", "首槽钢束数 ") + shortestText(project.headerCount) +
                   say.say(" is not a tendon count (0 to 999)", " 不是钢束数（0 至 999）"));
    return -1;
  }
  return static_cast<int>(project.headerCount);
}

// The attribute slots of tendon n, read from prestress.dat and each compared
// with its copy in prestress2.dat; then the tendon number and the finite
// values.
// A slot the layout fixes whatever the tendon (1.95e8, 1860.0, ...).
bool isConstantSlot(const AttributeSlot& slot) {
  TendonRecord probe;
  probe.nW = 7;
  probe.SK = 1395;
  probe.MU = 0.25;
  probe.K = 0.0015;
  probe.bLT = true;
  probe.DL = 6;
  probe.SR = 3;
  return sameSlotBits(slot.value(probe), slot.value(TendonRecord{}));
}

void checkAttributes(Inspection& in, FilePiece& data, FilePiece& data2, InspectedTendon& t,
                     const TendonRecord* source) {
  const Language& say = in.say;
  const std::uint64_t block = tendonBlockOffset(t.number);
  t.pointCount = data.slot(block + kPointCountOffset);
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    t.attributes[i] = data.slot(block + kAttributeSlots[i].offset);
  }
  const double numberSlot = data.slot(block + kTendonNumberOffset);
  if (!data.complete) {
    in.damaged(kData, t.number,
               say.say("ends inside the attributes of ", "在以下钢束的属性中结束：") +
                   in.tendonName(t.number));
  } else if (numberSlot != t.number) {
    in.damaged(kData, t.number,
               in.slotName(kTendonNumberOffset, "tendon number") +
                   say.say(": holds ", "：存有 ") + shortestText(numberSlot));
  }
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    const AttributeSlot& a = kAttributeSlots[i];
    const double second = data2.slot(block + a.offset);
    if (!data2.complete) {
      in.damaged(kData2, t.number,
                 say.say("ends inside the attributes of ", "在以下钢束的属性中结束：") +
                     in.tendonName(t.number));
      break;
    }
    if (!data.complete) continue;
    const double first = t.attributes[i];
    const bool known = source != nullptr || isConstantSlot(a);
    const double expected = source != nullptr ? a.value(*source) : a.value(TendonRecord{});
    if (!sameSlotBits(first, second)) {
      // The copy that differs from what the slot must hold is the damaged
      // one; where that cannot be known, the copy in prestress2.dat.
      const bool firstWrong = known && sameSlotBits(second, expected);
      in.damaged(firstWrong ? kData : kData2, t.number,
                 in.slotName(a.offset, a.label) + say.say(": prestress2.dat holds ", "：prestress2.dat 存有 ") +
                     shortestText(second) + say.say(", prestress.dat ", "，prestress.dat 存有 ") +
                     shortestText(first));
      if (firstWrong || !known || sameSlotBits(first, expected)) continue;
    }
    if (known && !sameSlotBits(first, expected)) {
      const std::string text = std::string(a.label) +
                               say.say(": a conversion of the source writes ", "：按源文件转换应写入 ") +
                               shortestText(expected) +
                               say.say(", prestress.dat holds ", "，prestress.dat 存有 ") +
                               shortestText(first);
      // A constant of the layout that does not hold is damage, whatever the
      // source says.
      if (isConstantSlot(a)) {
        in.damaged(kData, t.number, text);
      } else {
        in.mismatch(kData, t.number, text);
      }
    }
  }
  if (!data.complete) return;
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    // An infinity the source gives is converted faithfully; only one that
    // nothing explains is damage.
    const bool faithful =
        source != nullptr && sameSlotBits(t.attributes[i], kAttributeSlots[i].value(*source));
    if (!std::isfinite(t.attributes[i]) && !faithful) {
      in.damaged(kData, t.number,
                 in.slotName(kAttributeSlots[i].offset, kAttributeSlots[i].label) +
                     say.say(": not a finite number (", "：不是有限数（") +
                     shortestText(t.attributes[i]) + say.say(")", "）"));
    }
  }
}

// The geometry of tendon n, compared with the source's when there is one.
void checkGeometry(Inspection& in, FilePiece& data, InspectedTendon& t, const TendonRecord* source) {
  const Language& say = in.say;
  const bool wholeCount = t.pointCount >= 0 && t.pointCount == std::floor(t.pointCount);
  if (!wholeCount || t.pointCount > kMaxTendonPoints) {
    in.damaged(kData, t.number,
               in.slotName(kPointCountOffset, "point count") + ": " +
                   shortestText(t.pointCount) +
                   say.say(" points do not fit the 980 a block holds", " 个点超出一个块的 980 个点"));
    return;
  }
  if (source != nullptr && t.pointCount != source->pointCount) {
    in.mismatch(kData, t.number,
                say.say("point count: the source gives ", "点数：源文件为 ") +
                    number(source->pointCount) + say.say(", prestress.dat holds ", "，prestress.dat 存有 ") +
                    shortestText(t.pointCount));
  }
  const std::uint64_t block = tendonBlockOffset(t.number);
  for (int i = 0; i < static_cast<int>(t.pointCount); ++i) {
    const std::uint64_t at = block + geometrySlotOffset(i);
    const TendonPoint p{data.slot(at), data.slot(at + kSlotSize), data.slot(at + 2 * kSlotSize)};
    if (!data.complete) {
      in.damaged(kData, t.number,
                 say.say("ends inside point ", "在点 ") + number(i + 1) + say.say(" of ", "（") +
                     in.tendonName(t.number) + say.say("", "）中结束"));
      return;
    }
    ++t.storedPoints;
    const bool faithful = source != nullptr && i < source->pointCount &&
                          sameSlotBits(p.x, tendonPointAt(*source, i).x) &&
                          sameSlotBits(p.y, tendonPointAt(*source, i).y * -1.0) &&
                          sameSlotBits(p.z, tendonPointAt(*source, i).z);
    if ((!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) && !faithful) {
      in.damaged(kData, t.number,
                 say.say("point ", "点 ") + number(i + 1) +
                     say.say(": not a finite coordinate", "：坐标不是有限数"));
    }
    if (source != nullptr && i < source->pointCount) {
      const TendonPoint expected = tendonPointAt(*source, i);
      const std::pair<const char*, std::pair<double, double>> coordinates[] = {
          {"x", {expected.x, p.x}}, {"y", {expected.y * -1.0, p.y}}, {"z", {expected.z, p.z}}};
      for (const auto& c : coordinates) {
        if (sameSlotBits(c.second.first, c.second.second)) continue;
        // y is shown as the source gives it; the file stores it times -1.
        const bool y = c.first[0] == 'y';
        in.mismatch(kData, t.number,
                    say.say("point ", "点 ") + number(i + 1) + " " +
                        c.first + say.say(": the source gives ", "：源文件为 ") +
                        shortestText(y ? expected.y : c.second.first) +
                        say.say(", prestress.dat holds ", "，prestress.dat 存有 ") +
                        shortestText(y ? c.second.second * -1.0 : c.second.second));
      }
    }
    if (in.options.keepPoints) t.points.push_back(p);
  }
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
                const TendonRecord* source) {
  const std::size_t at = kNameSlotSize * static_cast<std::size_t>(t.number - 1);
  if (at + kNameSlotSize > slots.second.bytes.size()) {
    in.damaged(kNames, t.number,
               in.say.say("ends before the name slots of ", "在以下钢束的名称槽之前结束：") +
                   in.tendonName(t.number));
    return false;
  }
  t.name = std::string(decodeNameSlot(slots.first.bytes.data() + at));
  if (slots.first.bytes.compare(at, kNameSlotSize, slots.second.bytes, at, kNameSlotSize) != 0) {
    in.damaged(kNames, t.number,
               in.say.say("the second name slot differs from the first", "第二个名称槽与第一个不同"));
  }
  if (source != nullptr) {
    char expected[kNameSlotSize];
    encodeNameSlot(source->Name, expected);
    if (decodeNameSlot(expected) != t.name) {
      in.mismatch(kNames, t.number,
                  in.say.say("name: the source gives \"", "名称：源文件为“") +
                      gbkToUtf8(std::string(decodeNameSlot(expected))) +
                      in.say.say("\", TextRec.dat holds \"", "”，TextRec.dat 存有“") +
                      gbkToUtf8(t.name) + in.say.say("\"", "”"));
    }
  }
  return true;
}

std::vector<std::string> splitScript(const std::string& script, Inspection& in) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find(kScriptLineEnd, at);
    if (end == std::string::npos) {
      in.damaged(kScript, 0, in.say.say("the last line has no CR LF", "最后一行没有 CR LF"));
      end = script.size();
    }
    lines.push_back(script.substr(at, end - at));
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

// The script line of tendon n against its name slot and the source.
void checkScript(Inspection& in, const std::string& line, bool named, InspectedTendon& t,
                 const TendonRecord* source) {
  const Language& say = in.say;
  ScriptLineFields fields;
  if (!parseScriptLine(line, fields)) {
    in.damaged(kScript, t.number,
               say.say("line ", "第 ") + number(t.number) + say.say(" is not name,0,nS", " 行不是 名称,0,nS"));
  }
  t.hasScriptLine = true;
  t.scriptName = std::string(fields.numberedName);
  t.scriptStrands = std::string(fields.strands);
  std::string_view name;
  if (!nameOfNumberedName(fields.numberedName, name)) {
    in.damaged(kScript, t.number,
               say.say("line ", "第 ") + number(t.number) +
                   say.say(" does not start with a sequence number and '-': \"", " 行不以序号和“-”开头：“") +
                   gbkToUtf8(t.scriptName) + say.say("\"", "”"));
  } else if (named) {
    // The name slot holds what the slot keeps of the script's name.
    char expected[kNameSlotSize];
    encodeNameSlot(name, expected);
    if (decodeNameSlot(expected) != t.name) {
      in.damaged(kScript, t.number,
                 say.say("script line names \"", "脚本行名称为“") +
                     gbkToUtf8(t.scriptName) + say.say("\", the name slot holds \"", "”，名称槽存有“") +
                     gbkToUtf8(t.name) + say.say("\"", "”"));
    }
  }
  if (source != nullptr) {
    const std::string expected = scriptLine(*source);
    const std::string_view wanted(expected.data(), expected.size() - kScriptLineEnd.size());
    if (wanted != line) {
      in.mismatch(kScript, t.number,
                  say.say("a conversion of the source writes \"", "按源文件转换应写入“") +
                      gbkToUtf8(std::string(wanted)) + say.say("\", the script holds \"", "”，脚本中为“") +
                      gbkToUtf8(line) + say.say("\"", "”"));
    }
  }
}

void checkSizes(Inspection& in, const InspectedProject& project, int tendons) {
  const std::size_t count = static_cast<std::size_t>(tendons);
  const std::uint64_t size2 = tendonData2FileSize(count);
  const Language& say = in.say;
  if (in.files.sizes[kTendonData2File] != size2) {
    in.damaged(kData2, 0,
               number(static_cast<std::int64_t>(in.files.sizes[kTendonData2File])) +
                   say.say(" bytes where ", " 字节，而 ") + number(tendons) +
                   say.say(" tendons give ", " 根钢束应为 ") + number(static_cast<std::int64_t>(size2)));
  }
  const int lastPoints = project.tendons.empty() ? 0 : project.tendons.back().storedPoints;
  const std::uint64_t size1 = tendonDataFileSize(count, lastPoints);
  if (in.files.sizes[kTendonDataFile] != size1) {
    in.damaged(kData, 0,
               number(static_cast<std::int64_t>(in.files.sizes[kTendonDataFile])) +
                   say.say(" bytes where the header count and the last tendon's points give ",
                           " 字节，而首槽钢束数和最后一根钢束的点数应为 ") +
                   number(static_cast<std::int64_t>(size1)));
  }
}

}  // namespace

double attributeAt(const InspectedTendon& tendon, std::size_t offset) {
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    if (kAttributeSlots[i].offset == offset) return tendon.attributes[i];
  }
  return 0.0;
}

bool openProjectFiles(const std::string& folder, ProjectFiles& files, UnreadableFile& unreadable) {
  for (int f = 0; f < kOutputFileCount; ++f) {
    PlatformFile file = openInFolderForReading(folder, kOutputFileNames[f]);
    if (file.failed || !fileSizeOf(file, files.sizes[f])) {
      unreadable.name = kOutputFileNames[f];
      unreadable.failure = file.failure;
      unreadable.reason = systemErrorText(file);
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
  const TendonTable* source = options.source;
  if (source != nullptr && source->size() != static_cast<std::size_t>(tendons)) {
    in.mismatch(kData, 0,
                language.say("the outputs hold ", "输出文件中有 ") + number(tendons) +
                    language.say(" tendons, a conversion of the source gives ", " 根钢束，按源文件转换应有 ") +
                    number(static_cast<std::int64_t>(source->size())));
  }
  std::string script;
  if (!readWholeFile(files.files[kScriptFile], script)) script.clear();
  const std::vector<std::string> lines = splitScript(script, in);
  if (lines.size() != static_cast<std::size_t>(tendons)) {
    in.damaged(kScript, 0,
               number(static_cast<std::int64_t>(lines.size())) + language.say(" lines for ", " 行，而钢束有 ") +
                   number(tendons) + language.say(" tendons", " 根"));
  }
  const NameSlots names = readNameSlots(files.files[kNameTableFile], tendons);
  for (int n = 1; n <= tendons; ++n) {
    const std::uint64_t block = tendonBlockOffset(n);
    FilePiece data = readPiece(files.files[kTendonDataFile], block, kTendonBlockSize);
    FilePiece data2 = readPiece(files.files[kTendonData2File], block, kAttributesEnd);
    const TendonRecord* record =
        source != nullptr && static_cast<std::size_t>(n) <= source->size() ? &(*source)[n - 1]
                                                                           : nullptr;
    InspectedTendon t;
    t.number = n;
    checkAttributes(in, data, data2, t, record);
    if (data.complete) checkGeometry(in, data, t, record);
    const bool named = checkNames(in, names, t, record);
    if (static_cast<std::size_t>(n) <= lines.size()) {
      checkScript(in, lines[static_cast<std::size_t>(n) - 1], named, t, record);
    }
    project.tendons.push_back(std::move(t));
  }
  checkSizes(in, project, tendons);
  return project;
}
