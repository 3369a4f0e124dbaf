#include "readback/written_slots.h"

#include <cmath>

#include "format/slot_coding.h"
#include "format/tendon_block_coding.h"

namespace inspection_detail {

namespace {

// Sets `field` of `record` to the 32-bit count `candidate` stands for;
// true when slot `a` then holds `held` to the bit.
bool countFor(const AttributeSlot& a, double held, double candidate,
              std::int32_t TendonRecord::*field, TendonRecord& record) {
  // Written as a negation so that a NaN is out of range too.
  if (!(candidate >= std::numeric_limits<std::int32_t>::min() &&
        candidate <= std::numeric_limits<std::int32_t>::max())) {
    return false;
  }
  record.*field = static_cast<std::int32_t>(candidate);
  return sameSlotBits(attributeValue(a, record), held);
}

// Sets bLT and bRT of `record` to flags that give the tensioning mode
// `held`; false when no two flags give it.
bool endsFor(const AttributeSlot& mode, double held, TendonRecord& record) {
  for (int ends = 0; ends < 4; ++ends) {
    record.bLT = (ends & 1) != 0;
    record.bRT = (ends & 2) != 0;
    if (sameSlotBits(attributeValue(mode, record), held)) return true;
  }
  return false;
}

// Sets DL of `record` (and its ends, when `endsKnown` is false) to values
// that give the DL slot `held`. A slip halved toward zero comes back from
// twice the half, which is a 32-bit count whenever the slip was one, so
// the slot's value and twice it are the only slips to try.
bool slipFor(const AttributeSlot& slip, double held, bool endsKnown, TendonRecord& record) {
  for (int ends = 0; ends < 4; ++ends) {
    if (!endsKnown) {
      record.bLT = (ends & 1) != 0;
      record.bRT = (ends & 2) != 0;
    }
    if (countFor(slip, held, held, &TendonRecord::DL, record) ||
        countFor(slip, held, 2 * held, &TendonRecord::DL, record)) {
      return true;
    }
    if (endsKnown) break;
  }
  return false;
}

// How many of the slots that follow from SK and nW (force, area, the second
// SK) hold in prestress.dat what `slots` gives them.
int followingSlotsHeld(const InspectedTendon& t, const SlotsRecord& slots) {
  int held = 0;
  for (std::size_t offset : {kForceOffset, kAreaOffset, kSecondControlStressOffset}) {
    if (offset != kSecondControlStressOffset && !slots.strands) continue;
    if (sameSlotBits(attributeAt(t, offset), attributeValue(attributeSlot(offset), slots.record)))
      ++held;
  }
  return held;
}

// `second` is prestress2.dat's copy of the attributes: where its SK or nW
// differs from prestress.dat's, the one the other slots follow from is

}  // namespace

// taken (prestress.dat's when neither or both), so that the copy changed
// alone is the one blamed.
SlotsRecord slotsRecord(const InspectedTendon& t, const TendonAttributes& second) {
  const double controlStress[] = {attributeAt(t, kControlStressOffset),
                                  attributeIn(second, kControlStressOffset)};
  const double strands[] = {attributeAt(t, kStrandCountOffset),
                            attributeIn(second, kStrandCountOffset)};
  const bool stressDiffers = !sameSlotBits(controlStress[0], controlStress[1]);
  const bool strandsDiffer = !sameSlotBits(strands[0], strands[1]);
  SlotsRecord best;
  int bestHeld = -1;
  for (int s = 0; s < (stressDiffers ? 2 : 1); ++s) {
    for (int n = 0; n < (strandsDiffer ? 2 : 1); ++n) {
      SlotsRecord slots;
      slots.record.SK = controlStress[s];
      slots.strands = countFor(attributeSlot(kStrandCountOffset), strands[n], strands[n],
                               &TendonRecord::nW, slots.record);
      slots.ends = endsFor(attributeSlot(kTensioningModeOffset),
                           attributeAt(t, kTensioningModeOffset), slots.record);
      slots.pinnedControlStress = stressDiffers;
      slots.pinnedStrands = strandsDiffer && slots.strands;
      const int held = followingSlotsHeld(t, slots);
      if (held > bestHeld) {
        best = slots;
        bestHeld = held;
      }
    }
  }
  return best;
}

// Whether slot `a` (not a constant one) can hold `value` in a block a
// conversion wrote, beside the other slots as `slots` reads them;
// `follows` gets what those give, for a slot that follows from them
// (force, area, the second SK).
bool canBeWritten(const AttributeSlot& a, double value, const SlotsRecord& slots,
                  std::optional<double>& follows) {
  TendonRecord record = slots.record;
  switch (a.offset) {
    case kStrandCountOffset:
      if (slots.pinnedStrands) return sameSlotBits(value, attributeValue(a, record));
      return countFor(a, value, value, &TendonRecord::nW, record);
    case kControlStressOffset:
      return !slots.pinnedControlStress || sameSlotBits(value, attributeValue(a, record));
    case kTensioningModeOffset:
      return endsFor(a, value, record);
    case kAnchorSlipOffset:
      return slipFor(a, value, slots.ends, record);
    case kForceOffset:
    case kAreaOffset:
      // Without a count of strands to go by, nW's own finding tells it.
      if (!slots.strands) return true;
      break;
    case kSecondControlStressOffset:
      break;
    default:
      return true;  // MU, K, SR/10: whatever the source gives
  }
  follows = attributeValue(a, record);
  return sameSlotBits(value, *follows);
}

// Without a source, whether the non-finite `value` of slot `a` is one a
// conversion writes: a number of the source beyond a double's range is
// written as an infinity, and force, area and the second SK follow from
// such a one (to a NaN too, an infinite SK times no strands); no source
// number reads as a NaN.
bool nonFiniteWritten(const AttributeSlot& a, double value, const SlotsRecord& slots) {
  if (isConstantSlot(a)) return false;
  std::optional<double> follows;
  if (!canBeWritten(a, value, slots, follows)) return false;
  return follows.has_value() || !std::isnan(value);
}

}  // namespace inspection_detail
