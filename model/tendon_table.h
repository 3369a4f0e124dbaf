#ifndef TENDON_MODEL_TENDON_TABLE_H_
#define TENDON_MODEL_TENDON_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// One geometry point of a tendon, as the source gives it.
struct TendonPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// One prestressing tendon, fields named after the source keys that fill
// them; a default-constructed record is the "fresh" all-zero one.
struct TendonRecord {
  std::string Name;
  std::string numberedName;
  std::string M;
  std::int32_t nW = 0;
  std::int32_t nS = 0;
  double A = 0.0;
  std::int32_t DL = 0;
  double SK = 0.0;
  double MU = 0.0;
  double K = 0.0;
  std::int32_t TubeType = 0;
  bool bLT = false;
  bool bRT = false;
  bool bVL = false;
  bool bVR = false;
  double SR = 0.0;
  // Highest point index for which an X coordinate was read; 0 when none.
  std::int32_t pointCount = 0;
  // Point index i (1-based) is entry i-1, only as far as the source names
  // points; entries beyond read as zero points.
  std::vector<TendonPoint> points;
};

// Entry n-1 holds the tendon numbered n in the source.
using TendonTable = std::vector<TendonRecord>;

// Tendon numbers the prefix pattern admits: one to three decimal digits.
inline constexpr int kHighestTendonNumber = 999;
// Points a tendon block has room for.
inline constexpr int kMaxTendonPoints = 980;

// The point at 0-based entry `index`, a zero point beyond the record's
// points. Inline: it runs for every point.
inline TendonPoint tendonPointAt(const TendonRecord& record, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= record.points.size()) {
    return TendonPoint{};
  }
  return record.points[static_cast<std::size_t>(index)];
}

#endif  // TENDON_MODEL_TENDON_TABLE_H_
