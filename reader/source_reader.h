#ifndef TENDON_READER_SOURCE_READER_H_
#define TENDON_READER_SOURCE_READER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/tendon_table.h"
#include "writer/export_driver.h"

// What the reader knows while it goes through one source file.
struct SourceReaderState {
  TendonTable table = createTendonTable();
  // The tendon prefix of the latest TDN line, held as its digits' count and
  // value: "TDN[" digits "]." is the same text exactly when both agree (so
  // TDN[1]. and TDN[01]. differ). A count of 0 means no TDN line yet.
  std::size_t lastPrefixDigits = 0;
  int lastPrefixNumber = 0;
  // Entry that keys write to; -1 while the current tendon is number 0,
  // which has no place.
  std::int32_t currentEntry = 0;
  // Changes of tendon prefix from one TDN line to the next; the number in
  // each numbered name.
  std::int32_t sequenceNumber = 0;
  // Highest tendon number any TDN line named; the length of the result.
  int highestTendonNumber = 0;
  // A line that a block of input left unfinished, kept as no more than its
  // first three tokens (see appendPendingText), and where that stands.
  bool linePending = false;
  std::string pendingLine;
  int pendingTokens = 0;
  bool pendingInToken = false;
  bool pendingComplete = false;
};

// Processes one source line (without its line feed). Lines that are not TDN
// lines change nothing.
void readTendonLine(SourceReaderState& state, std::string_view line);

// Splits `size` bytes of source text into lines and processes every line
// they complete; the unfinished rest waits in the state for the next call.
void feedSourceBytes(SourceReaderState& state, const char* data,
                     std::size_t size);

// Processes the last line when the input did not end with a line feed, and
// returns the table cut to the highest tendon number named.
TendonTable finishSourceReading(SourceReaderState& state);

// The table of a whole source text held in memory.
TendonTable readTendonTableFromText(std::string_view text);

// The table of the source file at `path` (narrow code page). Returns false,
// leaving `table` alone, when the file cannot be opened or a read fails.
bool readSourceTable(const std::string& path, TendonTable& table);

struct ConversionResult {
  // False when the source file could not be read; nothing was exported.
  bool sourceRead = false;
  ExportResult exported;
};

// One conversion: reads the source file at `path` and, when it could be read
// whole, exports its tendons into the working directory.
ConversionResult readSourceTendons(const std::string& path);

#endif  // TENDON_READER_SOURCE_READER_H_
