#ifndef TENDON_READBACK_PROGRAM_TEXTS_H_
#define TENDON_READBACK_PROGRAM_TEXTS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "model/language.h"
#include "readback/audit.h"

// What tendon-inspect says on its command line and console, and the words
// of a verdict both its console report and its page show (UTF-8).

// The command line: usage, --help, --version, and the line that follows a
// mistake (`mistake`, from inspectMistakeText).
std::string inspectUsageText(const Language& say);
std::string inspectHelpText(const Language& say);
std::string inspectVersionText(const Language& say, const std::string& version);
std::string commandLineMistakeText(const Language& say, const std::string& mistake);

// The mistakes of a command line, each said of the argument it is about.
enum class InspectMistake {
  kNeedsFileName,   // a report option without a file name after it
  kGivenTwice,      // a report option given twice
  kLanguageValue,   // --lang without zh or en
  kUnknownOption,   // an option there is none of
  kNotAlone,        // --help or --version beside a folder or another option
  kSameReportName,  // two reports named alike (the argument is the name)
  kSecondFolder,    // a second folder (the argument is that folder)
};
std::string inspectMistakeText(const Language& say, InspectMistake mistake,
                               const std::string& argument);
std::string noFolderGivenText(const Language& say);

// What goes wrong while the program runs.
std::string cannotWriteReportText(const Language& say);
std::string outOfMemoryText(const Language& say, const std::string& folder);

// The console report: the table's headings (number, name, point count,
// force, area, tensioning mode, then the slots' own names), and the line
// for the findings not shown.
std::vector<std::string> tendonTableHeadings(const Language& say);
std::string moreFindingsText(const Language& say, std::uint64_t more);

// The heading of a kind of findings, saying what the kind means.
std::string kindHeading(FindingKind kind, const Language& language);

// The one-line verdict of the audit.
std::string auditVerdict(const AuditResult& audit, const Language& language);

// Where a finding stands, as the console and the page begin its line:
// "model.dbs 第 5 行（钢束 1）：" or "model.dbs:5 tendon 1: ".
std::string findingPlace(const Finding& f, const Language& say);

#endif  // TENDON_READBACK_PROGRAM_TEXTS_H_
