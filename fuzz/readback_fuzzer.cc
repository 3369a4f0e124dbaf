// Arbitrary bytes as a project folder for tendon-inspect: a source,
// converted into files held in memory (platform/file_io_memory.cc), then
// edits the input spells of the outputs and the source (bytes or doubles
// written anywhere, files cut, grown far, replaced, removed; another source
// beside it; a planned failure of an open or a read; folder and source
// named in GBK or with control and markup characters). The folder's audit
// and every report, written as tendon-inspect writes them, must give:
// - an exit status of 0 to 3, with a message exactly when it is 2;
// - a console report fit for a terminal once its control bytes are made
//   visible, with no line wider than a few screens (a table pads every row
//   to its widest);
// - JSON that a JSON parser reads; an HTML page of valid UTF-8;
// - a CSV file that parses, without a cell a spreadsheet runs as a formula;
// - an SVG document that is well-formed XML.
// libFuzzer bounds each input's time and the process's memory
// (scripts/test.sh: -timeout, -rss_limit_mb). A source of more than
// kTendonsConverted tendons is not converted (its folder holds only what the
// edits make): the audit's time grows with the tendons, and more of them
// find nothing new.
//
// The input is the source, then optionally kEditsMark and the edits, each
// an operation byte (the kind in its low three bits, the file in the next
// ones) and what the kind needs:
//   write bytes:   offset (3 bytes, little-endian), count (1), the bytes
//   write double:  offset (3), a choice of a telling double (1)
//   resize:        size (3): cut or grown with zeros
//   replace:       count (2), the bytes: the whole file
//   remove:        -
//   fail:          operation (1: open or read), which one of them (1)
//   grow far:      size (5), fill (1): a hole up to a TiB (a source,
//                  16 MiB), or with a fill other than zero, bytes up to 8 MiB
//   options:       bits (1): language, preview, points kept, folder name,
//                  source name
// A change of this encoding changes what the kept inputs do
// (fuzz/corpus/readback, fuzz/regressions, fuzz/open-findings): make them
// again with it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "format/output_files.h"
#include "fuzz/report_checks.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "platform/memory_files.h"
#include "readback/audit.h"
#include "readback/audit_json.h"
#include "readback/html_report.h"
#include "readback/tendon_csv.h"
#include "readback/tendon_drawing.h"
#include "readback/tendon_report.h"
#include "reader/source_file.h"
#include "reader/source_reader.h"
#include "writer/export_driver.h"

namespace {

constexpr std::string_view kEditsMark = "\n#edits\n";
constexpr std::size_t kTendonsConverted = 40;
constexpr std::uint64_t kLargestSource = 16 << 20;
// Twice what the inspector reads of a script file.
constexpr std::uint64_t kLargestFill = 8 << 20;
// Enough to break every part of a folder at once; more only cost time.
constexpr std::size_t kMostEdits = 32;

void check(bool condition, const char* what, const std::string& detail) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
    std::abort();
  }
}

// A judge's verdict ("" when sound), worked out once: a report of the
// largest project is tens of MB, and each copy counts against the memory
// bound.
void holds(const std::string& problem, const char* what) { check(problem.empty(), what, problem); }

// Folder and source names the reports' texts must survive: GBK bytes (no
// UTF-8), an escape sequence, markup characters.
const char* const kFolders[] = {".", "\xB8\xD6\xCA\xF8 \xCF\xEE\xC4\xBF", "a\x1B[8m&<\"'>",
                                "q\xFF\xFE"};
const char* const kSourceNames[] = {"model.dbs", "\xB8\xD6\xCA\xF8.dbs", "b\x1B[31m&<\"'>.dbs",
                                    "c\xFF\x01.dbs"};
// Another source, passed over (a name before every other).
const char kOtherSource[] = "0.dbs";

// Doubles that trouble readers of tendon files: the spacing above 2^52, the
// ends of the range, the signs of zero, NaN.
const double kTellingDoubles[] = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  123.0,
                                  0.5,
                                  980.0,
                                  981.0,
                                  999.0,
                                  1000.0,
                                  2147483648.0,
                                  -2147483649.0,
                                  4503599627370496.0,
                                  4503599627370497.0,
                                  1e17,
                                  100000000000000032.0,
                                  1e308,
                                  -1e308,
                                  5e-324,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};

struct Options {
  Language language;
  bool preview = false;
  bool keepPoints = true;
  std::string folder = ".";
  std::string sourceName = "model.dbs";
};

enum EditKind { kWriteBytes, kWriteDouble, kResize, kReplace, kRemove, kFail, kGrowFar, kOptions };

// The edits' bytes, read from the front; past their end every read gives 0.
class EditReader {
 public:
  EditReader(const std::uint8_t* data, std::size_t size) : at_(data), end_(data + size) {}
  bool more() const { return at_ < end_; }
  std::uint8_t byte() { return at_ < end_ ? *at_++ : 0; }
  std::uint64_t number(int bytes) {
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<std::uint64_t>(byte()) << (8 * i);
    return value;
  }
  std::string bytes(std::size_t count) {
    const std::size_t taken = std::min<std::size_t>(count, static_cast<std::size_t>(end_ - at_));
    const std::string text(reinterpret_cast<const char*>(at_), taken);
    at_ += taken;
    return text;
  }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

struct Edit {
  EditKind kind = kWriteBytes;
  int file = 0;  // an output, kOutputFileCount the source, one more the other source
  std::uint64_t offset = 0;
  std::string bytes;
  int operation = 0;
  int nth = 0;
};

std::vector<Edit> readEdits(EditReader& in, Options& options) {
  std::vector<Edit> edits;
  while (in.more() && edits.size() < kMostEdits) {
    const std::uint8_t op = in.byte();
    Edit edit;
    edit.kind = static_cast<EditKind>(op & 7);
    edit.file = (op >> 3) % (kOutputFileCount + 2);
    switch (edit.kind) {
      case kWriteBytes:
        edit.offset = in.number(3);
        edit.bytes = in.bytes(in.byte());
        break;
      case kWriteDouble: {
        edit.offset = in.number(3);
        const double value = kTellingDoubles[in.byte() % std::size(kTellingDoubles)];
        edit.bytes.assign(reinterpret_cast<const char*>(&value), sizeof value);
        break;
      }
      case kResize:
        edit.offset = in.number(3);
        break;
      case kReplace:
        edit.bytes = in.bytes(static_cast<std::size_t>(in.number(2)));
        break;
      case kRemove:
        break;
      case kFail:
        edit.operation = in.byte() & 1;
        edit.nth = 1 + in.byte() % 8;
        break;
      case kGrowFar:
        edit.offset = in.number(5);
        edit.bytes.assign(1, static_cast<char>(in.byte()));
        // A source is read to its end: far enough to be read in pieces, not a
        // TiB of reading.
        if (edit.file >= kOutputFileCount) edit.offset %= kLargestSource;
        if (edit.bytes[0] != '\0') edit.offset %= kLargestFill;
        break;
      case kOptions: {
        const std::uint8_t bits = in.byte();
        options.language = (bits & 1) != 0 ? kChinese : kEnglish;
        options.preview = (bits & 2) != 0;
        options.keepPoints = (bits & 4) == 0;
        options.folder = kFolders[(bits >> 3) & 3];
        options.sourceName = kSourceNames[(bits >> 5) & 3];
        continue;
      }
    }
    edits.push_back(edit);
  }
  return edits;
}

std::string fileName(int file, const Options& options) {
  if (file < kOutputFileCount) return kOutputFileNames[file];
  return file == kOutputFileCount ? options.sourceName : kOtherSource;
}

void applyEdit(const Edit& edit, const std::string& name) {
  switch (edit.kind) {
    case kWriteBytes:
    case kWriteDouble:
      writeMemoryFile(name, edit.offset, edit.bytes);
      break;
    case kResize:
      resizeMemoryFile(name, edit.offset);
      break;
    case kGrowFar: {
      // Only ever grown: cutting a file of a TiB takes as long as reading it.
      const std::uint64_t size = memoryFileSize(name);
      if (edit.offset <= size) break;
      if (edit.bytes[0] == '\0') {
        resizeMemoryFile(name, edit.offset);
      } else {
        writeMemoryFile(name, size,
                        std::string(static_cast<std::size_t>(edit.offset - size), edit.bytes[0]));
      }
      break;
    }
    case kReplace:
      putMemoryFile(name, edit.bytes);
      break;
    case kRemove:
      removeMemoryFile(name);
      break;
    case kFail:
      failMemoryOperation(
          name, edit.operation == 0 ? MemoryOperation::kOpen : MemoryOperation::kRead, edit.nth);
      break;
    case kOptions:
      break;
  }
}

std::string inFolder(const std::string& folder, const std::string& name) {
  return folder == "." ? name : folder + "/" + name;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t mark = input.find(kEditsMark);
  const std::string source(input.substr(0, mark));
  Options options;
  std::vector<Edit> edits;
  if (mark != std::string_view::npos) {
    const std::size_t from = mark + kEditsMark.size();
    EditReader in(data + from, size - from);
    edits = readEdits(in, options);
  }

  resetMemoryFiles();
  putMemoryFile(options.sourceName, source);
  // The conversion's two steps, so that one reading of the source gives both
  // its tendon count and the export (a source without tendons writes
  // nothing, as convertSourceFile leaves it).
  TendonTable table;
  SourceLineReport lines;
  readSourceTable(options.sourceName, table, lines);
  if (!table.empty() && table.size() <= kTendonsConverted) exportTendons(std::move(table));
  // The failure planned last is the one that holds; it waits for the audit.
  const Edit* failure = nullptr;
  for (const Edit& edit : edits) {
    if (edit.kind == kFail) {
      failure = &edit;
    } else {
      applyEdit(edit, fileName(edit.file, options));
    }
  }
  if (options.folder != ".") {
    for (const std::string& name : memoryFileNames())
      renameMemoryFile(name, inFolder(options.folder, name));
  }
  if (failure != nullptr)
    applyEdit(*failure, inFolder(options.folder, fileName(failure->file, options)));

  const AuditResult audit =
      auditFolder(options.folder, options.language, options.keepPoints, options.preview);
  check(audit.status >= kAuditAgrees && audit.status <= kAuditLostLines, "an exit status of 0 to 3",
        std::to_string(audit.status));
  check((audit.status == kAuditUnreadable) == !audit.error.empty(),
        "a message exactly when a file cannot be read", audit.error);
  // As tendon-inspect writes its texts to a console.
  const std::string message = visibleControlBytes(audit.error);
  holds(consoleProblem(message), "the message is fit for a console");

  std::ostringstream json;
  writeAuditJson(audit, options.folder, json);
  holds(jsonProblem(json.str()), "the JSON document parses");
  if (audit.status != kAuditUnreadable) {
    std::ostringstream console;
    printAuditReport(audit, options.language, console);
    const std::string shown = visibleControlBytes(console.str());
    holds(consoleProblem(shown), "the console report is fit for a console");
    std::ostringstream html;
    writeHtmlReport(audit, options.folder, "2026-01-01 08:00", options.language, html);
    holds(utf8Problem(html.str()), "the HTML page is UTF-8");
    std::ostringstream csv;
    writeTendonCsv(audit.project, options.language, csv);
    holds(csvProblem(csv.str()), "the CSV file parses");
    std::ostringstream svg;
    writeTendonSvg(audit.project, narrowTextToUtf8(options.folder), options.language, svg);
    holds(xmlProblem(svg.str()), "the SVG document is well-formed XML");
  }
  resetMemoryFiles();
  return 0;
}
