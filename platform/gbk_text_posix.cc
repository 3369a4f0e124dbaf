#include "platform/gbk_text.h"

#include <iconv.h>

std::string gbkToUtf8(const std::string& gbk) {
  iconv_t convert = iconv_open("UTF-8", "GBK");
  if (convert == reinterpret_cast<iconv_t>(-1)) return gbk;
  std::string out;
  char buffer[256];
  char* in = const_cast<char*>(gbk.data());
  std::size_t inLeft = gbk.size();
  while (inLeft > 0) {
    char* put = buffer;
    std::size_t outLeft = sizeof buffer;
    const std::size_t done = iconv(convert, &in, &inLeft, &put, &outLeft);
    out.append(buffer, static_cast<std::size_t>(put - buffer));
    if (done == static_cast<std::size_t>(-1) && outLeft == sizeof buffer) {
      // Not a GBK sequence (or one cut short): mark it and go on.
      out += '?';
      ++in;
      --inLeft;
    }
  }
  iconv_close(convert);
  return out;
}

std::string gbkForConsole(const std::string& gbk) { return gbkToUtf8(gbk); }

std::string narrowTextToUtf8(const std::string& text) { return text; }

std::string utf8ForConsole(const std::string& utf8) { return utf8; }
