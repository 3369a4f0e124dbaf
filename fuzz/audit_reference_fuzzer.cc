// Arbitrary bytes as a source, its faithful conversion (the reference
// reader's table exported) in files held in memory, audited as
// tendon-inspect audits the folder; the verdict is held to the reference
// reader's telling of the lines (tests/reference_reader.h), which knows
// nothing of the reader or the audit:
// - a source that gives tendons: the exit status is 3 when the reference
//   finds a line lost, else 0; the same for the preview a source of many
//   tendons gets instead (reading back megabytes of outputs takes seconds
//   under the sanitizers, and the lines' telling does not depend on it);
// - a source that gives none is not converted, and its preview is a
//   mismatch (status 1); so is a table of the fast reader's own;
// - either way, the audit's lost lines are the reference's, line for line
//   and tendon for tendon, and each key no output holds is noted at its
//   first line.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/memory_files.h"
#include "readback/audit.h"
#include "tests/reference_reader.h"
#include "writer/export_driver.h"

namespace {

// The most tendons whose outputs are read back.
constexpr std::size_t kTendonsAudited = 40;

void check(bool condition, const char* what, const std::string& detail) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
    std::abort();
  }
}

std::string shown(const Finding& f) {
  return std::string(findingKindName(f.kind)) + " line " + std::to_string(f.line) + " tendon " +
         std::to_string(f.tendon) + ": " + f.text;
}

// The first difference between the audit's lost lines and the reference's.
std::string lostLinesDifference(const Findings& findings, const SourceLineReport& reference) {
  if (findings.count(FindingKind::kLost) != static_cast<std::uint64_t>(reference.lostCount)) {
    return "lost " + std::to_string(findings.count(FindingKind::kLost)) + " against " +
           std::to_string(reference.lostCount);
  }
  std::size_t next = 0;
  for (const Finding& f : findings.kept()) {
    if (f.kind != FindingKind::kLost) continue;
    if (next == reference.lost.size())
      return "more lost lines kept than the reference's: " + shown(f);
    const LostLine& expected = reference.lost[next++];
    if (f.line != expected.line || f.tendon != expected.tendon) {
      return shown(f) + " against line " + std::to_string(expected.line) + " tendon " +
             std::to_string(expected.tendon);
    }
  }
  if (next != reference.lost.size()) {
    return "line " + std::to_string(reference.lost[next].line) + " is lost but not reported";
  }
  return std::string();
}

// The first key no output holds that the audit does not note at its first
// line; "" when there is none, or when the notices are too many to be kept.
std::string notCarriedDifference(const Findings& findings, const SourceLineReport& reference) {
  if (findings.count(FindingKind::kNotice) > Findings::kKeptPerKind) return std::string();
  for (const NotCarriedKey& key : reference.notCarried) {
    bool noted = false;
    for (const Finding& f : findings.kept()) {
      noted = noted || (f.kind == FindingKind::kNotice && f.line == key.firstLine &&
                        f.tendon == key.firstTendon);
    }
    if (!noted) return "key \"" + key.key + "\" of line " + std::to_string(key.firstLine);
  }
  return std::string();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const TendonTable table = referenceReadTendons(source);
  const SourceLineReport reference = referenceLineReport(source, table);
  std::uint64_t hash = 1469598103934665603ull;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 1099511628211ull;
  const Language language = (hash & 1) != 0 ? kChinese : kEnglish;

  resetMemoryFiles();
  putMemoryFile("model.dbs", source);
  const bool preview = table.empty() || table.size() > kTendonsAudited;
  // The reference's table exported, so that the fast reader reads the source
  // once, in the audit, which finds the outputs unlike a table of its own.
  // A preview reads no output; a source without tendons is not written.
  if (!preview) exportTendons(table);
  const AuditResult audit = auditFolder(".", language, false, preview);
  const int expected = table.empty()             ? kAuditDisagrees
                       : reference.lostCount > 0 ? kAuditLostLines
                                                 : kAuditAgrees;
  std::string firstFindings;
  for (std::size_t i = 0; i < audit.findings.kept().size() && i < 5; ++i) {
    firstFindings += "\n  " + shown(audit.findings.kept()[i]);
  }
  check(audit.status == expected,
        table.empty() ? "the preview of a source without tendons is a mismatch"
                      : "the audit of a faithful conversion says only whether a line is lost",
        "status " + std::to_string(audit.status) + " against " + std::to_string(expected) +
            audit.error + firstFindings);
  const std::string lost = lostLinesDifference(audit.findings, reference);
  check(lost.empty(), "the audit's lost lines are the reference's", lost);
  const std::string notCarried = notCarriedDifference(audit.findings, reference);
  check(notCarried.empty(), "each key no output holds is noted at its first line", notCarried);
  resetMemoryFiles();
  return 0;
}
