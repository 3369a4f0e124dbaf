#ifndef TENDON_READER_SOURCE_ENCODING_H_
#define TENDON_READER_SOURCE_ENCODING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/tendon_table.h"

// A source is UTF-8 when it begins with the byte-order mark EF BB BF, or
// holds at least kUtf8Evidence bytes from 0x80 up, each in a well-formed
// UTF-8 character (shortest form, no surrogate, at most U+10FFFF); its names
// are then written in GBK, the name table's and the script's one encoding.
// Any other source is bytes, GBK in practice.
inline constexpr std::uint64_t kUtf8Evidence = 8;

// Where a UTF-8 character stands while its bytes come one at a time.
struct Utf8Step {
  std::uint8_t left = 0;    // continuation bytes still to come
  std::uint8_t low = 0x80;  // the range of the next one
  std::uint8_t high = 0xBF;
  std::uint32_t code = 0;
};

// Takes byte `c` into `step`: false, the step at rest again, when it breaks
// a well-formed character; `complete` says a character ended.
bool takeUtf8Byte(Utf8Step& step, unsigned char c, bool& complete);

// What a source's bytes tell of its encoding, gathered a block or a piece
// of whole lines at a time. The caller sets `byteOrderMark`.
struct SourceEncodingScan {
  // The bytes begin at the file's start, the one place a byte-order mark
  // counts.
  bool fromFileStart = true;
  bool byteOrderMark = false;
  bool malformed = false;
  std::uint64_t highBytes = 0;
  Utf8Step step;
};

// Takes the bytes [data, data + size) into `scan`; does nothing once the
// answer cannot change (malformed, or a byte-order mark).
void scanSourceEncoding(SourceEncodingScan& scan, const char* data, std::size_t size);

// Whether the whole source that `scan` went over is UTF-8.
inline bool isUtf8Source(const SourceEncodingScan& scan) {
  return scan.byteOrderMark ||
         (!scan.malformed && scan.step.left == 0 && scan.highBytes >= kUtf8Evidence);
}

// Takes the scan of the next piece of whole lines into that of the pieces
// before it; only the first can hold the byte-order mark. A character cut
// at the seam is malformed.
void mergeSourceEncoding(SourceEncodingScan& whole, const SourceEncodingScan& piece);

// `utf8` in GBK, with '?' for each character GBK cannot hold and each byte
// outside a well-formed character. Returns whether none had to be.
bool utf8ToGbk(std::string_view utf8, std::string& gbk);

// Whether utf8ToGbk would take `utf8` whole, without making it.
bool fitsGbk(std::string_view utf8);

// Every record's Name and numbered name converted to GBK, as utf8ToGbk.
void convertNamesToGbk(TendonTable& table);

#endif  // TENDON_READER_SOURCE_ENCODING_H_
