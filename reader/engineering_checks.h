#ifndef TENDON_READER_ENGINEERING_CHECKS_H_
#define TENDON_READER_ENGINEERING_CHECKS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tendon_table.h"
#include "reader/line_report.h"

// Where the bridge written differs from the one the source means though
// every line was carried: what an engineer checks by hand. None changes
// what is written.
enum class EngineeringCheckKind {
  kNoEndTensioned,  // bLT and bRT both 0 or missing: written as tensioned at the right end
  kNoLineFor,       // a tendon with points lacks a line for nW, SK, MU or K: written as 0
  kXNotIncreasing,  // a point's X at or below the X of the point before it
  kAreaDiffers,     // the source's A is not the area written (nW strands of 139 mm2)
  kSameName,        // two tendons have the same name
};

struct EngineeringCheck {
  EngineeringCheckKind kind = EngineeringCheckKind::kNoEndTensioned;
  int tendon = 0;                 // from 1
  int otherTendon = 0;            // kSameName: the first tendon of that name
  std::vector<std::string> keys;  // kNoLineFor: the keys without a line
  int point = 0;                  // kXNotIncreasing: the first such point (from 1)
  int pointCount = 0;             // kXNotIncreasing: how many such points
  double before = 0.0;            // kXNotIncreasing: the X of the point before; kAreaDiffers: A, m2
  double at = 0.0;                // kXNotIncreasing: the point's X; kAreaDiffers: area written, m2
  double forceDifference = 0.0;   // kAreaDiffers: force by A less the force written, kN
};

// The relative difference of A from the area written beyond which it is
// told: a strand of 140 mm2 against 139 is 0.7 %.
inline constexpr double kAreaTolerance = 0.005;

// The checks of every tendon that a line names, in tendon order, from the
// table and `lines` (its fieldsGiven) the reader gave. Names are alike when
// the bytes the name table keeps of them (`keptNameLength`) are.
std::vector<EngineeringCheck> engineeringChecks(const TendonTable& table,
                                                const SourceLineReport& lines,
                                                std::size_t (*keptNameLength)(std::string_view));

#endif  // TENDON_READER_ENGINEERING_CHECKS_H_
