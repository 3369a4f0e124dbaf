// Arbitrary standard input through the console's folder-text reading: it
// must end, consume the input, and give only texts that obey the word rules.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/folder_text.h"
#include "reader/token_scan.h"

namespace {

void check(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  FolderText folder;
  std::size_t words = 0;
  std::size_t bytes = 0;
  // A small bound, so that the inputs reach it.
  constexpr std::size_t kLongest = 64;
  while (readFolderText(*input.rdbuf(), folder, kLongest)) {
    ++words;
    check(folder.text.size() <= kLongest, "no more than the bound is kept");
    check(words <= size, "every word consumes input");
    bytes += folder.text.size();
    check(bytes <= size, "words hold only bytes of the input");
    if (folder.quoted) {
      check(folder.text.find('"') == std::string::npos, "a quoted text ends at its quote");
      check(folder.text.find('\n') == std::string::npos, "a quoted text ends at the line end");
    } else {
      check(!folder.text.empty(), "an unquoted word is never empty");
      check(folder.text.front() != '"', "a word starting with a quote is quoted");
      for (char c : folder.text) check(!isSourceSpace(c), "an unquoted word holds no whitespace");
    }
  }
  return 0;
}
