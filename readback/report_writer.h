#ifndef TENDON_READBACK_REPORT_WRITER_H_
#define TENDON_READBACK_REPORT_WRITER_H_

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "readback/findings.h"

// A file named for a report (narrow code page), and what goes into it.
struct Report {
  Report(std::string reportName, std::function<void(std::ostream&)> writeReport)
      : name(std::move(reportName)), write(std::move(writeReport)) {}
  std::string name;
  std::function<void(std::ostream&)> write;
  // Goes into a folder where the user named no file (a dropped folder's
  // page): opened as an output is, never through what stands there.
  bool asOutput = false;
  PlatformFile file;
  FileIdentity identity;
};

// The reports asked of an audit, all opened before any is written. One is
// refused, nothing written over, when it is (or is named as) a source or
// output of the folder, is the same file as another report, or is a FIFO
// that no program reads.
class ReportFiles {
 public:
  explicit ReportFiles(std::vector<Report> reports) : reports_(std::move(reports)) {}
  // Opens them all; says on `errors` which are refused and why; false when any is.
  bool open(const std::string& folder, const Language& language, std::ostream& errors);
  // Whether one that is open is the standard output, then that report's alone.
  bool takeStandardOutput();
  // Writes those open, each from its start; says on `output` what was
  // written (unless `quiet`) and on `errors` what was not and why. False
  // when any was not written or was refused.
  bool write(const Language& language, bool quiet, std::ostream& output, std::ostream& errors);

 private:
  std::vector<Report> reports_;
  bool opened_ = true;
};

#endif  // TENDON_READBACK_REPORT_WRITER_H_
