/*
 * Turns the reader's findings into messages for people, in English or Chinese as the Language
 * chooses. lostLineText sends each kind of loss to the helper for its group, and that helper picks
 * the sentence and fills its named places. Keys and tokens are held as the source's bytes and are
 * converted to UTF-8 on the way into a message, while values are read again from the token with
 * the reader's own functions, so that a message shows what the reader made of it.
 */
#include "reader/source_line_texts.h"

#include <charconv>

#include "model/language.h"
#include "model/message_places.h"
#include "platform/gbk_text.h"
#include "reader/decimal_parse.h"
#include "reader/line_value.h"
#include "reader/source_keys.h"

namespace {

std::string quoted(const Language& say, const std::string& gbk) {
  // The quote marks follow the language of the message, and the GBK bytes between them become
  // UTF-8.
  return say.say("\"", "“") + gbkToUtf8(gbk) + say.say("\"", "”");
}

// Without a format or precision, to_chars writes the fewest digits that read back as the same
// double: 0.1 gives "0.1". It adds no ending zero byte, so the string is cut at written.ptr; 64
// bytes are more than the longest double needs.
std::string shortest(double value) {
  char text[64];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

// What the value token was read as, by the key's kind.
std::string readAs(const LostLine& lost) {
  // A key without a row in the table, such as a point's, gives nullptr and falls through to the
  // floating-point reading, as coordinates need.
  const SourceKey* key = findSourceKey(lost.key);
  if (key != nullptr &&
      (key->kind == SourceValueKind::kInteger || key->kind == SourceValueKind::kFlag)) {
    const std::int32_t value = tokenValueInt(lost.token);
    // The same rule as tokenValueFlag: only 1 sets a flag, so a token of 2 shows as "0".
    if (key->kind == SourceValueKind::kFlag) return value == 1 ? "1" : "0";
    return std::to_string(value);
  }
  return shortest(parseDecimalDouble(lost.token));
}

// A key as a message shows it, quoted or not; one kept cut says so, and
// how long it is whole.
std::string keyShown(const Language& say, const std::string& key, std::size_t bytes, bool quote) {
  const std::string open = quote ? say.say("\"", "“") : "";
  const std::string close = quote ? say.say("\"", "”") : "";
  // `bytes` is the key's whole length and `key` what was kept of it; when nothing was dropped, the
  // key is shown as it is.
  if (bytes <= key.size()) return open + gbkToUtf8(key) + close;
  // The kept bytes may stop between the two bytes of a GBK character, so the cut is moved to a
  // character's edge before the text is converted.
  const std::string start = key.substr(0, gbkCharacterCut(key, key.size()));
  // The ellipsis stands inside the closing quote, and the size given is that of the whole key, not
  // of the part shown.
  return say.say("{key} ({size} bytes)", "{key}（共 {size} 字节）",
                 {{"key", open + gbkToUtf8(start) + "…" + close}, {"size", std::to_string(bytes)}});
}

std::string plainKey(const Language& say, const LostLine& lost) {
  return keyShown(say, lost.key, lost.keyBytes, false);
}

std::string quotedKey(const Language& say, const LostLine& lost) {
  return keyShown(say, lost.key, lost.keyBytes, true);
}

// "the z of point 2 is set to 0": what a point line whose key is no plain
// VGeo[i].X, .Y or .Z did.
std::string pointSetText(const Language& say, const LostLine& lost) {
  const char* const axes[] = {"x", "y", "z"};
  // Anything outside 0 to 2 shows as z. This also keeps the array access in range for a line with
  // a negative pointAxis, since keyLossText builds this text before it knows whether it will be
  // used.
  const char* const axis = axes[lost.pointAxis < 0 || lost.pointAxis > 2 ? 2 : lost.pointAxis];
  return say.say(
      "the {axis} of point {point} is set to {value}", "点 {point} 的 {axis} 被设为 {value}",
      {{"axis", axis}, {"point", std::to_string(lost.pointIndex)}, {"value", lost.readAs}});
}

// A key that sets nothing, or sets another coordinate than it seems to.
std::string keyLossText(const LostLine& lost, const Language& say) {
  // back() must not be called on an empty string; the 'Z' put in its place leaves smallAxis false.
  const char axis = lost.key.empty() ? 'Z' : lost.key.back();
  // A small z is left out on purpose: any mark but X and Y sets z, so that key already sets the
  // coordinate it seems to, and a hint about capitals would explain nothing.
  const bool smallAxis = axis == 'x' || axis == 'y';
  // One set of places serves all the sentences below, each using those it names. {upper} is filled
  // only for a small x or y: 'x' - 'a' + 'A' gives "X".
  const MessagePlaces places = {
      {"key", plainKey(say, lost)},
      {"quotedKey", quotedKey(say, lost)},
      {"meant", lost.meant},
      {"set", pointSetText(say, lost)},
      {"upper", smallAxis ? std::string(1, static_cast<char>(axis - 'a' + 'A')) : ""}};
  switch (lost.why) {
    case LineLoss::kKeyCase:
      return say.say("the key {quotedKey} sets nothing (keys are case-sensitive: {meant}?)",
                     "键{quotedKey}不对应任何字段（键区分大小写：应为 {meant}？）", places);
    case LineLoss::kKeyGlued:
      // A glued key can still pass as a point's key. "VGeo[2].X=5" has the index text "2]." and
      // ends in '5', which is neither X nor Y, so it sets the z of point 2; the message then tells
      // what was set. A negative axis means that nothing was.
      if (lost.pointAxis >= 0) {
        return say.say("{key}: {set} (write blanks around '=')", "{key}：{set}（“=”两边要有空格）",
                       places);
      }
      return say.say("the key {quotedKey} sets nothing (write blanks around '=')",
                     "键{quotedKey}不对应任何字段（“=”两边要有空格）", places);
    case LineLoss::kUnknownGeometry:
      // A small x or y is no axis mark of its own and sets z, so the message says what was set and
      // offers the capital.
      if (smallAxis) {
        return say.say("{key}: {set} (axis marks are capitals: {upper}?)",
                       "{key}：{set}（坐标轴标记要大写：应为 {upper}？）", places);
      }
      return say.say("{key}: {set} (a point's key is VGeo[i].X, .Y or .Z)",
                     "{key}：{set}（点的键应为 VGeo[i].X、.Y 或 .Z）", places);
    default:
      return std::string();  // not a key's loss
  }
}

// A value read otherwise than it is written.
std::string valueLossText(const LostLine& lost, const Language& say) {
  const std::string key = plainKey(say, lost);
  const std::string token = quoted(say, lost.token);
  switch (lost.why) {
    case LineLoss::kNoValue:
      // Name is text, so a missing value leaves it empty, where the other keys read as 0.
      if (lost.key == "Name")
        return say.say("Name has no value: the name is empty", "Name 没有值：名称为空");
      return say.say("{key} has no value: read as 0", "{key} 没有值：读作 0", {{"key", key}});
    case LineLoss::kNotANumber:
      return say.say("{key}: {token} is not a number: read as 0", "{key}：{token} 不是数字：读作 0",
                     {{"key", key}, {"token", token}});
    case LineLoss::kReadInPart:
      // {value} comes from readAs, so it depends on the key's kind: "1.5" shows as 1 for nS, an
      // integer, but as 1.5 for a double.
      return say.say("{key}: {token} is read only in part, as {value}",
                     "{key}：{token} 只读入一部分：{value}",
                     {{"key", key}, {"token", token}, {"value", readAs(lost)}});
    case LineLoss::kBeyond32Bits:
      // The integer reading saturates, so 3000000000 is shown as read as 2147483647.
      return say.say("{key}: {token} is beyond 32 bits: read as {value}",
                     "{key}：{token} 超出 32 位整数：读作 {value}",
                     {{"key", key}, {"token", token}, {"value", readAs(lost)}});
    case LineLoss::kFlagNotBinary:
      // Shows the integer that was parsed instead of the token or readAs, which would give "0"
      // here and hide the number that was refused.
      return say.say("{key}: a flag is 0 or 1; {value} is read as 0",
                     "{key}：标志只能是 0 或 1；{value} 读作 0",
                     {{"key", key}, {"value", std::to_string(tokenValueInt(lost.token))}});
    default:
      return std::string();  // not a value's loss
  }
}

// A point line whose point has no place.
std::string pointLossText(const LostLine& lost, const Language& say) {
  // {last} is the tendon's point count, used only by the sentence for a point beyond the last X
  // line.
  const MessagePlaces places = {{"key", plainKey(say, lost)},
                                {"point", std::to_string(lost.pointIndex)},
                                {"last", std::to_string(lost.pointCount)}};
  switch (lost.why) {
    case LineLoss::kPointIndexNotNumber:
      return say.say("{key}: the point index is not a number: the line sets nothing",
                     "{key}：点号不是数字：本行不起作用", places);
    case LineLoss::kPointOutOfRange:
      // The limits 1 and 980 are written out in both languages, so a change of the reader's range
      // has to be made in both texts too.
      return say.say("{key}: point {point} is outside 1 to 980: the line sets nothing",
                     "{key}：点 {point} 超出 1 至 980：本行不起作用", places);
    case LineLoss::kBeyondLastX:
      return say.say(
          "{key}: point {point} lies beyond the tendon's last X line (point {last}): not written",
          "{key}：点 {point} 在该钢束最后一个 X 行（点 {last}）之后：不写入", places);
    default:
      return std::string();  // not a point's loss
  }
}

// A line that looks meant for a tendon but names none.
std::string passedOverText(const LostLine& lost, const Language& say) {
  switch (lost.why) {
    case LineLoss::kTendonZero:
      return say.say("tendon number 0 has no place: the line sets nothing",
                     "没有 0 号钢束（钢束从 1 开始编号）：本行不起作用");
    case LineLoss::kPrefixCase:
      return say.say("passed over: a tendon line's first token begins with TDN in capitals",
                     "已跳过：钢束行的第一个词必须以大写的 TDN 开头");
    case LineLoss::kNoPrefix:
      // The one sentence of this group that needs the key, which here is the text in which no
      // prefix was found.
      return say.say("passed over: no tendon prefix TDN[n]. with 1 to 3 digits in {quotedKey}",
                     "已跳过：{quotedKey}中没有钢束前缀 TDN[n].（n 为 1 至 3 位数字）",
                     {{"quotedKey", quotedKey(say, lost)}});
    default:
      return std::string();  // not a line passed over
  }
}

// A name stored otherwise than it is written.
std::string nameLossText(const LostLine& lost, const Language& say) {
  switch (lost.why) {
    case LineLoss::kNameForm:
      // Both the token and the stored name are GBK here, so quoted() converts the two alike.
      return say.say("Name: {token} is not written as \"name\";, so the name stored is {name}",
                     "Name：{token} 不是按 \"名称\"; 的形式写的，存入的名称为{name}",
                     {{"token", quoted(say, lost.token)}, {"name", quoted(say, lost.readAs)}});
    case LineLoss::kNameNotGbk:
      // Here the two texts differ in encoding: the token is still the source's UTF-8, while readAs
      // is the name already converted to GBK. Each needs its own function; passing the token
      // through gbkToUtf8 would garble it.
      return say.say(
          "the name \"{name}\" holds a character the name table (GBK) cannot hold: stored as "
          "\"{stored}\"",
          "名称“{name}”中有名称表（GBK）无法容纳的字符：存为“{stored}”",
          {{"name", validUtf8(lost.token)}, {"stored", gbkToUtf8(lost.readAs)}});
    default:
      return std::string();  // not a name's loss
  }
}

// Bytes in the file that cut a line or a stretch of lines short.
std::string damageText(const LostLine& lost, const Language& say) {
  switch (lost.why) {
    case LineLoss::kCarriageReturn:
      return say.say(
          "a carriage return inside the line: what follows it is not read (do the file's lines end "
          "in carriage returns alone?)",
          "行内有回车符：其后的内容没有读入（文件的行是否只以回车结束？）");
    case LineLoss::kZeroByte:
      return say.say(
          "a zero byte inside the line: the tendon lines after it in the line are not read (is the "
          "file damaged?)",
          "行内有零字节：其后同一行中的钢束行没有读入（文件是否已损坏？）");
    case LineLoss::kZeroRun:
      // A run of zero bytes may span many lines, so it is placed by its byte offset in the file
      // and its length.
      return say.say(
          "{length} zero bytes from byte offset {offset}: what was saved there is lost (an "
          "interrupted save?)",
          "从字节偏移 {offset} 起有 {length} 个零字节：此处保存的内容已丢失（保存被中断？）",
          {{"offset", std::to_string(lost.zeroRunOffset)},
           {"length", std::to_string(lost.zeroRunLength)}});
    default:
      return std::string();  // not damage
  }
}

}  // namespace

std::string lostLineText(const LostLine& lost, const Language& say) {
  // The switch has no default, so a compiler that checks enum switches can point out a LineLoss
  // left out. A new one needs a case here and a sentence in its group's helper, whose default
  // would otherwise return an empty text.
  switch (lost.why) {
    case LineLoss::kNone:
      // No loss has no sentence: control leaves the switch and returns the empty string.
      break;
    case LineLoss::kKeyCase:
    case LineLoss::kKeyGlued:
    case LineLoss::kUnknownGeometry:
      return keyLossText(lost, say);
    case LineLoss::kNoValue:
    case LineLoss::kNotANumber:
    case LineLoss::kReadInPart:
    case LineLoss::kBeyond32Bits:
    case LineLoss::kFlagNotBinary:
      return valueLossText(lost, say);
    case LineLoss::kPointIndexNotNumber:
    case LineLoss::kPointOutOfRange:
    case LineLoss::kBeyondLastX:
      return pointLossText(lost, say);
    case LineLoss::kTendonZero:
    case LineLoss::kPrefixCase:
    case LineLoss::kNoPrefix:
      return passedOverText(lost, say);
    case LineLoss::kNameForm:
    case LineLoss::kNameNotGbk:
      return nameLossText(lost, say);
    case LineLoss::kCarriageReturn:
    case LineLoss::kZeroByte:
    case LineLoss::kZeroRun:
      return damageText(lost, say);
  }
  return std::string();
}

std::string notCarriedText(const NotCarriedKey& key, const Language& say) {
  const MessagePlaces places = {{"key", keyShown(say, key.key, key.keyBytes, true)},
                                {"count", std::to_string(key.lines)}};
  // Tells apart a key whose value was read into the record but reaches no output from one the
  // outputs have no field for. Both sentences give the number of lines, since one message stands
  // for them all.
  if (key.kept) {
    return say.say(
        "not carried over: {key} is read, but no output has a field for it ({count} lines, the "
        "first here)",
        "未转换：{key} 已读入，但输出文件中没有它的位置（共 {count} 行，第一行在此）", places);
  }
  return say.say(
      "not carried over: the outputs have no field for {key} ({count} lines, the first here)",
      "未转换：输出文件中没有{key}的位置（共 {count} 行，第一行在此）", places);
}

std::string noTendonText(NoTendonReason reason, const Language& say,
                         const std::string& sourceName) {
  // The source's name goes in without conversion, unlike keys and tokens, so the caller must pass
  // it in the encoding the messages use.
  const MessagePlaces places = {{"source", sourceName}};
  switch (reason) {
    case NoTendonReason::kEmpty:
      return say.say("the source {source} is empty", "源文件 {source} 是空的", places);
    case NoTendonReason::kUtf16:
      return say.say("the source {source} looks like UTF-16 text; save it as GBK (ANSI) text",
                     "源文件 {source} 像是 UTF-16 文本；请另存为 GBK（ANSI）编码的文本", places);
    case NoTendonReason::kNotText:
      return say.say("the source {source} does not look like text",
                     "源文件 {source} 看起来不是文本文件", places);
    case NoTendonReason::kReturnsOnly:
      return say.say(
          "the lines of the source {source} end in carriage returns alone, and the converter reads "
          "lines that end in line feeds",
          "源文件 {source} 的行只以回车符结束，而转换程序按换行符分行", places);
    case NoTendonReason::kOnlyTendonZero:
      return say.say(
          "the TDN lines of the source {source} all name tendon 0, and tendons are numbered from 1",
          "源文件 {source} 的 TDN 行都属于钢束 0，而钢束从 1 开始编号", places);
    // Leaves the switch for the last sentence, which also serves any value without a case.
    case NoTendonReason::kNoTendonLine:
      break;
  }
  return say.say("the source {source} has no TDN lines", "源文件 {source} 中没有 TDN 行", places);
}
