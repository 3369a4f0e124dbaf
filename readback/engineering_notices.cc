#include "readback/engineering_notices.h"

#include "format/name_table_layout.h"
#include "platform/gbk_text.h"
#include "readback/engineering_texts.h"

namespace {

// The tendon's name as the name table holds it (cut to its slot); "" for a
// tendon the table lacks.
std::string nameOf(const TendonTable& table, int tendon) {
  const std::size_t entry = static_cast<std::size_t>(tendon - 1);
  if (entry >= table.size()) return std::string();
  const std::string& name = table[entry].Name;
  return gbkToUtf8(name.substr(0, nameSlotLength(name)));
}

}  // namespace

void addEngineeringNotices(const std::vector<EngineeringCheck>& checks, const TendonTable& table,
                           const std::string& file, const Language& say, Findings& findings) {
  for (const EngineeringCheck& check : checks) {
    findings.add({FindingKind::kNotice, file, 0, check.tendon,
                  engineeringNoticeText(check, nameOf(table, check.tendon), say), ""});
  }
}
