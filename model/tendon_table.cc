#include "model/tendon_table.h"

TendonTable createTendonTable() { return TendonTable(kPreparedTendons); }

TendonPoint tendonPointAt(const TendonRecord& record, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= record.points.size()) {
    return TendonPoint{};
  }
  return record.points[static_cast<std::size_t>(index)];
}
