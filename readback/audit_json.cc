/*
 * Builds the audit as one JSON object in a string and writes it to the stream at the end. The
 * appenders nest: the document calls the list writer, which calls one appender per tendon or
 * finding, which in turn calls those for strings, numbers and figures. Commas and keys are written
 * by hand between the calls, so an appender must add exactly one complete value, with no separator
 * before or after it.
 */
#include "readback/audit_json.h"

#include <cmath>
#include <string>

#include "platform/gbk_text.h"
#include "readback/tendon_figures.h"
#include "readback/text_escapes.h"

namespace {

// Empty text means "not given" here and becomes null, so a reader of the JSON need not treat "" as
// a special case.
void appendJsonStringOrNull(std::string& out, const std::string& utf8) {
  if (utf8.empty()) {
    out += "null";
  } else {
    appendJsonString(out, utf8);
  }
}

// A double in JSON: the shortest text that reads back as it; JSON has no
// infinities or NaN, so those become strings.
void appendJsonNumber(std::string& out, double value) {
  const std::string text = shortestText(value);
  if (std::isfinite(value)) {
    out += text;
  } else {
    appendJsonString(out, text);
  }
}

}  // namespace

namespace {

// A figure as a JSON member, null where there is none (an elongation
// without an area).
std::string jsonFigure(const char* key, double value) {
  // Unlike appendJsonNumber, this turns a value that is not finite into null, not a string. The
  // key is not escaped, so it must be a plain literal without quotes or backslashes.
  return std::string("\"") + key + "\": " + (std::isfinite(value) ? shortestText(value) : "null");
}

// Figures that are not known become null as a whole. The loss and force members are left out
// entirely when the tendon is not tensioned, so a reader must test for their presence.
void appendJsonFigures(std::string& json, const TendonFigures& f) {
  if (!f.known) {
    json += "null";
    return;
  }
  json += "{" + jsonFigure("length", f.length) + ", " + jsonFigure("angle", f.angle) + ", " +
          jsonFigure("angleDegrees", degrees(f.angle));
  if (f.tensioned) {
    json += ", " + jsonFigure("lossMid", f.lossMid) + ", " + jsonFigure("forceMid", f.forceMid) +
            ", " + jsonFigure("lossFar", f.lossFar) + ", " + jsonFigure("forceFar", f.forceFar);
  }
  json += ", \"ends\": [";
  // A flag, not the position, decides the comma, because an end that is not jacked is skipped:
  // with only the right end jacked, the array must start with "right" and no comma. With neither
  // jacked it stays [].
  bool first = true;
  for (const auto& [name, end] :
       {std::pair<const char*, const JackingEnd*>{"left", &f.left}, {"right", &f.right}}) {
    if (!end->jacked) continue;
    json += std::string(first ? "" : ", ") + "{\"end\": \"" + name + "\", " +
            jsonFigure("reach", end->reach) + ", " + jsonFigure("angle", end->angle) + ", " +
            jsonFigure("loss", end->loss) + ", " + jsonFigure("forceLeft", end->forceLeft) + ", " +
            jsonFigure("elongation", end->elongation) + "}";
    first = false;
  }
  json += "]}";
}

void appendJsonTendon(std::string& json, const InspectedTendon& t) {
  json += "{\"number\": " + std::to_string(t.number) + ", \"name\": ";
  appendJsonString(json, gbkToUtf8(t.name));
  json += ", \"pointCount\": ";
  appendJsonNumber(json, t.pointCount);
  json += ", \"attributes\": [";
  for (std::size_t i = 0; i < kAttributeSlotCount; ++i) {
    if (i > 0) json += ", ";
    // Turns a byte offset into a slot number counted from 1: an offset of 3 * kSlotSize gives slot
    // 4.
    json +=
        "{\"slot\": " + std::to_string(kAttributeSlots[i].offset / kSlotSize + 1) + ", \"label\": ";
    appendJsonString(json, kAttributeSlots[i].label);
    json += ", \"value\": ";
    appendJsonNumber(json, t.attributes[i]);
    json += "}";
  }
  json += "]";
  json += ", \"figures\": ";
  appendJsonFigures(json, tendonFigures(t));
  json += ", \"scriptName\": ";
  appendJsonString(json, gbkToUtf8(t.scriptName));
  json += ", \"nS\": ";
  appendJsonString(json, t.scriptStrands);
  json += "}";
}

// Writes a member for each kind, zero counts included. The cast needs the FindingKind values to
// run from 0 to kFindingKinds - 1 without gaps. The numbers come from count(), not from the length
// of the list written from kept().
void appendJsonCounts(std::string& json, const Findings& findings) {
  json += "{";
  for (int k = 0; k < kFindingKinds; ++k) {
    const FindingKind kind = static_cast<FindingKind>(k);
    if (k > 0) json += ", ";
    json +=
        std::string("\"") + findingKindName(kind) + "\": " + std::to_string(findings.count(kind));
  }
  json += "}";
}

// A line or tendon of 0 means the finding belongs to none, and is written as null. The text is
// written as a string even when empty, while an empty file or lineText becomes null.
void appendJsonFinding(std::string& json, const Finding& f) {
  json += std::string("{\"kind\": \"") + findingKindName(f.kind) + "\", \"file\": ";
  appendJsonStringOrNull(json, f.file);
  json += ", \"line\": " + (f.line > 0 ? std::to_string(f.line) : std::string("null"));
  json += ", \"tendon\": " + (f.tendon > 0 ? std::to_string(f.tendon) : std::string("null"));
  json += ", \"text\": ";
  appendJsonString(json, f.text);
  json += ", \"lineText\": ";
  appendJsonStringOrNull(json, f.lineText);
  json += "}";
}

// `items` as a JSON array, one item a line.
template <typename Items, typename Append>
void appendJsonList(std::string& json, const Items& items, Append append) {
  json += "[";
  bool first = true;
  for (const auto& item : items) {
    // The line break comes before each item, together with the comma from the second item on, so
    // an empty list stays [] and no comma trails the last item.
    json += first ? "\n  " : ",\n  ";
    first = false;
    append(json, item);
  }
  json += "]";
}

}  // namespace

void writeAuditJson(const AuditResult& audit, const std::string& folder, std::ostream& out) {
  std::string json = "{\"folder\": ";
  appendJsonString(json, narrowTextToUtf8(folder));
  json += ", \"source\": ";
  appendJsonStringOrNull(json, audit.sourceName);
  json += ", \"status\": " + std::to_string(audit.status);
  json += std::string(", \"preview\": ") + (audit.preview ? "true" : "false");
  json += ", \"error\": ";
  appendJsonStringOrNull(json, audit.error);
  json += ", \"tendons\": ";
  appendJsonList(json, audit.project.tendons, appendJsonTendon);
  json += ", \"counts\": ";
  appendJsonCounts(json, audit.findings);
  json += ", \"findings\": ";
  appendJsonList(json, audit.findings.kept(), appendJsonFinding);
  json += "}\n";
  out << json;
}
