#ifndef TENDON_READBACK_FINDINGS_H_
#define TENDON_READBACK_FINDINGS_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "model/language.h"
#include "model/message_places.h"

// What the inspector found, in four kinds:
// - damaged: the four files disagree with each other or with the layout;
// - mismatch: the files do not hold what a conversion of the source writes;
// - lost: a source line whose value does not reach the outputs;
// - notice: what the engineer should know although nothing is lost.
// A kind added goes before kLastKind's, or moves it: the counts follow it.
enum class FindingKind { kDamaged, kMismatch, kLost, kNotice, kLastKind = kNotice };
inline constexpr int kFindingKinds = static_cast<int>(FindingKind::kLastKind) + 1;

// "damaged", "mismatch", "lost", "notice": the names in JSON.
const char* findingKindName(FindingKind kind);

struct Finding {
  FindingKind kind = FindingKind::kNotice;
  std::string file;       // the file it is blamed on (UTF-8), or ""
  std::int64_t line = 0;  // source line (from 1), or 0
  int tendon = 0;         // tendon number, or 0
  std::string text;       // what it is, in the report's language (UTF-8)
  std::string lineText;   // the source line as written (UTF-8, cut), or ""
};

// Findings of each kind, of which at most kKeptPerKind are kept, so that
// outputs from another source (millions of differing values) cost no more
// memory than a screenful; the counts stay exact.
class Findings {
 public:
  static constexpr std::size_t kKeptPerKind = 1000;

  void add(Finding finding);
  // Counts `more` findings of `kind` that are not kept.
  void countOnly(FindingKind kind, std::uint64_t more) { counts_[static_cast<int>(kind)] += more; }
  // Adds every finding of `other`, kept or only counted.
  void addAll(const Findings& other);
  const std::vector<Finding>& kept() const { return kept_; }
  std::uint64_t count(FindingKind kind) const { return counts_[static_cast<int>(kind)]; }
  std::uint64_t total() const;
  // Puts the kept findings in the order of their source lines (those without
  // a line last), keeping the order of equals.
  void sortByLine();

 private:
  std::vector<Finding> kept_;
  std::array<std::uint64_t, kFindingKinds> counts_{};
};

// A text from a file (GBK), shown in a finding: at most a screen's width of
// it, with its length said when it is longer, so that a damaged field of
// megabytes is not a line of megabytes on the console.
std::string shownText(const std::string& gbk, const Language& say);
// The same of a text of `wholeBytes` bytes of which `gbk` holds the first
// (at least the bytes shown and one more).
std::string shownText(const std::string& gbk, std::size_t wholeBytes, const Language& say);

// The most of a damaged field a table cell shows.
inline constexpr std::size_t kWidestCellBytes = 24;

// `utf8` cut to at most `mostBytes` bytes at a character's start, with "…"
// after it when it was cut: a cell of a table, which is as wide as its
// widest cell.
std::string cutText(const std::string& utf8, std::size_t mostBytes);

// A double as the reports show it: the shortest text that reads back as the
// same double.
std::string shortestText(double value);

// A double as a table shows it to a reader: rounded to 10 significant
// digits, more than any input of a project carries, so that the last bit of
// a computed value (2423.9098000000004) does not show as noise.
std::string readableText(double value);

#endif  // TENDON_READBACK_FINDINGS_H_
