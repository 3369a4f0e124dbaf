#ifndef TENDON_READBACK_WRITTEN_SLOTS_H_
#define TENDON_READBACK_WRITTEN_SLOTS_H_

#include <optional>

#include "format/tendon_data_layout.h"
#include "model/tendon_table.h"
#include "readback/project_files.h"

// Without a source, what a conversion can have written into a tendon's
// attribute slots, told from the slots themselves.
namespace inspection_detail {

// The record a conversion wrote a tendon's attribute slots from, as far as
// prestress.dat's slots tell it where there is no source: its SK, and its
// nW and the ends its tensioning mode stands for where those slots hold
// what a conversion writes. The slots that follow from these are judged by
// the format's own value functions, to the bit, so that no value a
// conversion writes is ever taken for damage.
struct SlotsRecord {
  TendonRecord record;
  bool strands = false;  // nW holds a count a conversion writes
  bool ends = false;     // the tensioning mode is one a conversion writes
  // Where the two files' copies of SK or of nW differ: the record holds the
  // one that the block's force, area and second SK follow from, and only
  // that one can have been written.
  bool pinnedControlStress = false;
  bool pinnedStrands = false;
};

SlotsRecord slotsRecord(const InspectedTendon& t, const TendonAttributes& second);
bool canBeWritten(const AttributeSlot& a, double value, const SlotsRecord& slots,
                  std::optional<double>& follows);
bool nonFiniteWritten(const AttributeSlot& a, double value, const SlotsRecord& slots);

}  // namespace inspection_detail

#endif  // TENDON_READBACK_WRITTEN_SLOTS_H_
