#ifndef TENDON_READBACK_CHECKED_FILES_H_
#define TENDON_READBACK_CHECKED_FILES_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "format/output_files.h"
#include "format/slot_coding.h"
#include "format/tendon_data_layout.h"
#include "platform/file_io.h"
#include "readback/engineering_texts.h"
#include "readback/findings.h"
#include "readback/project_files.h"

// What the checks of a project's files share: the files' names, slot
// numbers for the messages, a piece of a file, the findings they add to.
namespace inspection_detail {

inline const std::string kData = kOutputFileNames[kTendonDataFile];
inline const std::string kAttributeData = kOutputFileNames[kAttributeDataFile];
inline const std::string kNames = kOutputFileNames[kNameTableFile];
inline const std::string kScript = kOutputFileNames[kScriptFile];

std::string number(std::int64_t n);
// The number the messages give the slot at byte `offset`: its place in the
// file's sequence of slots, from 1, as docs/formats.md counts them.
std::string slotNumber(std::size_t offset);

// A piece of a file read into memory that remembers a read past its end, so
// that each shortfall is blamed on the file that is short.
struct FilePiece {
  std::string bytes;
  std::uint64_t start = 0;
  bool complete = true;

  // The `size` bytes at file offset `offset` (not before `start`). Past the
  // piece's end it is marked incomplete, and all beyond its last whole slot
  // reads as zero, as an unreadable slot does, so that a report still shows
  // what the file holds. Moves the bytes: an earlier pointer is stale.
  const char* at(std::uint64_t offset, std::size_t size) {
    const std::size_t end = static_cast<std::size_t>(offset - start) + size;
    if (end > bytes.size()) {
      complete = false;
      bytes.resize(bytes.size() / kSlotSize * kSlotSize);
      bytes.resize(end, '\0');
    }
    return bytes.data() + (offset - start);
  }
  double slot(std::uint64_t offset) { return decodeSlot(at(offset, kSlotSize)); }
};

// The `size` bytes at `offset`, fewer where the file ends; none where the
// read fails (which marks `file` failed).
FilePiece readPiece(PlatformFile& file, std::uint64_t offset, std::size_t size);

// Whether `count` is a whole number from 0 to kHighestTendonNumber.
bool isTendonCount(double count);

// What a check works with, and the findings (tendon 0: none) it adds.
struct Inspection {
  ProjectFiles& files;
  const InspectOptions& options;
  const Language& say;
  Findings& findings;

  void damaged(const std::string& file, int tendon, const std::string& text) {
    findings.add({FindingKind::kDamaged, file, 0, tendon, text, ""});
  }
  void mismatch(const std::string& file, int tendon, const std::string& text) {
    findings.add({FindingKind::kMismatch, file, 0, tendon, text, ""});
  }
};

}  // namespace inspection_detail

#endif  // TENDON_READBACK_CHECKED_FILES_H_
