#ifndef TENDON_READBACK_SOURCE_AUDIT_H_
#define TENDON_READBACK_SOURCE_AUDIT_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "model/tendon_table.h"
#include "platform/file_io.h"
#include "readback/findings.h"
#include "reader/line_report.h"

struct SourceAuditState;

// Goes through the source file line by line, as the converter reads it,
// and reports into `findings` what the engineer should know although
// nothing is lost (notice); the lines the converter's reader calls lost are
// reported as it says. The lines are gone through without the converter's table, so
// that both can be read at once; what needs the table is decided by finish.
class SourceAudit {
 public:
  SourceAudit(const std::string& sourceName, const Language& language, Findings& findings);
  ~SourceAudit();
  SourceAudit(const SourceAudit&) = delete;
  SourceAudit& operator=(const SourceAudit&) = delete;

  // Returns false when the file cannot be read.
  bool readLines(PlatformFile& source);
  // The same for a source held in memory, given in blocks of `blockSize`
  // bytes, so that tests can make lines cross them.
  void readLinesFromText(std::string_view text, std::size_t blockSize);
  // `table` is what the converter reads from the same file, `lines` how it
  // read its lines, from which the lost lines are reported. Only the
  // table's counts and names are read: the inspection may have taken its
  // points.
  void finish(const TendonTable& table, const SourceLineReport& lines);

 private:
  std::unique_ptr<SourceAuditState> state_;
};

#endif  // TENDON_READBACK_SOURCE_AUDIT_H_
