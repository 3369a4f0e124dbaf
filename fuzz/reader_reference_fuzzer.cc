// Arbitrary bytes as a source project file, read by the fast reader whole
// and fed in pieces whose sizes the input chooses, and by the plain
// reference reader (tests/reference_reader.h): the tables must agree field
// by field, doubles bit for bit. Every token of the input is also read as a
// decimal by the fast parser and by strtod, which must agree.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "reader/decimal_parse.h"
#include "reader/source_reader.h"
#include "reader/token_scan.h"
#include "tests/reference_reader.h"
#include "tests/source_pieces_support.h"

namespace {

void check(bool condition, const char* what, const std::string& detail) {
  if (!condition) {
    std::fprintf(stderr, "property broken: %s: %s\n", what, detail.c_str());
    std::abort();
  }
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string source(reinterpret_cast<const char*>(data), size);
  const TendonTable reference = referenceReadTendons(source);

  const std::string whole = tableDifference(readTendonTableFromText(source), reference);
  check(whole.empty(), "the source read whole reads as the reference", whole);

  SourceReaderState state;
  std::uint64_t random = size * 0x9E3779B97F4A7C15ull + (size > 0 ? data[0] : 0);
  for (std::size_t at = 0; at < size;) {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    const std::size_t piece = std::min<std::size_t>(1 + (random >> 33) % 97, size - at);
    feedSourceBytes(state, source.data() + at, piece);
    at += piece;
  }
  const std::string pieces = tableDifference(finishSourceReading(state), reference);
  check(pieces.empty(), "the source fed in pieces reads as the reference", pieces);

  // As a large file is read: separate readers for pieces of whole lines,
  // merged in order.
  std::vector<std::size_t> cuts;
  for (int p = 0; p < 4 && size > 0; ++p) {
    random = random * 6364136223846793005ull + 1442695040888963407ull;
    cuts.push_back((random >> 33) % size);
  }
  std::sort(cuts.begin(), cuts.end());
  const std::string merged = tableDifference(readTendonTableInPieces(source, cuts), reference);
  check(merged.empty(), "the source read as merged pieces reads as the reference", merged);

  std::size_t at = 0;
  for (int tokens = 0; tokens < 256; ++tokens) {
    const std::string_view token = nextToken(source, at);
    if (token.empty()) break;
    const std::string text(token);
    check(sameBits(parseDecimalDouble(token), referenceDecimal(text)),
          "a token reads as the same decimal as strtod gives", text);
  }
  return 0;
}
