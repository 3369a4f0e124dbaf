/*
 * Walks the tendon table once and collects what an engineer should look at by hand. Each record is
 * held against the bits of the source lines it had, the area and force computed from its strand
 * count, and the names of the tendons before it. The checks are independent, so one tendon can
 * yield several, and the table is only read.
 */
#include "reader/engineering_checks.h"

#include <cmath>
#include <map>
#include <utility>

#include "reader/source_keys.h"

namespace {

// The strand area the outputs assume, mm2; the products in the order the
// block's slots are computed, so that they are its values.
constexpr double kStrandArea = 139.0;
double areaWritten(const TendonRecord& r) {
  return (static_cast<double>(r.nW) * kStrandArea) / 1000000.0;
}
// With SK in N/mm2 the product is in N, and the division gives kN: SK 1395 and 12 strands give
// 2326.86. Regrouping the factors could change the last bits.
double forceWritten(const TendonRecord& r) {
  return ((r.SK * kStrandArea) * static_cast<double>(r.nW)) / 1000.0;
}

bool given(const SourceLineReport& lines, std::size_t entry, SourceField field) {
  return entry < lines.fieldsGiven.size() && (lines.fieldsGiven[entry] >> field & 1u) != 0;
}

// Adds at most one check per tendon, holding the first offending point and the count: X of 0, 5,
// 5, 3 gives point 3 and a count of 2.
void checkPoints(const TendonRecord& record, int tendon, std::vector<EngineeringCheck>& checks) {
  EngineeringCheck check;
  check.kind = EngineeringCheckKind::kXNotIncreasing;
  check.tendon = tendon;
  for (int i = 1; i < record.pointCount; ++i) {
    const double before = tendonPointAt(record, i - 1).x;
    const double at = tendonPointAt(record, i).x;
    // A NaN on either side fails this comparison, so it counts as not increasing.
    if (at > before) continue;
    if (check.pointCount++ == 0) {
      check.point = i + 1;
      check.before = before;
      check.at = at;
    }
  }
  if (check.pointCount > 0) checks.push_back(std::move(check));
}

}  // namespace

std::vector<EngineeringCheck> engineeringChecks(const TendonTable& table,
                                                const SourceLineReport& lines,
                                                std::size_t (*keptNameLength)(std::string_view)) {
  std::vector<EngineeringCheck> checks;
  std::map<std::string, int> firstOfName;
  for (std::size_t entry = 0; entry < table.size(); ++entry) {
    const TendonRecord& record = table[entry];
    const int tendon = static_cast<int>(entry) + 1;
    const bool anyLine = (entry < lines.fieldsGiven.size() && lines.fieldsGiven[entry] != 0) ||
                         !record.points.empty() || record.pointCount > 0;
    if (!anyLine) continue;
    // A tendon without points has its own notice, and no ends to tension.
    if (record.pointCount > 0 && !record.bLT && !record.bRT) {
      EngineeringCheck check;
      check.kind = EngineeringCheckKind::kNoEndTensioned;
      check.tendon = tendon;
      checks.push_back(std::move(check));
    }
    if (record.pointCount > 0) {
      EngineeringCheck check;
      check.kind = EngineeringCheckKind::kNoLineFor;
      check.tendon = tendon;
      for (const SourceField field : {kNWField, kSKField, kMUField, kKField}) {
        if (!given(lines, entry, field)) check.keys.emplace_back(kSourceKeys[field].text);
      }
      if (!check.keys.empty()) checks.push_back(std::move(check));
    }
    checkPoints(record, tendon, checks);
    const double written = areaWritten(record);
    // An A of zero is skipped. With no strands the tolerance is zero too, so any other finite A is
    // told.
    if (record.A != 0.0 && std::isfinite(record.A) &&
        !(std::fabs(record.A - written) <= kAreaTolerance * std::fabs(written))) {
      EngineeringCheck check;
      check.kind = EngineeringCheckKind::kAreaDiffers;
      check.tendon = tendon;
      check.before = record.A;
      check.at = written;
      // m2 times N/mm2 times 1000 is kN, the unit of the force subtracted.
      check.forceDifference = record.SK * record.A * 1000.0 - forceWritten(record);
      checks.push_back(std::move(check));
    }
    if (!record.Name.empty()) {
      // emplace keeps an existing entry, so a third tendon of one name also points to the first.
      const auto first =
          firstOfName.emplace(record.Name.substr(0, keptNameLength(record.Name)), tendon);
      if (!first.second) {
        EngineeringCheck check;
        check.kind = EngineeringCheckKind::kSameName;
        check.tendon = tendon;
        check.otherTendon = first.first->second;
        checks.push_back(std::move(check));
      }
    }
  }
  return checks;
}
