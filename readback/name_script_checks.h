#ifndef TENDON_READBACK_NAME_SCRIPT_CHECKS_H_
#define TENDON_READBACK_NAME_SCRIPT_CHECKS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "model/tendon_table.h"
#include "readback/checked_files.h"

// The checks of a tendon's name slots in TextRec.dat and of its script line.
namespace inspection_detail {

// Both name slots of every tendon, read as the two runs they are.
struct NameSlots {
  FilePiece first;
  FilePiece second;
};

NameSlots readNameSlots(PlatformFile& names, int tendons);

// Both name slots of tendon n; returns false when the file ends before them.
bool checkNames(Inspection& in, const NameSlots& slots, InspectedTendon& t,
                const TendonRecord* source, bool& slotsAgree);

// The script's lines without their CR LF, as far as any project's tendons
// reach and one beyond, so that what is kept alone shows a script too long
// for every project; the lines past them are only counted. A script of
// millions of empty lines is then a count, not millions of strings.
struct ScriptLines {
  std::vector<std::string> kept;
  std::size_t count = 0;
};

ScriptLines splitScript(const std::string& script, Inspection& in);

// The script line of tendon n against its name slot and the source.
void checkScript(Inspection& in, const std::string& line, bool named, bool slotsAgree,
                 InspectedTendon& t, const TendonRecord* source);

}  // namespace inspection_detail

#endif  // TENDON_READBACK_NAME_SCRIPT_CHECKS_H_
