#include "readback/project_files.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string_view>

#include "format/name_table_layout.h"
#include "format/output_files.h"
#include "format/script_format.h"
#include "format/slot_coding.h"
#include "format/tendon_data_layout.h"
#include "platform/file_io.h"

namespace {

// One file's bytes with the reads that ran past its end remembered, so that
// each shortfall is blamed on the file that is short.
struct SlotReader {
  const std::string& bytes;
  bool complete = true;

  double at(std::uint64_t offset) {
    if (offset + kSlotSize > bytes.size()) {
      complete = false;
      return 0.0;
    }
    return decodeSlot(bytes.data() + offset);
  }
};

std::string text(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

std::string slotName(std::size_t offset, const char* label) {
  return "slot " + std::to_string(offset / kSlotSize + 1) + " (" + label + ")";
}

std::string tendonName(int n) { return "tendon " + std::to_string(n); }

bool isTendonCount(double count) {
  return count >= 0 && count <= kHighestTendonNumber && count == std::floor(count);
}

// The header slots of both files; returns the count to read, or -1 when the
// header names no tendon count.
int checkHeader(const ProjectFiles& files, InspectedProject& project) {
  std::vector<std::string>& problems = project.problems;
  SlotReader data{files.tendonData};
  SlotReader data2{files.tendonData2};
  project.headerCount = data.at(kTendonCountOffset);
  const double count2 = data2.at(kTendonCountOffset);
  if (!data.complete) problems.push_back("prestress.dat: shorter than its header slot");
  if (!data2.complete) problems.push_back("prestress2.dat: shorter than its header slot");
  if (data.complete && data2.complete && !sameSlotBits(count2, project.headerCount)) {
    problems.push_back("prestress2.dat: header count " + text(count2) +
                       " differs from prestress.dat's " + text(project.headerCount));
  }
  if (!isTendonCount(project.headerCount)) {
    problems.push_back("prestress.dat: header count " + text(project.headerCount) +
                       " is not a tendon count (0 to 999)");
    return -1;
  }
  return static_cast<int>(project.headerCount);
}

// The attribute slots of tendon n in both files: read from prestress.dat,
// and each compared with its copy in prestress2.dat.
void checkAttributePair(const ProjectFiles& files, InspectedTendon& t,
                        std::vector<std::string>& problems) {
  const std::uint64_t block = tendonBlockOffset(t.number);
  const std::string where = tendonName(t.number);
  SlotReader data{files.tendonData};
  SlotReader data2{files.tendonData2};
  t.pointCount = data.at(block + kPointCountOffset);
  t.force = data.at(block + kForceOffset);
  t.MU = data.at(block + kFrictionOffset);
  t.K = data.at(block + kWobbleOffset);
  t.tensioningMode = data.at(block + kTensioningModeOffset);
  t.area = data.at(block + kAreaOffset);
  t.SK = data.at(block + kControlStressOffset);
  t.slipSlot = data.at(block + kAnchorSlipOffset);
  t.strands = data.at(block + kStrandCountOffset);
  t.relaxationSlot = data.at(block + kRelaxationOffset);
  const double numberSlot = data.at(block + kTendonNumberOffset);
  if (!data.complete) {
    problems.push_back("prestress.dat: ends inside the attributes of " + where);
  } else if (numberSlot != t.number) {
    problems.push_back(where + ", " + slotName(kTendonNumberOffset, "tendon number") +
                       ": holds " + text(numberSlot));
  }
  for (const AttributeSlot& a : kAttributeSlots) {
    const double first = data.at(block + a.offset);
    const double second = data2.at(block + a.offset);
    if (!data2.complete) {
      problems.push_back("prestress2.dat: ends inside the attributes of " + where);
      return;
    }
    if (data.complete && !sameSlotBits(first, second)) {
      problems.push_back(where + ", " + slotName(a.offset, a.label) + ": prestress2.dat holds " +
                         text(second) + ", prestress.dat " + text(first));
    }
  }
}

void checkGeometry(const ProjectFiles& files, InspectedTendon& t,
                   std::vector<std::string>& problems) {
  const std::string where = tendonName(t.number);
  const bool wholeCount = t.pointCount >= 0 && t.pointCount == std::floor(t.pointCount);
  if (!wholeCount || t.pointCount > kMaxTendonPoints) {
    problems.push_back(where + ", " + slotName(kPointCountOffset, "point count") + ": " +
                       text(t.pointCount) + " points do not fit the 980 a block holds");
    return;
  }
  SlotReader data{files.tendonData};
  const std::uint64_t block = tendonBlockOffset(t.number);
  for (int i = 0; i < static_cast<int>(t.pointCount); ++i) {
    const std::uint64_t at = block + geometrySlotOffset(i);
    const TendonPoint p{data.at(at), data.at(at + kSlotSize), data.at(at + 2 * kSlotSize)};
    if (!data.complete) {
      problems.push_back("prestress.dat: ends inside point " + std::to_string(i + 1) + " of " +
                         where);
      return;
    }
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      problems.push_back(where + ", point " + std::to_string(i + 1) +
                         ": not a finite coordinate");
    }
    t.points.push_back(p);
  }
}

void checkFiniteAttributes(const InspectedTendon& t, std::vector<std::string>& problems) {
  const std::pair<double, std::size_t> values[] = {
      {t.pointCount, kPointCountOffset},     {t.force, kForceOffset},
      {t.area, kAreaOffset},                 {t.SK, kControlStressOffset},
      {t.MU, kFrictionOffset},               {t.K, kWobbleOffset},
      {t.relaxationSlot, kRelaxationOffset}, {t.strands, kStrandCountOffset},
      {t.slipSlot, kAnchorSlipOffset}};
  for (const auto& value : values) {
    if (!std::isfinite(value.first)) {
      problems.push_back(tendonName(t.number) + ", slot " +
                         std::to_string(value.second / kSlotSize + 1) +
                         ": not a finite number (" + text(value.first) + ")");
    }
  }
}

// Both name slots of tendon n; returns false when the file ends before them.
bool checkNames(const ProjectFiles& files, InspectedTendon& t,
                std::vector<std::string>& problems) {
  const std::uint64_t first = firstNameSlotOffset(t.number);
  const std::uint64_t second = secondNameSlotOffset(t.number);
  if (second + kNameSlotSize > files.nameTable.size()) {
    problems.push_back("TextRec.dat: ends before the name slots of " + tendonName(t.number));
    return false;
  }
  t.name = std::string(decodeNameSlot(files.nameTable.data() + first));
  if (files.nameTable.compare(first, kNameSlotSize, files.nameTable, second, kNameSlotSize) != 0) {
    problems.push_back(tendonName(t.number) +
                       ": TextRec.dat's second name slot differs from the first");
  }
  return true;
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

std::vector<std::string> splitScript(const std::string& script,
                                     std::vector<std::string>& problems) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find(kScriptLineEnd, at);
    if (end == std::string::npos) {
      problems.push_back("script file: the last line has no CR LF");
      end = script.size();
    }
    lines.push_back(script.substr(at, end - at));
    at = end + kScriptLineEnd.size();
  }
  return lines;
}

// The script line of tendon n against its name slot.
void checkScript(const std::string& line, bool named, InspectedTendon& t,
                 std::vector<std::string>& problems) {
  const std::string where = tendonName(t.number);
  ScriptLineFields fields;
  if (!parseScriptLine(line, fields)) {
    problems.push_back("script file: line " + std::to_string(t.number) + " is not name,0,nS");
  }
  t.hasScriptLine = true;
  t.scriptName = std::string(fields.numberedName);
  t.scriptStrands = std::string(fields.strands);
  std::string_view name;
  if (!nameOfNumberedName(fields.numberedName, name)) {
    problems.push_back("script file: line " + std::to_string(t.number) + " (" + where +
                       ") does not start with a sequence number and '-': \"" + t.scriptName +
                       "\"");
    return;
  }
  if (!named) return;
  // The name slot holds what the slot keeps of the script's name.
  char expected[kNameSlotSize];
  encodeNameSlot(name, expected);
  if (decodeNameSlot(expected) != t.name) {
    problems.push_back(where + ": script line names \"" + t.scriptName +
                       "\", the name slot holds \"" + t.name + "\"");
  }
}

void checkSizes(const ProjectFiles& files, const InspectedProject& project, int tendons,
                std::vector<std::string>& problems) {
  const std::size_t count = static_cast<std::size_t>(tendons);
  const std::uint64_t size2 = tendonData2FileSize(count);
  if (files.tendonData2.size() != size2) {
    problems.push_back("prestress2.dat: " + std::to_string(files.tendonData2.size()) +
                       " bytes where " + std::to_string(tendons) + " tendons give " +
                       std::to_string(size2));
  }
  const int lastPoints =
      project.tendons.empty() ? 0 : static_cast<int>(project.tendons.back().points.size());
  const std::uint64_t size1 = tendonDataFileSize(count, lastPoints);
  if (files.tendonData.size() != size1) {
    problems.push_back("prestress.dat: " + std::to_string(files.tendonData.size()) +
                       " bytes where the header count and the last tendon's points give " +
                       std::to_string(size1));
  }
}

}  // namespace

bool loadProjectFiles(const std::string& folder, ProjectFiles& files, UnreadableFile& unreadable) {
  std::string* const targets[kOutputFileCount] = {&files.tendonData2, &files.tendonData,
                                                  &files.nameTable, &files.script};
  for (int f = 0; f < kOutputFileCount; ++f) {
    PlatformFile file = openInFolderForReading(folder, kOutputFileNames[f]);
    if (file.failed || !readWholeFile(file, *targets[f])) {
      unreadable.name = kOutputFileNames[f];
      unreadable.failure = file.failure;
      unreadable.reason = systemErrorText(file);
      return false;
    }
  }
  return true;
}

InspectedProject inspectProject(const ProjectFiles& files) {
  InspectedProject project;
  std::vector<std::string>& problems = project.problems;
  const int tendons = checkHeader(files, project);
  if (tendons < 0) return project;
  const std::vector<std::string> script = splitScript(files.script, problems);
  if (script.size() != static_cast<std::size_t>(tendons)) {
    problems.push_back("script file: " + std::to_string(script.size()) + " lines for " +
                       std::to_string(tendons) + " tendons");
  }
  for (int n = 1; n <= tendons; ++n) {
    InspectedTendon t;
    t.number = n;
    checkAttributePair(files, t, problems);
    checkGeometry(files, t, problems);
    checkFiniteAttributes(t, problems);
    const bool named = checkNames(files, t, problems);
    if (static_cast<std::size_t>(n) <= script.size()) {
      checkScript(script[static_cast<std::size_t>(n) - 1], named, t, problems);
    }
    project.tendons.push_back(std::move(t));
  }
  checkSizes(files, project, tendons, problems);
  return project;
}
