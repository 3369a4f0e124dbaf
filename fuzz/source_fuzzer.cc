// Arbitrary bytes as a source project file, through the reader and the
// export into a scratch folder, with the properties every conversion must
// keep checked after each run:
// - both tendon data files have the sizes the layout gives for the table;
// - "TextRec.dat" keeps every byte outside the written name slots;
// - the script file has exactly one line per tendon, as the table says.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "reader/source_reader.h"
#include "writer/export_driver.h"
#include "writer/name_slot.h"
#include "writer/script_line.h"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNameTableSize = 200000;

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

std::string contentOf(const char* name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The tendon count at the head of a tendon data file. The files are sparse
// and may be large, so only the header is read.
double headerOf(const char* name) {
  char bytes[8] = {};
  std::ifstream in(name, std::ios::binary);
  check(static_cast<bool>(in.read(bytes, sizeof bytes)), "a tendon data file holds the count");
  double value = 0;
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::string nameTablePattern() {
  std::string bytes(kNameTableSize, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + 3);
  return bytes;
}

// The scratch folder is made once per fuzzing process. The export writes
// into the working directory, so each run enters it and leaves it again:
// libFuzzer reads its corpus by relative paths.
fs::path scratchFolder() {
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("tendon-fuzz-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  return folder;
}

struct ScopedWorkingDirectory {
  explicit ScopedWorkingDirectory(const fs::path& folder) : previous(fs::current_path()) {
    fs::current_path(folder);
  }
  ~ScopedWorkingDirectory() { fs::current_path(previous); }
  fs::path previous;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path scratch = scratchFolder();
  static const std::string pattern = nameTablePattern();
  const ScopedWorkingDirectory inScratch(scratch);
  const std::string source(reinterpret_cast<const char*>(data), size);
  {
    std::ofstream out("model.dbs", std::ios::binary | std::ios::trunc);
    out << source;
    std::ofstream names("TextRec.dat", std::ios::binary | std::ios::trunc);
    names << pattern;
  }
  const ConversionResult result = readSourceTendons((fs::current_path() / "model.dbs").string());
  check(result.sourceRead, "a readable source is read");
  check(!anyOutputFailed(result.exported), "every output is written");

  const TendonTable table = readTendonTableFromText(source);
  const std::size_t tendons = table.size();
  check(tendons <= 999, "at most 999 tendons");

  check(headerOf("prestress2.dat") == static_cast<double>(tendons),
        "prestress2.dat counts the tendons");
  check(headerOf("prestress.dat") == static_cast<double>(tendons),
        "prestress.dat counts the tendons");
  const std::uintmax_t size2 = fs::file_size("prestress2.dat");
  const std::uintmax_t size1 = fs::file_size("prestress.dat");
  if (tendons == 0) {
    check(size2 == 8 && size1 == 8, "an empty table gives the count alone");
  } else {
    const std::size_t base = 80000 * (tendons - 1);
    check(size2 == base + 1104, "prestress2.dat ends with the last attribute slot");
    const int points = table.back().pointCount;
    check(points >= 0 && points <= 980, "a point count fits its block");
    const std::size_t expected = points == 0 ? base + 1104 : base + 1544 + 80 * points;
    check(size1 == expected, "prestress.dat ends with the last point of the last tendon");
  }

  const std::string names = contentOf("TextRec.dat");
  check(names.size() == kNameTableSize, "the name table keeps its size");
  std::string expectedNames = pattern;
  for (std::size_t i = 0; i < tendons; ++i) {
    char slot[kNameSlotSize];
    writeNameSlot(table[i].Name, slot);
    expectedNames.replace(firstNameSlotOffset(static_cast<int>(i) + 1), kNameSlotSize, slot,
                          kNameSlotSize);
    expectedNames.replace(secondNameSlotOffset(static_cast<int>(i) + 1), kNameSlotSize, slot,
                          kNameSlotSize);
  }
  check(names == expectedNames, "only the tendons' name slots change");

  const std::string script = contentOf(kOutputFileNames[kScriptFile]);
  std::string expectedScript;
  for (const TendonRecord& record : table) expectedScript += scriptLine(record);
  check(script == expectedScript, "one script line per tendon");
  std::size_t lines = 0;
  for (std::size_t at = script.find("\r\n"); at != std::string::npos;
       at = script.find("\r\n", at + 2)) {
    ++lines;
  }
  check(lines == tendons, "the script has as many lines as tendons");
  return 0;
}
