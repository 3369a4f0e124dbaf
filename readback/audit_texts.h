#ifndef TENDON_READBACK_AUDIT_TEXTS_H_
#define TENDON_READBACK_AUDIT_TEXTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "model/language.h"
#include "platform/file_cause.h"
#include "platform/folder.h"

// What the inspector says of the folder and of the source's lines: why
// there is nothing to inspect, and the notices the line pass finds (UTF-8;
// names and folders come already shown as UTF-8).

// Items shown one after another: "a, b" / "a、b".
std::string listText(const Language& say, const std::vector<std::string>& items);

// A text quoted: "text" / “text”.
std::string quotedText(const Language& say, const std::string& utf8);

// The start of a long text shown, with its whole size in bytes.
std::string cutTextShownText(const Language& say, const std::string& start, std::size_t size);

// Why a file cannot be read: the system's words `systemWords` in English,
// the program's own words for `fault` in Chinese.
std::string unreadableReasonText(const Language& say, const FileFault& fault,
                                 const std::string& systemWords);

// The folder and its source.
// Why the folder text gave no source, where that says more than "no .dbs
// file"; "" where it does not.
std::string noSourceText(const Language& say, const FoundSource& found, const std::string& folder);
std::string unlistableFolderText(const Language& say, const FoundSource& found,
                                 const std::string& folder);
// The folder holds only sources whose extension is in other letters
// (`names`): said alone, before "only the outputs are checked", after "no
// output files", after "nothing to preview".
std::string otherCaseOnlyText(const Language& say, const std::vector<std::string>& names);
std::string outputsOnlyOtherCaseText(const Language& say, const std::vector<std::string>& names);
std::string noOutputsOtherCaseText(const Language& say, const std::string& folder,
                                   const std::vector<std::string>& names);
std::string nothingToPreviewOtherCaseText(const Language& say,
                                          const std::vector<std::string>& names);
std::string outputsOnlyText(const Language& say);
std::string nothingToPreviewText(const Language& say, const std::string& folder);
std::string noSourceNoOutputsText(const Language& say, const std::string& folder);
std::string notConvertedYetText(const Language& say, const std::string& folder,
                                const std::string& source);
std::string cannotReadOutputText(const Language& say, const std::string& file,
                                 const std::string& folder, const std::string& reason);
std::string cannotReadSourceText(const Language& say, const std::string& file,
                                 const std::string& folder, const std::string& reason);
std::string passedOverText(const Language& say, const std::string& source);
std::string morePassedOverText(const Language& say, std::uint64_t count);
std::string outputsOlderText(const Language& say);
std::string previewNoticeText(const Language& say);

// The line pass.
std::string beyondRangeText(const Language& say, const std::string& key, const std::string& token,
                            const std::string& value);
std::string belowRangeText(const Language& say, const std::string& key, const std::string& token);
std::string nameNotGbkText(const Language& say, const std::string& name);
std::string nameCutText(const Language& say, const std::string& kept, const std::string& name);
std::string givenTwiceText(const Language& say, const std::string& key, std::int64_t earlier);
std::string utf8SourceText(const Language& say);
std::string moreNotCarriedText(const Language& say, std::int64_t count);
// `count` points without an X line, of which `points` are listed (and
// more, when `more`).
std::string pointsWithoutXText(const Language& say, std::size_t count,
                               const std::vector<int>& points, bool more);
std::string unnamedTendonText(const Language& say);
std::string noNameLineText(const Language& say);
std::string noGeometryText(const Language& say);
std::string tendonRunsText(const Language& say, int runs, const std::string& numberedName);
std::string noTendonMismatchText(const Language& say, const std::string& reason);

#endif  // TENDON_READBACK_AUDIT_TEXTS_H_
