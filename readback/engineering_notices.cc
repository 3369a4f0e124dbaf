#include "readback/engineering_notices.h"

#include "format/name_table_layout.h"
#include "platform/gbk_text.h"

namespace {

std::string keyList(const std::vector<std::string>& keys, const Language& say) {
  std::string list;
  for (const std::string& key : keys) list += (list.empty() ? "" : say.say(", ", "、")) + key;
  return list;
}

// The name as the name table holds it, which is where the two are alike.
std::string nameOf(const TendonTable& table, int tendon) {
  const std::size_t entry = static_cast<std::size_t>(tendon - 1);
  if (entry >= table.size()) return std::string();
  const std::string& name = table[entry].Name;
  return gbkToUtf8(name.substr(0, nameSlotLength(name)));
}

std::string noticeText(const EngineeringCheck& check, const TendonTable& table,
                       const Language& say) {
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
      return say.say(
          "tendon {other} has the same name \"{name}\"", "与钢束 {other} 同名：“{name}”",
          {{"other", std::to_string(check.otherTendon)}, {"name", nameOf(table, check.tendon)}});
  }
  return std::string();
}

}  // namespace

void addEngineeringNotices(const std::vector<EngineeringCheck>& checks, const TendonTable& table,
                           const std::string& file, const Language& say, Findings& findings) {
  for (const EngineeringCheck& check : checks) {
    findings.add({FindingKind::kNotice, file, 0, check.tendon,
                  say.say("engineering: ", "工程提示：") + noticeText(check, table, say), ""});
  }
}
