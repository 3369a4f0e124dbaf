#include "reader/line_notes.h"

#include <algorithm>
#include <utility>

#include "reader/source_encoding.h"

std::string keptBytes(std::string_view text) {
  return std::string(text.substr(0, SourceLineReport::kKeptKeyBytes));
}

void keepKey(LostLine& lost, std::string_view key, std::size_t keyBytes) {
  lost.key = keptBytes(key);
  lost.keyBytes = keyBytes;
}

LostLine* noteLost(SourceLineReport& report, LineLoss why, int tendon, const HeldLine& line) {
  ++report.lostCount;
  if (report.lost.size() >= SourceLineReport::kKeptLostLines) return nullptr;
  report.lost.emplace_back();
  LostLine& lost = report.lost.back();
  lost.line = report.lines;
  lost.tendon = tendon;
  lost.why = why;
  lost.text = shownLine(line);
  return &lost;
}

void noteNotCarried(SourceLineReport& report, int tendon, const HeldKey& key, bool kept) {
  const std::string_view start = key.text.substr(0, SourceLineReport::kKeptKeyBytes);
  const std::size_t bytes = key.bytes();
  // Only a key longer than its kept start needs its hash to be told apart.
  const std::uint64_t hash = bytes > start.size() ? wholeKeyHash(key) : 0;
  for (NotCarriedKey& known : report.notCarried) {
    if (known.keyBytes == bytes && known.keyHash == hash && known.key == start) {
      ++known.lines;
      return;
    }
  }
  if (report.notCarried.size() >= SourceLineReport::kKeptNotCarriedKeys) {
    ++report.otherNotCarriedLines;
    return;
  }
  report.notCarried.push_back({std::string(start), bytes, hash, 1, report.lines, tendon, kept});
}

void noteTendonZero(SourceLineReport& report, const HeldLine& line, const HeldKey& key) {
  if (LostLine* lost = noteLost(report, LineLoss::kTendonZero, 0, line)) keepKey(*lost, key);
}

void notePassedOver(SourceLineReport& report, const HeldLine& held, std::string_view token,
                    LineLoss meant) {
  if (meant == LineLoss::kNone) meant = unreadTextLoss(held, false);
  if (meant == LineLoss::kNone) return;
  if (LostLine* lost = noteLost(report, meant, 0, held)) {
    keepKey(*lost, token, firstTokenLength(held, token));
  }
}

namespace {

// Drops the kept lines beyond X that their tendon's X lines have reached
// since: this reader's point counts only grow, and the final ones are at
// least as large. Done only when the kept ones fill up, and no more often
// than once in as many lines as are kept, so that it costs little.
void tidyLinesBeyondX(LinesBeyondX& beyond, const TendonTable& table, std::size_t first) {
  if (beyond.linesSinceTidy < static_cast<std::int64_t>(SourceLineReport::kKeptLostLines)) return;
  beyond.linesSinceTidy = 0;
  std::vector<LineBeyondX>& kept = beyond.kept;
  kept.erase(std::remove_if(kept.begin(), kept.end(),
                            [&](const LineBeyondX& line) {
                              const std::size_t entry = static_cast<std::size_t>(line.tendon - 1);
                              return entry >= first && entry - first < table.size() &&
                                     table[entry - first].pointCount >= line.index;
                            }),
             kept.end());
}

}  // namespace

void noteLineBeyondX(SourceLineNotes& notes, const TendonTable& table, std::size_t firstEntry,
                     int tendon, int index, const HeldKey& key, std::string_view token,
                     const HeldLine& line) {
  LinesBeyondX& beyond = notes.beyondX;
  ++beyond.linesSinceTidy;
  if (beyond.counts.size() <= static_cast<std::size_t>(tendon)) beyond.counts.resize(tendon + 1);
  std::vector<std::uint32_t>& counts = beyond.counts[static_cast<std::size_t>(tendon)];
  if (counts.size() < static_cast<std::size_t>(index))
    counts.resize(static_cast<std::size_t>(index), 0);
  std::uint32_t& count = counts[static_cast<std::size_t>(index - 1)];
  if (count < UINT32_MAX) ++count;
  if (const TendonTable* finished = notes.finishedTable) {
    // Decided now: a line the tendon's X lines reach is no loss.
    const std::size_t entry = static_cast<std::size_t>(tendon - 1);
    if (entry < finished->size() && index <= (*finished)[entry].pointCount) return;
  } else if (beyond.kept.size() >= SourceLineReport::kKeptLostLines) {
    tidyLinesBeyondX(beyond, table, firstEntry);
  }
  if (beyond.kept.size() >= SourceLineReport::kKeptLostLines) {
    if (notes.finishedTable == nullptr) beyond.overflowed = true;
    return;
  }
  beyond.kept.push_back({notes.report.lines, tendon, index, keptBytes(key.text), key.bytes(),
                         keptBytes(token), shownLine(line)});
}

void noteNameIfUtf8(SourceLineNotes& notes, int tendon, const HeldLine& line, std::string_view key,
                    const std::string& name) {
  if (fitsGbk(name)) return;
  ++notes.namesIfUtf8Count;
  if (notes.namesIfUtf8.size() >= SourceLineReport::kKeptLostLines) return;
  LostLine lost;
  lost.line = notes.report.lines;
  lost.tendon = tendon;
  lost.why = LineLoss::kNameNotGbk;
  lost.key = keptBytes(key);
  // The name as written, and as the name table will hold it.
  lost.token = keptBytes(name);
  utf8ToGbk(lost.token, lost.readAs);
  lost.text = shownLine(line);
  notes.namesIfUtf8.push_back(std::move(lost));
}
