/*
 * Converts GBK pairs through iconv, with one descriptor per converter that is opened on first use
 * and closed by the destructor. Console and narrow text count as UTF-8 here.
 */
#include "platform/gbk_text.h"

#include <iconv.h>

#include "platform/gbk_character.h"

namespace {

void* const kNotOpened = nullptr;
// The value iconv_open returns on failure. Once kept, it makes each later append return false
// without another try.
void* const kFailed = reinterpret_cast<void*>(-1);

}  // namespace

// Opened at the first character that needs it: most texts are ASCII.
GbkCharacterConverter::GbkCharacterConverter() : converter_(kNotOpened) {}

GbkCharacterConverter::~GbkCharacterConverter() {
  if (converter_ != kNotOpened && converter_ != kFailed) {
    iconv_close(reinterpret_cast<iconv_t>(converter_));
  }
}

bool GbkCharacterConverter::append(char lead, char trail, std::string& utf8) {
  if (converter_ == kNotOpened) converter_ = reinterpret_cast<void*>(iconv_open("UTF-8", "GBK"));
  if (converter_ == kFailed) return false;
  char in[2] = {lead, trail};
  char out[8];
  char* from = in;
  std::size_t fromLeft = sizeof in;
  char* to = out;
  std::size_t toLeft = sizeof out;
  if (iconv(reinterpret_cast<iconv_t>(converter_), &from, &fromLeft, &to, &toLeft) ==
          static_cast<std::size_t>(-1) ||
      fromLeft != 0) {
    // Puts the descriptor back in its initial state, so a refused pair cannot affect the next one.
    // Nothing has reached `utf8` yet, as the output goes to `out` first.
    iconv(reinterpret_cast<iconv_t>(converter_), nullptr, nullptr, nullptr, nullptr);
    return false;
  }
  utf8.append(out, static_cast<std::size_t>(to - out));
  return true;
}

std::string narrowTextToUtf8(const std::string& text) { return validUtf8(text); }

std::string utf8ForConsole(const std::string& utf8) { return utf8; }
