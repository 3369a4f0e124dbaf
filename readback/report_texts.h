#ifndef TENDON_READBACK_REPORT_TEXTS_H_
#define TENDON_READBACK_REPORT_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/language.h"
#include "platform/file_io.h"
#include "readback/tendon_drawing.h"

// What the inspector's reports say, in each language (UTF-8): the page, the
// CSV's header, the drawings, and whether a report file was written.

// The page's fixed words: title, cover, headings and their explanations.
struct ReportPageLabels {
  std::string title, languageTag;
  // The CSS content of a printed page's foot: its number and the count.
  std::string pageNumberCss;
  std::string project, noProjectTitle, projectFolder, sourceFile, noSource, tendonCount, verdict,
      exitStatus, exitStatusMeaning, madeBy, madeAt, date;
  std::vector<std::string> signers;  // who prepares, checks, approves
  std::string findings, noFindings, tendonTable, allDrawings, eachTendon;
  std::string tendons, number, name, numberLeads;
  std::string coordinatesInCsv, point, sourceY;
  std::string drawings, drawingsExplained, hoverHint, overviewHint, allElevation, allPlan;
};
ReportPageLabels reportPageLabels(const Language& say);

// The page's <title> for the project in `folder` (UTF-8).
std::string reportPageTitle(const std::string& folder, const Language& say);

// A kind of findings' heading with its count.
std::string findingCountHeading(const std::string& kindHeading, std::uint64_t count,
                                const Language& say);
// The summary of the findings folded past a screenful, `more` of them.
std::string foldedFindingsText(std::uint64_t more, const Language& say);
// The line under the findings kept, for `more` only counted.
std::string uncountedFindingsText(std::uint64_t more, const Language& say);

// The headers of a tendon's attributes; `brief` without the formulas (a
// tendon's section, under the table that has them).
std::vector<std::string> attributeHeaders(bool brief, const Language& say);
// How the table's figures are worked out.
std::string figuresExplained(const Language& say);
// A tensioning mode's cell: its words (maybe "") beside its code.
std::string modeCellText(const std::string& words, const std::string& code, const Language& say);

// A tendon section's summary: number, name (UTF-8) and count of points.
std::string tendonSummaryText(int tendon, const std::string& name, std::size_t points,
                              const Language& say);
// The folded coordinates' summary.
std::string coordinatesSummaryText(std::size_t points, const Language& say);
// Why the single elevations carry no point's values: `points` are too many.
std::string tooManyPointsText(std::size_t points, const Language& say);

// The figures' headers, with units, in figureColumns' order.
std::vector<std::string> figureHeaders(const Language& say);
// The jacking ends a tensioning mode names, in words; "" for any mode but
// 1, 2 and 3.
std::string tensioningModeWords(double mode, const Language& say);

// The CSV's header cells up to its figures, in the order of its columns.
std::vector<std::string> csvHeaders(const Language& say);

// The note at the head of a view: which view and, when `toScale`, its
// exaggeration `factor`.
std::string viewNoteText(TendonView view, bool toScale, const std::string& factor,
                         const Language& say);
// A point's hover text: tendon, point (from 1) and its coordinates.
std::string pointTitleText(int tendon, std::size_t point, const std::string& x,
                           const std::string& y, const std::string& z, const Language& say);
// The SVG document's title line (`title` already escaped as markup) and the
// note below it.
std::string drawingTitleText(const std::string& title, std::size_t tendons, const Language& say);
std::string drawingNoteText(const Language& say);

// Why a report file (`report`: its name as shown, UTF-8) is refused or not
// written, and that it was written. Not written, `reason` may be "" where
// none is known.
std::string reportRefusedText(const std::string& report, const std::string& reason,
                              const Language& say);
std::string reportNotWrittenText(const std::string& report, const std::string& reason,
                                 const Language& say);
std::string reportOwnNameText(const std::string& report, const std::string& file,
                              const Language& say);
std::string reportIsProjectFileText(const std::string& report, const std::string& file,
                                    const Language& say);
std::string reportSameFileText(const std::string& report, const std::string& other,
                               const Language& say);
std::string reportWrittenText(const std::string& report, const Language& say);
// What stands where a report was to be made: in a dropped folder, or at a
// name the user gave.
std::string somethingStandsThereText(const Language& say);
std::string folderOrFifoText(const Language& say);
// Why `file` failed: the system's words, which are English, or in Chinese
// words of our own.
std::string fileCauseText(const PlatformFile& file, const Language& say);

#endif  // TENDON_READBACK_REPORT_TEXTS_H_
