#ifndef TENDON_WRITER_SCRIPT_LINE_H_
#define TENDON_WRITER_SCRIPT_LINE_H_

#include <cstdint>
#include <string>

#include "model/tendon_table.h"
#include "platform/file_io.h"

// One line of the tendon script file: numbered name, ",0,", nS in decimal,
// CR LF. The name is written as its bytes stand, without quoting.
std::string scriptLine(const TendonRecord& record);

// Writes the line of `record` at `offset` of the script file and moves
// `offset` past it.
void writeScriptLine(PlatformFile& scriptFile, std::uint64_t& offset,
                     const TendonRecord& record);

#endif  // TENDON_WRITER_SCRIPT_LINE_H_
