#ifndef TENDON_READER_LINE_NOTES_H_
#define TENDON_READER_LINE_NOTES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/tendon_table.h"
#include "reader/held_key.h"
#include "reader/line_report.h"
#include "reader/source_lines.h"

// What a reader notes of the lines it reads, for its line report.
struct SourceLineNotes {
  // How each line was read: carried, not carried or lost.
  SourceLineReport report;
  LinesBeyondX beyondX;
  // Name lines that hold a character GBK cannot hold, should the source be
  // UTF-8: the first few, and all of them counted.
  std::vector<LostLine> namesIfUtf8;
  std::int64_t namesIfUtf8Count = 0;
  // Set when the source is read again once its table is finished: the
  // final point counts then decide each Y and Z line as it comes.
  const TendonTable* finishedTable = nullptr;
};

// The first bytes of a key or a value token, as a report keeps them.
std::string keptBytes(std::string_view text);

// Keeps the start of `key` in `lost`, and its whole length.
void keepKey(LostLine& lost, std::string_view key, std::size_t keyBytes);
inline void keepKey(LostLine& lost, const HeldKey& key) { keepKey(lost, key.text, key.bytes()); }

// Counts a lost line, the report's last, and returns its entry to fill, or
// nullptr when enough are kept already.
LostLine* noteLost(SourceLineReport& report, LineLoss why, int tendon, const HeldLine& line);

// Counts a line of a key no output holds (`kept`: one the record keeps).
void noteNotCarried(SourceLineReport& report, int tendon, const HeldKey& key, bool kept);

// A line of tendon 0, which has no place.
void noteTendonZero(SourceLineReport& report, const HeldLine& line, const HeldKey& key);

// A line that is no tendon line, whose first token is `token`: lost when it
// plainly means one (`meant`), or when a carriage return inside it hides a
// tendon line after it (a file whose lines end in carriage returns alone),
// or a zero byte does.
void notePassedOver(SourceLineReport& report, const HeldLine& held, std::string_view token,
                    LineLoss meant);

// A Y or Z line of point `index` beyond the last X that tendon `tendon`'s
// lines gave so far; the reader's `table` begins at entry `firstEntry`.
void noteLineBeyondX(SourceLineNotes& notes, const TendonTable& table, std::size_t firstEntry,
                     int tendon, int index, const HeldKey& key, std::string_view token,
                     const HeldLine& line);

// A Name line whose `name` a UTF-8 source could not give whole, should the
// source be UTF-8: kept aside until the whole source tells.
void noteNameIfUtf8(SourceLineNotes& notes, int tendon, const HeldLine& line, std::string_view key,
                    const std::string& name);

#endif  // TENDON_READER_LINE_NOTES_H_
