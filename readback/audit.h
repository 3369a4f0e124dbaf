#ifndef TENDON_READBACK_AUDIT_H_
#define TENDON_READBACK_AUDIT_H_

#include <string>

#include "readback/findings.h"
#include "readback/project_files.h"

// Exit statuses of tendon-inspect, also the audit's verdict.
inline constexpr int kAuditAgrees = 0;      // notices allowed
inline constexpr int kAuditDisagrees = 1;   // damaged or mismatch
inline constexpr int kAuditUnreadable = 2;  // a file cannot be read, or nothing to inspect
inline constexpr int kAuditLostLines = 3;   // faithful, but some source line is lost

struct AuditResult {
  int status = kAuditAgrees;
  // The message when status is kAuditUnreadable (UTF-8).
  std::string error;
  // The source file's name (UTF-8), "" when the folder has none.
  std::string sourceName;
  // The source's `Project` line (UTF-8), "" when it has none.
  std::string projectTitle;
  // Only the source was read: the tendons are those a conversion would write.
  bool preview = false;
  InspectedProject project;
  Findings findings;
};

// Audits the project folder `folder` (narrow code page): finds the source
// file as the converter does, reads it as the converter does, reads the four
// outputs back, and compares. `keepPoints` keeps every stored point for the
// drawings. With `preview`, only the source is read, and the tendons are
// those a conversion would write: a folder can be checked before converting.
AuditResult auditFolder(const std::string& folder, const Language& language, bool keepPoints,
                        bool preview = false);

#endif  // TENDON_READBACK_AUDIT_H_
