#ifndef TENDON_READBACK_REPORT_WRITER_H_
#define TENDON_READBACK_REPORT_WRITER_H_

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_io.h"
#include "readback/findings.h"

// A file the user named for a report (narrow code page), and what goes
// into it.
struct Report {
  Report(std::string reportName, std::function<void(std::ostream&)> writeReport)
      : name(std::move(reportName)), write(std::move(writeReport)) {}
  std::string name;
  std::function<void(std::ostream&)> write;
  // Written into a folder the user did not name a file in (a dropped
  // folder's page): opened as an output is, never through what stands there.
  bool asOutput = false;
  PlatformFile file;
  FileIdentity identity;
};

// Writes the reports asked for on the audit of `folder`. Every one is
// opened before any is written, and one is refused, with nothing written
// over, when it is one of the folder's sources or outputs, the same file as
// another report, or a FIFO that no program reads. Says on `output` what
// was written (unless `quiet`) and on `errors` what was not and why; false
// when any was not.
bool writeReports(std::vector<Report>& reports, const std::string& folder, const Language& language, bool quiet,
                  std::ostream& output, std::ostream& errors);

#endif  // TENDON_READBACK_REPORT_WRITER_H_
