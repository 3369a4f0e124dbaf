#ifndef TENDON_READER_SOURCE_KEYS_H_
#define TENDON_READER_SOURCE_KEYS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/tendon_table.h"

// The keys of the source's tendon lines: the one table that the reader's
// key match, the merge of pieces and the inspector's audit all go by
// (docs/source-format.md describes them for people).

// The fields a line can set, as bits of SourceChangeLog::fieldsSet.
enum SourceField {
  kNoField = -1,
  kNameField,  // Name and numberedName
  kMField,
  kNWField,
  kNSField,
  kTubeTypeField,
  kDLField,
  kSKField,
  kAField,
  kMUField,
  kKField,
  kSRField,
  kBLTField,
  kBRTField,
  kBVLField,
  kBVRField,
  kPointField,  // a coordinate of a point, logged in pointsSet
};

// How a key's value token is read.
enum class SourceValueKind {
  kName,     // text, cut: one byte before the name and two after it dropped
  kText,     // text as it stands, its first kHeldTextBytes only
  kInteger,  // [sign] decimal digits, 32 bits, saturated
  kDouble,   // decimal floating point, correctly rounded
  kFlag,     // an integer: 1 is set, anything else clear
};

// The bytes of a text value (kText) the record keeps: no output holds one,
// so that a value of any length costs no more memory than these.
inline constexpr std::size_t kHeldTextBytes = 4096;

struct SourceKey {
  std::string_view text;  // matched whole, byte for byte, case included
  SourceField field;
  SourceValueKind kind;
  // Whether some output holds the value; the reader keeps the others in
  // the record all the same.
  bool carried;
  // The record's member the value goes into, for the kind's type.
  std::string TendonRecord::*textMember;
  std::int32_t TendonRecord::*integerMember;
  double TendonRecord::*doubleMember;
  bool TendonRecord::*flagMember;
};

inline constexpr SourceKey kSourceKeys[] = {
    {"Name", kNameField, SourceValueKind::kName, true, &TendonRecord::Name, nullptr, nullptr,
     nullptr},
    {"M", kMField, SourceValueKind::kText, false, &TendonRecord::M, nullptr, nullptr, nullptr},
    {"nW", kNWField, SourceValueKind::kInteger, true, nullptr, &TendonRecord::nW, nullptr, nullptr},
    {"nS", kNSField, SourceValueKind::kInteger, true, nullptr, &TendonRecord::nS, nullptr, nullptr},
    {"TubeType", kTubeTypeField, SourceValueKind::kInteger, false, nullptr, &TendonRecord::TubeType,
     nullptr, nullptr},
    {"DL", kDLField, SourceValueKind::kInteger, true, nullptr, &TendonRecord::DL, nullptr, nullptr},
    {"SK", kSKField, SourceValueKind::kDouble, true, nullptr, nullptr, &TendonRecord::SK, nullptr},
    {"A", kAField, SourceValueKind::kDouble, false, nullptr, nullptr, &TendonRecord::A, nullptr},
    {"MU", kMUField, SourceValueKind::kDouble, true, nullptr, nullptr, &TendonRecord::MU, nullptr},
    {"K", kKField, SourceValueKind::kDouble, true, nullptr, nullptr, &TendonRecord::K, nullptr},
    {"SR", kSRField, SourceValueKind::kDouble, true, nullptr, nullptr, &TendonRecord::SR, nullptr},
    {"bLT", kBLTField, SourceValueKind::kFlag, true, nullptr, nullptr, nullptr, &TendonRecord::bLT},
    {"bRT", kBRTField, SourceValueKind::kFlag, true, nullptr, nullptr, nullptr, &TendonRecord::bRT},
    {"bVL", kBVLField, SourceValueKind::kFlag, false, nullptr, nullptr, nullptr,
     &TendonRecord::bVL},
    {"bVR", kBVRField, SourceValueKind::kFlag, false, nullptr, nullptr, nullptr,
     &TendonRecord::bVR},
};
inline constexpr int kSourceKeyCount = static_cast<int>(sizeof kSourceKeys / sizeof kSourceKeys[0]);
static_assert(kSourceKeyCount == kPointField, "one row for each field but the points");

// A point's key: "VGeo[" index "]." axis, where the axis mark X sets x, Y
// sets y and any other byte z. The reader takes any key of at least five
// bytes that begins with "VGeo" as a point's key.
inline constexpr std::string_view kPointKeyStart = "VGeo";
inline constexpr std::size_t kPointIndexStart = 5;  // after "VGeo["
inline constexpr std::size_t kPointKeyTail = 3;     // "].X"

// The row whose text is `key`, or nullptr.
const SourceKey* findSourceKey(std::string_view key);

// The row whose text is `key` but for the case of its letters, or nullptr.
const SourceKey* findSourceKeyIgnoringCase(std::string_view key);

// Whether `key` is read as a point's key.
inline bool isPointKey(std::string_view key) {
  return key.size() >= kPointIndexStart && key.substr(0, kPointKeyStart.size()) == kPointKeyStart;
}

// The index text of a point's key: from its sixth byte on, less the last
// three bytes ("].X"); for a key of five to seven bytes, from the sixth byte
// to the end.
inline std::string_view pointIndexText(std::string_view key) {
  return key.size() < kPointIndexStart + kPointKeyTail
             ? key.substr(kPointIndexStart)
             : key.substr(kPointIndexStart, key.size() - kPointIndexStart - kPointKeyTail);
}

// Copies the field `field` (not kPointField) of `from` into `into`; the
// Name field copies the name only, its number is the merge's to make.
void copySourceField(const SourceKey& key, const TendonRecord& from, TendonRecord& into);

#endif  // TENDON_READER_SOURCE_KEYS_H_
