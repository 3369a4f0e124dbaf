#include "readback/project_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

#include "platform/file_io.h"
#include "writer/export_driver.h"
#include "writer/name_slot.h"
#include "writer/tendon_block.h"

namespace {

constexpr std::size_t kReadBlock = 1 << 20;

bool readWhole(const std::string& folder, const char* name, std::string& bytes) {
  PlatformFile file = openInFolderForReading(folder, name);
  if (file.failed) return false;
  bytes.clear();
  std::vector<char> block(kReadBlock);
  while (true) {
    const std::ptrdiff_t got = readFromFile(file, block.data(), block.size());
    if (got < 0) {
      closeFile(file);
      return false;
    }
    if (got == 0) break;
    bytes.append(block.data(), static_cast<std::size_t>(got));
  }
  closeFile(file);
  return true;
}

// The double of slot `offset`, read little-endian; `present` is cleared
// when the file ends before it.
double slotAt(const std::string& bytes, std::uint64_t offset, bool& present) {
  if (offset + kSlotSize > bytes.size()) {
    present = false;
    return 0.0;
  }
  std::uint64_t bits = 0;
  for (int i = static_cast<int>(kSlotSize) - 1; i >= 0; --i) {
    bits = (bits << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(i)]);
  }
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Slots are compared as bit patterns: -0.0 is not 0.0, and a NaN is itself.
bool bitsDiffer(double a, double b) { return std::memcmp(&a, &b, sizeof a) != 0; }

std::string text(double value) {
  std::ostringstream out;
  out.precision(17);
  out << value;
  return out.str();
}

struct AttributeSlot {
  std::size_t offset;
  const char* label;
};

// Every slot writeTendonAttributes fills, for comparing the two data files.
constexpr AttributeSlot kAttributeSlots[] = {
    {kForceOffset, "force"},         {kFrictionOffset, "MU"},
    {kWobbleOffset, "K"},            {kTensioningModeOffset, "tensioning mode"},
    {kElasticModulusOffset, "1.95e8"}, {kAreaOffset, "area"},
    {kControlStressOffset, "SK"},    {kAnchorSlipOffset, "DL"},
    {936, "1.0"},                    {kStrandCountOffset, "nW"},
    {968, "2.0"},                    {976, "9.0"},
    {kSecondControlStressOffset, "SK"}, {1048, "0.0"},
    {kRelaxationOffset, "SR/10"},    {1064, "1860.0"},
    {1096, "0.0"},
};

std::string slotName(std::size_t offset, const char* label) {
  return "slot " + std::to_string(offset / kSlotSize + 1) + " (" + label + ")";
}

std::string nameOfSlot(const std::string& names, std::uint64_t offset, bool& present) {
  if (offset + kNameSlotSize > names.size()) {
    present = false;
    return std::string();
  }
  const std::string slot = names.substr(offset, kNameSlotSize);
  return slot.substr(0, slot.find('\0'));
}

struct ScriptLine {
  std::string name;
  std::string strands;
};

// The script's lines: numbered name, ",0,", nS, CR LF. The numbered name may
// hold commas, so the last two fields are taken from the end.
std::vector<ScriptLine> scriptLines(const std::string& script, std::vector<std::string>& problems) {
  std::vector<ScriptLine> lines;
  std::size_t at = 0;
  while (at < script.size()) {
    std::size_t end = script.find("\r\n", at);
    if (end == std::string::npos) {
      problems.push_back("script file: the last line has no CR LF");
      end = script.size();
    }
    const std::string line = script.substr(at, end - at);
    const std::size_t last = line.rfind(",0,");
    ScriptLine parsed;
    if (last == std::string::npos) {
      problems.push_back("script file: line " + std::to_string(lines.size() + 1) +
                         " is not name,0,nS");
      parsed.name = line;
    } else {
      parsed.name = line.substr(0, last);
      parsed.strands = line.substr(last + 3);
    }
    lines.push_back(parsed);
    at = end + 2;
  }
  return lines;
}

void checkFinite(const InspectedTendon& t, std::vector<std::string>& problems) {
  const std::pair<double, std::size_t> values[] = {
      {t.pointCount, kPointCountOffset}, {t.force, kForceOffset}, {t.area, kAreaOffset},
      {t.SK, kControlStressOffset},      {t.MU, kFrictionOffset}, {t.K, kWobbleOffset},
      {t.relaxationSlot, kRelaxationOffset}, {t.strands, kStrandCountOffset},
      {t.slipSlot, kAnchorSlipOffset}};
  for (const auto& value : values) {
    if (!std::isfinite(value.first)) {
      problems.push_back("tendon " + std::to_string(t.number) + ", slot " +
                         std::to_string(value.second / kSlotSize + 1) + ": not a finite number (" +
                         text(value.first) + ")");
    }
  }
  for (std::size_t i = 0; i < t.points.size(); ++i) {
    const TendonPoint& p = t.points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      problems.push_back("tendon " + std::to_string(t.number) + ", point " +
                         std::to_string(i + 1) + ": not a finite coordinate");
    }
  }
}

}  // namespace

bool loadProjectFiles(const std::string& folder, ProjectFiles& files, std::string& unreadable) {
  std::string* const targets[kOutputFileCount] = {&files.tendonData2, &files.tendonData,
                                                  &files.nameTable, &files.script};
  for (int f = 0; f < kOutputFileCount; ++f) {
    if (!readWhole(folder, kOutputFileNames[f], *targets[f])) {
      unreadable = kOutputFileNames[f];
      return false;
    }
  }
  return true;
}

InspectedProject inspectProject(const ProjectFiles& files) {
  InspectedProject project;
  std::vector<std::string>& problems = project.problems;
  bool present = true;
  project.headerCount = slotAt(files.tendonData, 0, present);
  if (!present) problems.push_back("prestress.dat: shorter than its header slot");
  bool present2 = true;
  const double count2 = slotAt(files.tendonData2, 0, present2);
  if (!present2) problems.push_back("prestress2.dat: shorter than its header slot");
  if (present && present2 && bitsDiffer(count2, project.headerCount)) {
    problems.push_back("prestress2.dat: header count " + text(count2) +
                       " differs from prestress.dat's " + text(project.headerCount));
  }
  const double count = project.headerCount;
  if (!(count >= 0 && count <= kHighestTendonNumber && count == std::floor(count))) {
    problems.push_back("prestress.dat: header count " + text(count) +
                       " is not a tendon count (0 to 999)");
    return project;
  }
  const int tendons = static_cast<int>(count);
  const std::vector<ScriptLine> script = scriptLines(files.script, problems);
  if (script.size() != static_cast<std::size_t>(tendons)) {
    problems.push_back("script file: " + std::to_string(script.size()) + " lines for " +
                       std::to_string(tendons) + " tendons");
  }

  for (int n = 1; n <= tendons; ++n) {
    const std::uint64_t block = tendonBlockOffset(n);
    const std::string where = "tendon " + std::to_string(n);
    InspectedTendon t;
    t.number = n;
    bool inFile = true;
    const auto slot = [&](std::size_t offset) { return slotAt(files.tendonData, block + offset, inFile); };
    t.pointCount = slot(kPointCountOffset);
    t.force = slot(kForceOffset);
    t.MU = slot(kFrictionOffset);
    t.K = slot(kWobbleOffset);
    t.tensioningMode = slot(kTensioningModeOffset);
    t.area = slot(kAreaOffset);
    t.SK = slot(kControlStressOffset);
    t.slipSlot = slot(kAnchorSlipOffset);
    t.strands = slot(kStrandCountOffset);
    t.relaxationSlot = slot(kRelaxationOffset);
    const double numberSlot = slot(kTendonNumberOffset);
    if (!inFile) problems.push_back("prestress.dat: ends inside the attributes of " + where);
    if (inFile && numberSlot != n) {
      problems.push_back(where + ", " + slotName(kTendonNumberOffset, "tendon number") +
                         ": holds " + text(numberSlot));
    }
    for (const AttributeSlot& a : kAttributeSlots) {
      bool both = true;
      const double first = slotAt(files.tendonData, block + a.offset, both);
      const double second = slotAt(files.tendonData2, block + a.offset, both);
      if (!both) {
        problems.push_back("prestress2.dat: ends inside the attributes of " + where);
        break;
      }
      if (bitsDiffer(first, second)) {
        problems.push_back(where + ", " + slotName(a.offset, a.label) + ": prestress2.dat holds " +
                           text(second) + ", prestress.dat " + text(first));
      }
    }
    const bool wholeCount = t.pointCount >= 0 && t.pointCount == std::floor(t.pointCount);
    if (!wholeCount || t.pointCount > kMaxTendonPoints) {
      problems.push_back(where + ", " + slotName(kPointCountOffset, "point count") + ": " +
                         text(t.pointCount) + " points do not fit the 980 a block holds");
    } else {
      for (int i = 0; i < static_cast<int>(t.pointCount); ++i) {
        const std::uint64_t at = block + kGeometryBegin + static_cast<std::uint64_t>(i) * kGeometrySlotSize;
        bool point = true;
        TendonPoint p{slotAt(files.tendonData, at, point),
                      slotAt(files.tendonData, at + kSlotSize, point),
                      slotAt(files.tendonData, at + 2 * kSlotSize, point)};
        if (!point) {
          problems.push_back("prestress.dat: ends inside point " + std::to_string(i + 1) +
                             " of " + where);
          break;
        }
        t.points.push_back(p);
      }
    }
    bool named = true;
    t.name = nameOfSlot(files.nameTable, firstNameSlotOffset(n), named);
    const std::string second = nameOfSlot(files.nameTable, secondNameSlotOffset(n), named);
    if (!named) {
      problems.push_back("TextRec.dat: ends before the name slots of " + where);
    } else if (files.nameTable.compare(firstNameSlotOffset(n), kNameSlotSize, files.nameTable,
                                       secondNameSlotOffset(n), kNameSlotSize) != 0) {
      problems.push_back(where + ": TextRec.dat's second name slot differs from the first");
    }
    if (static_cast<std::size_t>(n) <= script.size()) {
      const ScriptLine& line = script[static_cast<std::size_t>(n) - 1];
      t.hasScriptLine = true;
      t.scriptName = line.name;
      t.scriptStrands = line.strands;
      const std::size_t dash = line.name.find('-');
      const std::string scriptName = dash == std::string::npos ? line.name : line.name.substr(dash + 1);
      // The name slot holds the script's name as writeNameSlot cuts it.
      char expected[kNameSlotSize];
      writeNameSlot(scriptName, expected);
      std::string cut(expected, kNameSlotSize);
      cut.erase(std::min(cut.find('\0'), cut.size()));
      if (named && (dash == std::string::npos || cut != t.name)) {
        problems.push_back(where + ": script line names \"" + line.name +
                           "\", the name slot holds \"" + t.name + "\"");
      }
    }
    checkFinite(t, problems);
    project.tendons.push_back(t);
  }

  // Sizes the layout gives for this many tendons.
  const std::uint64_t base = tendons == 0 ? 0 : tendonBlockOffset(tendons);
  const std::uint64_t size2 = tendons == 0 ? kSlotSize : base + kAttributesEnd;
  if (files.tendonData2.size() != size2) {
    problems.push_back("prestress2.dat: " + std::to_string(files.tendonData2.size()) +
                       " bytes where " + std::to_string(tendons) + " tendons give " +
                       std::to_string(size2));
  }
  std::uint64_t size1 = size2;
  if (tendons > 0 && !project.tendons.back().points.empty()) {
    size1 = base + kGeometryBegin + (project.tendons.back().points.size() - 1) * kGeometrySlotSize +
            kGeometryValuesPerSlot * kSlotSize;
  }
  if (files.tendonData.size() != size1) {
    problems.push_back("prestress.dat: " + std::to_string(files.tendonData.size()) +
                       " bytes where the header count and the last tendon's points give " +
                       std::to_string(size1));
  }
  return project;
}
