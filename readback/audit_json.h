#ifndef TENDON_READBACK_AUDIT_JSON_H_
#define TENDON_READBACK_AUDIT_JSON_H_

#include <ostream>
#include <string>

#include "readback/audit.h"

// The audit as one JSON document (UTF-8), described in docs/audit-json.md.
void writeAuditJson(const AuditResult& audit, const std::string& folder, std::ostream& out);

#endif  // TENDON_READBACK_AUDIT_JSON_H_
