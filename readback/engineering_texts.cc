/*
 * Puts the attribute slots' names and the engineering notices into words, in the language the
 * caller's Language selects. Each text stands here as an English and Chinese pair, and values go
 * in through named placeholders, so the two wordings may order them differently.
 * engineeringNoticeText wraps the sentence that noticeText picks by the check's kind.
 */
#include "readback/engineering_texts.h"

#include "readback/findings.h"

namespace {

// The English names are the layout's own, which the JSON report keys by.
std::string englishSlotLabel(const AttributeSlot& slot) { return slot.label; }

std::string chineseSlotLabel(const AttributeSlot& slot) {
  struct Named {
    std::size_t offset;
    const char* chinese;
  };
  // Matched by offset, not by the English label, so a reworded label in the layout does not lose
  // its Chinese name.
  static constexpr Named kChinese[] = {
      {kForceOffset, "张拉力"},
      {kTensioningModeOffset, "张拉方式"},
      {kElasticModulusOffset, "弹性模量"},
      {kAreaOffset, "面积"},
      {kUnitFactorOffset, "常数 1.0"},
      {kDuctKindOffset, "常数 2.0"},
      {kStrandKindOffset, "常数 9.0"},
      {kSecondControlStressOffset, "SK（第二处）"},
      {kReservedZeroOffset, "常数 0.0"},
      {kStrengthOffset, "常数 1860.0"},
      {kLastAttributeOffset, "常数 0.0"},
  };
  for (const Named& named : kChinese) {
    if (named.offset == slot.offset) return named.chinese;
  }
  return slot.label;  // MU, K, SK, DL, nW, SR/10 read the same in both
}

std::string keyList(const std::vector<std::string>& keys, const Language& say) {
  std::string list;
  // The separator goes in before each key but the first: MU and K become "MU, K" in English and
  // "MU、K" in Chinese.
  for (const std::string& key : keys) list += (list.empty() ? "" : say.say(", ", "、")) + key;
  return list;
}

std::string noticeText(const EngineeringCheck& check, const std::string& name,
                       const Language& say) {
  // What `at` and `before` mean depends on the kind: for X they are this point's and the previous
  // point's, for the area the written value and the source's.
  switch (check.kind) {
    case EngineeringCheckKind::kNoEndTensioned:
      return say.say(
          "neither end is tensioned (bLT and bRT are 0 or missing): written as tensioned at the "
          "right end (mode 2)",
          "两端都不张拉（bLT 和 bRT 为 0 或缺失）：按右端张拉写入（方式 2）");
    case EngineeringCheckKind::kNoLineFor:
      return say.say(
          "no line for {keys} although the tendon has points: written as 0 (no force, no friction)",
          "钢束有几何点，但没有 {keys} 行：写为 0（无张拉力、无摩擦）",
          {{"keys", keyList(check.keys, say)}});
    case EngineeringCheckKind::kXNotIncreasing:
      return say.say(
          "X does not increase along the tendon: point {point} has X {at}, at or below {before} of "
          "the point before ({count} such points)",
          "X 沿钢束不递增：点 {point} 的 X 为 {at}，不大于前一点的 {before}（共 {count} "
          "个这样的点）",
          {{"point", std::to_string(check.point)},
           {"at", shortestText(check.at)},
           {"before", shortestText(check.before)},
           {"count", std::to_string(check.pointCount)}});
    case EngineeringCheckKind::kAreaDiffers:
      // The two areas are shown exactly, so that a small difference stays visible; the force
      // difference is rounded to ten digits.
      return say.say(
          "the source's A {source} m2 is not the area written, {written} m2 (nW strands of 139 "
          "mm2): "
          "the force written assumes 139 mm2 strands and differs by {force} kN from the force A "
          "gives",
          "源文件的 A 为 {source} m2，与写入的面积 {written} m2（nW 根 139 mm2 "
          "钢绞线）不同：写入的张拉力按 "
          "139 mm2 钢绞线计算，与按 A 计算的张拉力相差 {force} kN",
          {{"source", shortestText(check.before)},
           {"written", shortestText(check.at)},
           {"force", readableText(check.forceDifference)}});
    case EngineeringCheckKind::kSameName:
      return say.say("tendon {other} has the same name \"{name}\"", "与钢束 {other} 同名：“{name}”",
                     {{"other", std::to_string(check.otherTendon)}, {"name", name}});
  }
  // The switch has no default, so a compiler can warn when a new kind has no case; a value outside
  // the cases gives an empty notice.
  return std::string();
}

}  // namespace

std::string slotLabel(const AttributeSlot& slot, const Language& say) {
  // Both functions have the same type, so the choice is between two pointers and just the chosen
  // one is called.
  return say.say(&englishSlotLabel, &chineseSlotLabel)(slot);
}

std::string engineeringNoticeText(const EngineeringCheck& check, const std::string& name,
                                  const Language& say) {
  return say.say("engineering: {notice}", "工程提示：{notice}",
                 {{"notice", noticeText(check, name, say)}});
}
