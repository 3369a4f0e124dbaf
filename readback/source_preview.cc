/*
 * Builds an InspectedProject straight from the table in memory, passing each record through the
 * format helpers for name length, point count, attribute values and points, so no output files are
 * read.
 */
#include "readback/source_preview.h"

#include <string>
#include <utility>
#include <vector>

#include "format/name_table_layout.h"
#include "format/tendon_block_coding.h"
#include "format/tendon_data_layout.h"

InspectedProject previewProject(TendonTable& table, bool keepPoints) {
  InspectedProject project;
  project.headerCount = static_cast<double>(table.size());
  project.tendons.reserve(table.size());
  for (std::size_t i = 0; i < table.size(); ++i) {
    TendonRecord& record = table[i];
    InspectedTendon tendon;
    tendon.number = static_cast<int>(i) + 1;
    tendon.name = record.Name.substr(0, nameSlotLength(record.Name));
    const int written = writtenPointCount(record.pointCount);
    tendon.pointCount = written;
    // Both counts are set even without keepPoints, so a tendon can report points while its points
    // vector stays empty.
    tendon.storedPoints = written;
    for (std::size_t a = 0; a < kAttributeSlotCount; ++a) {
      tendon.attributes[a] = attributeValue(kAttributeSlots[a], record);
    }
    tendon.hasScriptLine = true;
    tendon.scriptName = record.numberedName;
    tendon.scriptStrands = std::to_string(record.nS);
    if (keepPoints) {
      // In the table's own storage: the largest project's points are not
      // held twice. Entries past the end of its sequence read as zero points.
      std::vector<TendonPoint>& points = record.points;
      points.resize(static_cast<std::size_t>(written));
      for (TendonPoint& p : points) p = storedPoint(p);
      // The move empties the record's points but leaves its pointCount, so a second call with
      // keepPoints on the same table would build every point from padding.
      tendon.points = std::move(points);
    }
    project.tendons.push_back(std::move(tendon));
  }
  return project;
}
