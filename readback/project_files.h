#ifndef TENDON_READBACK_PROJECT_FILES_H_
#define TENDON_READBACK_PROJECT_FILES_H_

#include <string>
#include <vector>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// The four files a conversion writes into a project folder, as bytes.
struct ProjectFiles {
  std::string tendonData;   // prestress.dat
  std::string tendonData2;  // prestress2.dat
  std::string nameTable;    // TextRec.dat
  std::string script;       // the tendon script file
};

// Why one of the files could not be read.
struct UnreadableFile {
  std::string name;    // UTF-8
  FileFailure failure = FileFailure::kNone;
  std::string reason;  // the system's words
};

// Reads the four files of `folder` (narrow code page). Returns false, with
// the first file that cannot be read, when one cannot.
bool loadProjectFiles(const std::string& folder, ProjectFiles& files, UnreadableFile& unreadable);

// One tendon as the files hold it. Slot values are shown as stored; `y` of
// each point is the stored value (the source's y times -1).
struct InspectedTendon {
  int number = 0;
  std::string name;        // first name slot, up to its first zero byte (GBK)
  double pointCount = 0;
  double force = 0;
  double area = 0;
  double tensioningMode = 0;
  double slipSlot = 0;     // DL, halved when both ends are tensioned
  double SK = 0;
  double MU = 0;
  double K = 0;
  double relaxationSlot = 0;  // SR / 10
  double strands = 0;         // nW
  bool hasScriptLine = false;
  std::string scriptName;     // numbered name of the script line
  std::string scriptStrands;  // its nS field, as written
  std::vector<TendonPoint> points;
};

struct InspectedProject {
  double headerCount = 0;
  std::vector<InspectedTendon> tendons;
  // Every inconsistency found, each naming its file, tendon and slot.
  std::vector<std::string> problems;
};

// Reads the tendons out of the files and checks the files against each
// other and against the layout.
InspectedProject inspectProject(const ProjectFiles& files);

#endif  // TENDON_READBACK_PROJECT_FILES_H_
