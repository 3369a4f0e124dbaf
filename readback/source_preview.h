#ifndef TENDON_READBACK_SOURCE_PREVIEW_H_
#define TENDON_READBACK_SOURCE_PREVIEW_H_

#include "model/tendon_table.h"
#include "readback/project_files.h"

// The tendons as a conversion of `table` would write them, slot values as
// the outputs would store them: what the inspector shows of a folder not
// converted yet. `keepPoints` keeps the points for the drawings, taking
// them out of `table` (its other fields stay as they are).
InspectedProject previewProject(TendonTable& table, bool keepPoints);

#endif  // TENDON_READBACK_SOURCE_PREVIEW_H_
