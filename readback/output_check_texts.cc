/*
 * Words the findings of the output checks in English and Chinese. Each function hands the caller's
 * Language both wordings with the values keyed by placeholder name, and returns the resulting
 * text; nothing is measured, compared or stored here. The checks decide first and then ask for the
 * words: checkNames, splitScript and checkScript pass the text to Inspection's damaged when an
 * output contradicts itself or its format, and to mismatch when it contradicts the source. Values
 * arrive as finished strings, so numbers are formatted and names turned from GBK into UTF-8 before
 * the call. A placeholder must keep the same name in both wordings and in the value list.
 */
#include "readback/output_check_texts.h"

std::string shorterThanHeaderText(const Language& say) {
  return say.say("shorter than its header slot", "文件比首槽还短");
}

// Only prestress.dat is named in the text, so the file that holds `count2` has to be clear from
// where the finding is filed. Both counts are plain strings: swapped arguments would compile and
// blame the wrong file.
std::string headerCountsDifferText(const Language& say, const std::string& count2,
                                   const std::string& count) {
  return say.say("header count {count2} differs from prestress.dat's {count}",
                 "首槽钢束数 {count2} 与 prestress.dat 的 {count} 不同",
                 {{"count2", count2}, {"count", count}});
}

// The range starts at 0, so a header that counts no tendons is no reason for this text.
std::string notATendonCountText(const Language& say, const std::string& count,
                                const std::string& most) {
  return say.say("header count {count} is not a tendon count (0 to {most})",
                 "首槽钢束数 {count} 不是有效的钢束数（应为 0 至 {most} 的整数）",
                 {{"count", count}, {"most", most}});
}

std::string tendonCountAgainstSourceText(const Language& say, const std::string& tendons,
                                         const std::string& expected) {
  return say.say("the outputs hold {tendons} tendons, a conversion of the source gives {expected}",
                 "输出文件中有 {tendons} 根钢束，按源文件转换应有 {expected} 根",
                 {{"tendons", tendons}, {"expected", expected}});
}

std::string endsInsideAttributesText(const Language& say, const std::string& tendon) {
  return say.say("ends inside the attributes of tendon {n}", "文件在钢束 {n} 的属性中途结束",
                 {{"n", tendon}});
}

std::string tendonNumberSlotText(const Language& say, const std::string& slot,
                                 const std::string& value) {
  return say.say("slot {slot} (tendon number): holds {value}", "槽 {slot}（钢束号）：存有 {value}",
                 {{"slot", slot}, {"value", value}});
}

// `second` comes before `first`, in the order the sentence names the two files.
std::string slotCopiesDifferText(const Language& say, const std::string& slot,
                                 const std::string& label, const std::string& second,
                                 const std::string& first) {
  return say.say("slot {slot} ({label}): prestress2.dat holds {second}, prestress.dat {first}",
                 "槽 {slot}（{label}）：prestress2.dat 存有 {second}，prestress.dat 存有 {first}",
                 {{"slot", slot}, {"label", label}, {"second", second}, {"first", first}});
}

// Needs no source file: `expected` follows from the tendon's own other slots. The held value comes
// before the expected one here, the reverse of attributeAgainstSourceText.
std::string slotAgainstOtherSlotsText(const Language& say, const std::string& slot,
                                      const std::string& label, const std::string& value,
                                      const std::string& expected) {
  return say.say(
      "slot {slot} ({label}): holds {value} where the tendon's other "
      "slots give {expected}",
      "槽 {slot}（{label}）：存有 {value}，按该钢束的其他槽应为 {expected}",
      {{"slot", slot}, {"label", label}, {"value", value}, {"expected", expected}});
}

// For a value that is wrong whatever the source says, so there is no expected value to show beside
// it.
std::string slotNeverWrittenText(const Language& say, const std::string& slot,
                                 const std::string& label, const std::string& value) {
  return say.say("slot {slot} ({label}): holds {value}, which no conversion writes",
                 "槽 {slot}（{label}）：存有 {value}，任何转换都不会写入此值",
                 {{"slot", slot}, {"label", label}, {"value", value}});
}

std::string attributeAgainstSourceText(const Language& say, const std::string& label,
                                       const std::string& expected, const std::string& held) {
  return say.say(
      "{label}: a conversion of the source writes {expected}, prestress.dat holds {held}",
      "{label}：按源文件转换应写入 {expected}，prestress.dat 存有 {held}",
      {{"label", label}, {"expected", expected}, {"held", held}});
}

std::string slotNotFiniteText(const Language& say, const std::string& slot,
                              const std::string& label, const std::string& value) {
  return say.say("slot {slot} ({label}): not a finite number ({value})",
                 "槽 {slot}（{label}）：不是有限数（{value}）",
                 {{"slot", slot}, {"label", label}, {"value", value}});
}

std::string pointAgainstSourceText(const Language& say, const std::string& point,
                                   const std::string& axis, const std::string& source,
                                   const std::string& held) {
  return say.say("point {point} {axis}: the source gives {source}, prestress.dat holds {held}",
                 "点 {point} {axis}：源文件为 {source}，prestress.dat 存有 {held}",
                 {{"point", point}, {"axis", axis}, {"source", source}, {"held", held}});
}

std::string pointCountTooLargeText(const Language& say, const std::string& slot,
                                   const std::string& count, const std::string& most) {
  return say.say("slot {slot} (point count): {count} points do not fit the {most} a block holds",
                 "槽 {slot}（点数）：{count} 个点超出一个块能容纳的 {most} 个点",
                 {{"slot", slot}, {"count", count}, {"most", most}});
}

std::string pointCountAgainstSourceText(const Language& say, const std::string& source,
                                        const std::string& held) {
  return say.say("point count: the source gives {source}, prestress.dat holds {held}",
                 "点数：源文件为 {source}，prestress.dat 存有 {held}",
                 {{"source", source}, {"held", held}});
}

std::string pointNotFiniteText(const Language& say, const std::string& point) {
  return say.say("point {point}: not a finite coordinate", "点 {point}：坐标不是有限数",
                 {{"point", point}});
}

std::string endsInsidePointText(const Language& say, const std::string& point,
                                const std::string& tendon) {
  return say.say("ends inside point {point} of tendon {n}", "文件在钢束 {n} 的点 {point} 中途结束",
                 {{"point", point}, {"n", tendon}});
}

// The Chinese wording names the block before the count, which works because values are matched by
// placeholder name and not by position. `offset` counts from the start of the block, not of the
// file.
std::string unwrittenBytesText(const Language& say, const std::string& count,
                               const std::string& block, const std::string& offset) {
  return say.say(
      "{count} bytes of block {n} that the layout leaves zero are not, the first "
      "at byte {offset} of the block",
      "块 {n} 中有 {count} 个按格式应为 0 的字节不是 0，第一个在块内第 {offset} 字节",
      {{"count", count}, {"n", block}, {"offset", offset}});
}

std::string geometryMarkText(const Language& say, const std::string& slot, const std::string& value,
                             const std::string& expected) {
  return say.say("slot {slot} (geometry mark): holds {value} where the layout writes {expected}",
                 "槽 {slot}（几何标记）：存有 {value}，按格式应为 {expected}",
                 {{"slot", slot}, {"value", value}, {"expected", expected}});
}

std::string attributeFileSizeText(const Language& say, const std::string& size,
                                  const std::string& tendons, const std::string& expected) {
  return say.say("{size} bytes where {tendons} tendons give {expected}",
                 "文件长 {size} 字节，{tendons} 根钢束应为 {expected} 字节",
                 {{"size", size}, {"tendons", tendons}, {"expected", expected}});
}

// The expected size rests on two values the outputs themselves hold, the header count and the last
// tendon's point count, so an error in either shows up here as well.
std::string dataFileSizeText(const Language& say, const std::string& size,
                             const std::string& expected) {
  return say.say("{size} bytes where the header count and the last tendon's points give {expected}",
                 "文件长 {size} 字节，按首槽钢束数和最后一根钢束的点数应为 {expected} 字节",
                 {{"size", size}, {"expected", expected}});
}

// checkNames judges this by the second run of slots: when that run stops short of tendon n's slot,
// it returns false and makes no further name check for the tendon.
std::string endsBeforeNameSlotsText(const Language& say, const std::string& tendon) {
  return say.say("ends before the name slots of tendon {n}", "文件在钢束 {n} 的名称槽之前结束",
                 {{"n", tendon}});
}

// Given at most once a tendon, since checkNames stops at the first nonzero byte it finds between
// the name's end and the slot's end.
std::string bytesAfterNameText(const Language& say) {
  return say.say("the first name slot holds bytes after its name's end",
                 "第一个名称槽在名称之后还有非零字节");
}

// The slots are compared over their whole length, so two slots that decode to the same name still
// differ when the bytes after it do.
std::string nameSlotsDifferText(const Language& say) {
  return say.say("the second name slot differs from the first", "第二个名称槽与第一个不同");
}

// `source` is the source's name after a trip through encodeNameSlot and decodeNameSlot, so it
// shows what a slot can keep of the name. What the slot cannot hold is therefore no mismatch.
std::string nameAgainstSourceText(const Language& say, const std::string& source,
                                  const std::string& held) {
  return say.say("name: the source gives \"{source}\", TextRec.dat holds \"{held}\"",
                 "名称：源文件为“{source}”，TextRec.dat 存有“{held}”",
                 {{"source", source}, {"held", held}});
}

std::string scriptTooLongText(const Language& say, const std::string& size,
                              const std::string& most) {
  return say.say(
      "{size} bytes, more than any project's script lines hold: only the first "
      "{most} are read",
      "文件长 {size} 字节，超过任何项目的脚本所能有的长度：只读取前 {most} 字节",
      {{"size", size}, {"most", most}});
}

std::string scriptLineCountText(const Language& say, const std::string& lines,
                                const std::string& tendons) {
  return say.say("{lines} lines for {tendons} tendons", "有 {lines} 行，而钢束有 {tendons} 根",
                 {{"lines", lines}, {"tendons", tendons}});
}

// The unfinished last line is still kept and counted by splitScript: "a", CR LF, "b" gives two
// lines and this text, while an empty script gives no lines and no text.
std::string noLastLineEndText(const Language& say) {
  return say.say("the last line has no CR LF", "最后一行没有以 CR LF 结尾");
}

// checkScript passes the tendon's number as the line number, because line n of the script belongs
// to tendon n.
std::string notAScriptLineText(const Language& say, const std::string& line) {
  return say.say("line {n} is not name,0,nS", "第 {n} 行不是“名称,0,nS”的格式", {{"n", line}});
}

// Used only for a line that did parse into its fields. An nS of 2147483648 gets this text, being
// one above the 32-bit maximum, and so does 12a, where the number ends before the field does.
std::string strandCountNotWrittenText(const Language& say, const std::string& line,
                                      const std::string& strands) {
  return say.say("line {n}: nS \"{strands}\" is no 32-bit whole number as a conversion writes it",
                 "第 {n} 行：nS 为“{strands}”，不是转换程序会写的 32 位整数",
                 {{"n", line}, {"strands", strands}});
}

// The names cross over here: the parameter `line` is the line's number and fills {n}, while {line}
// is filled by `text`. checkScript passes the numbered name as `text`, not the whole line. 12-N1
// passes its test and yields N1; N1, -N1 and 12 do not.
std::string noSequenceNumberText(const Language& say, const std::string& line,
                                 const std::string& text) {
  return say.say("line {n} does not start with a sequence number and '-': \"{line}\"",
                 "第 {n} 行不以序号和“-”开头：“{line}”", {{"n", line}, {"line", text}});
}

// `script` is shown with its sequence number and `slot` without, so 12-N1 beside N2 differs in N1
// against N2 and not in the leading 12-. checkScript files this under the name file when the
// script line is exactly what the source converts to, otherwise under the script.
std::string scriptNameAgainstSlotText(const Language& say, const std::string& script,
                                      const std::string& slot) {
  return say.say("script line names \"{script}\", the name slot holds \"{slot}\"",
                 "脚本行名称为“{script}”，名称槽存有“{slot}”",
                 {{"script", script}, {"slot", slot}});
}

// Both lines are shown without their CR LF. checkScript tests this apart from its other checks, so
// a line already reported as damaged can get this text too.
std::string scriptAgainstSourceText(const Language& say, const std::string& expected,
                                    const std::string& held) {
  return say.say("a conversion of the source writes \"{expected}\", the script holds \"{held}\"",
                 "按源文件转换应写入“{expected}”，脚本中为“{held}”",
                 {{"expected", expected}, {"held", held}});
}
