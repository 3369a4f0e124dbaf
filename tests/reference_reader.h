#ifndef TENDON_TESTS_REFERENCE_READER_H_
#define TENDON_TESTS_REFERENCE_READER_H_

#include <string>

#include "model/tendon_table.h"
#include "reader/line_report.h"

// The source format read the plain way, as its definition states it, with
// the mended rules: lines are read whole however long (a zero byte ends a
// line's text), the table is as long as the highest tendon number named,
// tendons 1..999 and points 1..980 have places, and a tendon's point count
// is its highest point index with an X line. Slow and obvious on purpose:
// std::getline, a string stream per value, the prefix's regular expression
// and strtod in the C locale. The judge of the fast reader, never part of
// the product.
TendonTable referenceReadTendons(const std::string& source);

// How each line of `source` is told, by the format's rules stated plainly
// (docs/source-format.md, "How each line is told"): counted, each lost line
// with its number, tendon and reason (for a Y or Z line beyond its tendon's
// last X also the point and the count), and each key no output holds once,
// with its count of lines, first line and tendon; cut to the report's
// bounds. The texts of the lost lines are left out: only what the rules
// decide is judged.
SourceLineReport referenceLineReport(const std::string& source);
// The same with the reference's table of `source` (referenceReadTendons),
// when the caller has it already.
SourceLineReport referenceLineReport(const std::string& source, const TendonTable& table);

// The first difference between a reader's report of a source's lines and
// the reference's, in what the rules decide (reasons by the rows of the
// format's table, which name some reasons two ways); "" when they agree.
std::string lineVerdictDifference(const SourceLineReport& reader,
                                  const SourceLineReport& reference);

// The decimal number at the start of `text` as strtod rounds it, read only
// in the source format's decimal form (no inf, nan or hex); 0.0 when there
// is none.
double referenceDecimal(const std::string& text);

// A decimal integer at the start of `text`, saturated to 32 bits; `fits` is
// cleared when it did not fit or there was none.
int referenceInteger(const std::string& text, bool& fits);

// The first difference between two records, field by field, doubles bit
// for bit and points as the writer sees them; "" when they are the same.
std::string recordDifference(const TendonRecord& a, const TendonRecord& b);

// The first difference between two tables; "" when they are the same.
std::string tableDifference(const TendonTable& a, const TendonTable& b);

// The first difference between two readings of the same source's lines:
// counts, and each kept lost line and key not carried; "" when the same.
std::string lineReportDifference(const SourceLineReport& a, const SourceLineReport& b);

#endif  // TENDON_TESTS_REFERENCE_READER_H_
