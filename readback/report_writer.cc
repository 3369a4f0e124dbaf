#include "readback/report_writer.h"

#include <string_view>
#include <utility>
#include <vector>

#include "format/output_files.h"
#include "platform/ascii_text.h"
#include "platform/console_io.h"
#include "platform/folder.h"
#include "platform/gbk_text.h"
#include "readback/report_texts.h"

namespace {

// As the inspector's other texts: in the console's encoding.
void print(std::ostream& out, const std::string& utf8) {
  writeConsoleText(out, utf8, ConsoleText::kUtf8);
  out.flush();
}

// A stream buffer over a report file, written in large pieces.
class ReportBuffer : public std::streambuf {
 public:
  explicit ReportBuffer(PlatformFile& file) : file_(file), buffer_(64 << 10) { resetPut(); }
  // Writes what is held; false when any write failed.
  bool finish() {
    writeHeld();
    return !file_.failed();
  }

 protected:
  int_type overflow(int_type c) override {
    writeHeld();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return file_.failed() ? traits_type::eof() : traits_type::not_eof(c);
  }
  int sync() override {
    writeHeld();
    return file_.failed() ? -1 : 0;
  }

 private:
  void resetPut() { setp(buffer_.data(), buffer_.data() + buffer_.size()); }
  void writeHeld() {
    appendToReport(file_, written_, pbase(), static_cast<std::size_t>(pptr() - pbase()));
    resetPut();
  }
  PlatformFile& file_;
  std::vector<char> buffer_;
  std::uint64_t written_ = 0;
};

// The folder's sources and four outputs, which a report must never replace,
// whatever name it was given.
std::vector<std::pair<std::string, FileIdentity>> projectFiles(const std::string& folder) {
  std::vector<std::pair<std::string, FileIdentity>> files;
  const auto add = [&](const std::string& name, PlatformFile file) {
    files.push_back({name, identityOf(file)});
  };
  const FoundSource found = findSourceFile(folder);
  if (!found.shownPath.empty())
    add(narrowTextToUtf8(found.entryName), openForReading(found.shownPath));
  for (const std::string& other : found.passedOver) {
    const std::string path = pathInFolder(folder, narrowTextToUtf8(other));
    if (!path.empty()) add(narrowTextToUtf8(other), openForReading(path));
  }
  for (const char* output : kOutputFileNames) add(output, openInFolderForReading(folder, output));
  return files;
}

// The name (UTF-8) of `reportName` when it names, in the inspected folder
// and as the file system compares names, a file the converter takes there:
// a .dbs file (in any letters: harmless to refuse), an output, or the name
// an output is written under before it is put in place. "" otherwise.
std::string projectFileName(const std::string& reportName, const std::string& folder) {
  const FolderEntry entry = folderEntryOf(reportName);
  const std::string& name = entry.name;
  bool projectName = false;
  for (const char* output : kOutputFileNames)
    projectName = projectName || sameEntryName(name, output);
  // The next conversion removes a file by one of these names, as left by a
  // run cut short.
  for (const char* beside : kOutputReplacementNames) {
    projectName = projectName || (beside != nullptr && sameEntryName(name, beside));
  }
  constexpr std::string_view kSourceExtension = ".dbs";
  if (name.size() >= kSourceExtension.size()) {
    std::string extension = name.substr(name.size() - kSourceExtension.size());
    for (char& c : extension) c = lowerByte(c);
    projectName = projectName || extension == kSourceExtension;
  }
  return projectName && sameFolder(entry.folder, folder) ? name : std::string();
}

// Opens every report before any is written, so that one that is a file of
// the folder or the same file as another is refused with nothing written
// over. False (and a message on `errors` for each) when any is refused.
bool openReports(std::vector<Report>& reports, const std::string& folder, const Language& say,
                 std::ostream& errors) {
  bool opened = true;
  const auto refuse = [&](Report& report, const std::string& text) {
    print(errors, text + "\n");
    closeFile(report.file);
    report.file = PlatformFile();
    opened = false;
  };
  const auto ownFiles = projectFiles(folder);
  for (std::size_t r = 0; r < reports.size(); ++r) {
    Report& report = reports[r];
    const std::string shown = visibleControlBytesInLine(narrowTextToUtf8(report.name));
    // A new file by a name the converter takes would become the source or
    // an output of the next conversion.
    if (const std::string name = projectFileName(report.name, folder); !name.empty()) {
      refuse(report, reportOwnNameText(shown, name, say));
      continue;
    }
    report.file = report.asOutput ? openReportAsOutput(report.name) : openReport(report.name);
    if (report.file.failed()) {
      const bool notFile = report.file.failure() == FileFailure::kNotRegularFile;
      const std::string reason = notFile && report.asOutput ? somethingStandsThereText(say)
                                 : notFile                  ? folderOrFifoText(say)
                                                            : fileCauseText(report.file, say);
      refuse(report, reportRefusedText(shown, reason, say));
      continue;
    }
    report.identity = identityOf(report.file);
    for (const auto& own : ownFiles) {
      if (report.identity.sameAs(own.second)) {
        refuse(report, reportIsProjectFileText(shown, own.first, say));
        break;
      }
    }
    for (std::size_t before = 0; before < r && !report.file.failed(); ++before) {
      if (report.identity.sameAs(reports[before].identity)) {
        refuse(report, reportSameFileText(shown, narrowTextToUtf8(reports[before].name), say));
      }
    }
  }
  return opened;
}

// Writes a report that openReports kept; false (and a message on `errors`)
// when it cannot be written.
bool writeReport(Report& report, const Language& say, bool quiet, std::ostream& output,
                 std::ostream& errors) {
  const std::string shown = visibleControlBytesInLine(narrowTextToUtf8(report.name));
  emptyReport(report.file);
  ReportBuffer buffer(report.file);
  std::ostream out(&buffer);
  report.write(out);
  const bool written = buffer.finish() && out;
  closeFile(report.file);
  if (!written || report.file.failed()) {
    print(errors, reportNotWrittenText(shown, fileCauseText(report.file, say), say) + "\n");
    return false;
  }
  if (!quiet) print(output, reportWrittenText(shown, say) + "\n");
  return true;
}

}  // namespace

bool ReportFiles::open(const std::string& folder, const Language& language, std::ostream& errors) {
  opened_ = openReports(reports_, folder, language, errors);
  return opened_;
}

bool ReportFiles::takeStandardOutput() {
  bool taken = false;
  for (Report& report : reports_) taken = taken || isStandardOutput(report.file);
  return taken;
}

bool ReportFiles::write(const Language& language, bool quiet, std::ostream& output,
                        std::ostream& errors) {
  bool written = opened_;
  for (Report& report : reports_) {
    if (!report.file.failed()) written &= writeReport(report, language, quiet, output, errors);
  }
  return written;
}
