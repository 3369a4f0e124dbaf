/*
 * Counts the console columns of a UTF-8 text by taking each character's length from its lead byte
 * and looking its code up in a sorted table of wide ranges.
 */
#include "readback/console_width.h"

#include <cstdint>

namespace {

struct CodeRange {
  std::uint32_t first;
  std::uint32_t last;
};

// The wide and fullwidth blocks of East Asian Width; the ambiguous ones
// ("…", "—", "①") are narrow, as a console shows them by default.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
    {0xFFE0, 0xFFE6},   {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

bool isWide(std::uint32_t code) {
  for (const CodeRange& r : kWide) {
    // Holds only while kWide is sorted and its ranges do not overlap: a code below this range's
    // start cannot lie in a later one.
    if (code < r.first) return false;
    if (code <= r.last) return true;
  }
  return false;
}

}  // namespace

std::size_t consoleColumns(std::string_view utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const unsigned char lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Shorter characters skip decoding, since two bytes reach 0x7FF at most and the first wide
    // range starts at 0x1100. E4 B8 AD gives 0x4, 0x138, then 0x4E2D: two columns.
    std::uint32_t code = bytes == 3 ? lead & 0x0F : bytes == 4 ? lead & 0x07 : 0;
    for (std::size_t k = 1; bytes >= 3 && k < bytes && i + k < utf8.size(); ++k) {
      code = (code << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    columns += bytes >= 3 && isWide(code) ? 2 : 1;
    i += bytes;
  }
  return columns;
}
