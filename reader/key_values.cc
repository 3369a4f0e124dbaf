#include "reader/key_values.h"

#include <string>

#include "platform/ascii_text.h"
#include "reader/decimal_parse.h"
#include "reader/line_value.h"
#include "reader/source_keys.h"
#include "reader/source_lines.h"

namespace {

void readNameLine(TendonRecord& record, std::int64_t sequenceNumber, std::string_view token) {
  const std::string_view name = cutNameValue(token);
  record.Name.assign(name.data(), name.size());
  record.numberedName = std::to_string(sequenceNumber);
  record.numberedName += '-';
  record.numberedName.append(name.data(), name.size());
}

// The length of [sign] digits at the start of `token`.
std::size_t integerLength(std::string_view token) {
  std::size_t at = 0;
  if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
  const std::size_t digits = at;
  while (at < token.size() && isDecimalDigit(token[at])) ++at;
  return at == digits ? 0 : at;
}

LineLoss readIntegerValue(std::string_view token, std::int32_t& value) {
  const bool fits = parseDecimalInt(token, value);
  const LineLoss end = numberEnd(token, integerLength(token));
  if (end == LineLoss::kNone && !fits) return LineLoss::kBeyond32Bits;
  return end;
}

bool startsIgnoringCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (upperByte(text[i]) != upperByte(start[i])) return false;
  }
  return true;
}

}  // namespace

// Whether the value token `token` ends where its number of `length` bytes
// does; one ';' after it closes a statement in some writers of the format.
LineLoss numberEnd(std::string_view token, std::size_t length) {
  if (token.empty()) return LineLoss::kNoValue;
  if (length == 0) return LineLoss::kNotANumber;
  if (length == token.size() || (length + 1 == token.size() && token.back() == ';')) {
    return LineLoss::kNone;
  }
  return LineLoss::kReadInPart;
}

// Reads the value of a key of the table into `record`.
LineLoss readKeyValue(const SourceKey& key, TendonRecord& record, std::int64_t sequenceNumber,
                      std::string_view token) {
  switch (key.kind) {
    case SourceValueKind::kName:
      readNameLine(record, sequenceNumber, token);
      if (token.empty()) return LineLoss::kNoValue;
      return isQuotedName(token) ? LineLoss::kNone : LineLoss::kNameForm;
    case SourceValueKind::kText: {
      const std::string_view held = token.substr(0, kHeldTextBytes);
      (record.*key.textMember).assign(held.data(), held.size());
      return LineLoss::kNone;
    }
    case SourceValueKind::kInteger:
      return readIntegerValue(token, record.*key.integerMember);
    case SourceValueKind::kFlag: {
      std::int32_t value = 0;
      LineLoss loss = readIntegerValue(token, value);
      record.*key.flagMember = loss != LineLoss::kBeyond32Bits && value == 1;
      if (loss == LineLoss::kNone && value != 0 && value != 1) loss = LineLoss::kFlagNotBinary;
      return loss;
    }
    case SourceValueKind::kDouble: {
      std::size_t length = 0;
      record.*key.doubleMember = parseDecimalDouble(token, length);
      return numberEnd(token, length);
    }
  }
  return LineLoss::kNone;
}

// A key that sets nothing, or sets something it probably did not mean:
// the converted key it is a near miss of, or null when it is none.
std::string_view nearMissOf(const HeldKey& held, LineLoss& loss) {
  // Of a key held cut, its first bytes decide as the whole would: it is
  // longer than any key it could be a near miss of.
  const std::string_view key = held.text;
  if (const SourceKey* row = findSourceKeyIgnoringCase(key)) {
    loss = LineLoss::kKeyCase;
    return row->carried ? row->text : std::string_view();
  }
  // "VGeo" alone is no point's key in any case.
  if (key.size() > kPointKeyStart.size() && startsIgnoringCase(key, kPointKeyStart)) {
    loss = LineLoss::kKeyCase;
    return kPointKeyStart;
  }
  const std::size_t equals = key.find('=');
  if (equals != std::string_view::npos || held.holdsEquals()) {
    const std::string_view before = key.substr(0, equals);
    loss = LineLoss::kKeyGlued;
    if (before.size() > kPointKeyStart.size() && startsIgnoringCase(before, kPointKeyStart)) {
      return kPointKeyStart;
    }
    const SourceKey* row = findSourceKeyIgnoringCase(before);
    if (row != nullptr && row->carried) return row->text;
  }
  loss = LineLoss::kNone;
  return {};
}
