#ifndef TENDON_READBACK_PROJECT_FILES_H_
#define TENDON_READBACK_PROJECT_FILES_H_

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "format/output_files.h"
#include "format/tendon_block_coding.h"
#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "readback/findings.h"

// The four files a conversion writes into a project folder, open for
// reading. They are read piece by piece, a tendon block at a time, so that
// the largest project costs little memory.
struct ProjectFiles {
  std::array<PlatformFile, kOutputFileCount> files;
  std::array<std::uint64_t, kOutputFileCount> sizes{};
  std::array<std::int64_t, kOutputFileCount> modified{};
};

// Why one of the files could not be read.
struct UnreadableFile {
  std::string name;  // UTF-8
  FileFailure failure = FileFailure::kNone;
  std::string reason;  // the system's words
  int systemError = 0;
};

// Opens the four files of `folder` (narrow code page). Returns false, with
// the first file that cannot be opened, when one cannot.
bool openProjectFiles(const std::string& folder, ProjectFiles& files, UnreadableFile& unreadable);

// One tendon as the files hold it, slot values as stored.
struct InspectedTendon {
  int number = 0;
  std::string name;  // first name slot, up to its first zero byte (GBK)
  double pointCount = 0;
  // prestress.dat's attribute slots, in the order of kAttributeSlots.
  TendonAttributes attributes{};
  bool hasScriptLine = false;
  std::string scriptName;     // numbered name of the script line
  std::string scriptStrands;  // its nS field, as written (UTF-8)
  // The stored points (y as stored: see sourceY), when asked for.
  std::vector<TendonPoint> points;
  int storedPoints = 0;  // how many the block holds, kept or not
};

// The slot at `offset` (one of kAttributeSlots) of a tendon.
double attributeAt(const InspectedTendon& tendon, std::size_t offset);

struct InspectedProject {
  double headerCount = 0;
  std::vector<InspectedTendon> tendons;
};

struct InspectOptions {
  // The table a conversion of the folder's source gives, to compare with;
  // none when the folder has no source. Its points are taken, tendon by
  // tendon, once compared (the kept points reuse their storage); its other
  // fields stay as they are.
  TendonTable* source = nullptr;
  // Keep every tendon's points (for the drawings).
  bool keepPoints = false;
};

// Reads the tendons out of the files and reports, as findings, where the
// files disagree with each other or with the layout (damaged, blamed on the
// file that is wrong) and where they do not hold what a conversion of the
// source writes (mismatch).
InspectedProject inspectProject(ProjectFiles& files, const InspectOptions& options,
                                const Language& language, Findings& findings);

#endif  // TENDON_READBACK_PROJECT_FILES_H_
