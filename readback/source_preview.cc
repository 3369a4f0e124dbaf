#include "readback/source_preview.h"

#include <string>

#include "format/name_table_layout.h"
#include "format/tendon_block_coding.h"
#include "format/tendon_data_layout.h"

InspectedProject previewProject(const TendonTable& table, bool keepPoints) {
  InspectedProject project;
  project.headerCount = static_cast<double>(table.size());
  project.tendons.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    const TendonRecord& record = table[i];
    InspectedTendon tendon;
    tendon.number = static_cast<int>(i) + 1;
    tendon.name = record.Name.substr(0, nameSlotLength(record.Name));
    const int written = writtenPointCount(record.pointCount);
    tendon.pointCount = written;
    tendon.storedPoints = written;
    for (std::size_t a = 0; a < kAttributeSlotCount; ++a) {
      tendon.attributes[a] = attributeValue(kAttributeSlots[a], record);
    }
    tendon.hasScriptLine = true;
    tendon.scriptName = record.numberedName;
    tendon.scriptStrands = std::to_string(record.nS);
    if (keepPoints) {
      for (int p = 0; p < written; ++p) {
        tendon.points.push_back(storedPoint(tendonPointAt(record, p)));
      }
    }
    project.tendons.push_back(std::move(tendon));
  }
  return project;
}
