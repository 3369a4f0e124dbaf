#ifndef TENDON_FORMAT_SCRIPT_FORMAT_H_
#define TENDON_FORMAT_SCRIPT_FORMAT_H_

#include <string>
#include <string_view>

#include "model/tendon_table.h"

// A script line: numbered name (its bytes as they stand, unquoted), ",0,",
// nS in decimal, CR LF.
inline constexpr std::string_view kScriptLineEnd = "\r\n";
inline constexpr std::string_view kScriptFieldSeparator = ",0,";

std::string scriptLine(const TendonRecord& record);

// A script line without its CR LF, taken apart. The name may hold commas, so
// the separator is looked for from the end.
struct ScriptLineFields {
  std::string_view numberedName;
  std::string_view strands;  // the nS field as written
};

// Returns false, with the whole line as the name and no strands, when `line`
// holds no ",0,".
bool parseScriptLine(std::string_view line, ScriptLineFields& fields);

#endif  // TENDON_FORMAT_SCRIPT_FORMAT_H_
