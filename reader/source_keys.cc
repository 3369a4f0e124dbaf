/*
 * Looks up rows of kSourceKeys by key text and copies the record field that a row names. The rows
 * found are entries of that constant table, so their pointers stay valid and are not to be freed.
 */
#include "reader/source_keys.h"

#include "platform/ascii_text.h"

namespace {

bool sameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lowerByte(a[i]) != lowerByte(b[i])) return false;
  }
  return true;
}

}  // namespace

const SourceKey* findSourceKey(std::string_view key) {
  for (const SourceKey& row : kSourceKeys) {
    if (row.text == key) return &row;
  }
  return nullptr;
}

const SourceKey* findSourceKeyIgnoringCase(std::string_view key) {
  for (const SourceKey& row : kSourceKeys) {
    if (sameIgnoringCase(row.text, key)) return &row;
  }
  return nullptr;
}

// Each row of kSourceKeys has one member pointer that is not null, so one of these four lines
// copies.
void copySourceField(const SourceKey& key, const TendonRecord& from, TendonRecord& into) {
  if (key.textMember != nullptr) into.*key.textMember = from.*key.textMember;
  if (key.integerMember != nullptr) into.*key.integerMember = from.*key.integerMember;
  if (key.doubleMember != nullptr) into.*key.doubleMember = from.*key.doubleMember;
  if (key.flagMember != nullptr) into.*key.flagMember = from.*key.flagMember;
}
