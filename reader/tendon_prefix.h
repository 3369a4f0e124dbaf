#ifndef TENDON_READER_TENDON_PREFIX_H_
#define TENDON_READER_TENDON_PREFIX_H_

#include <cstddef>
#include <string_view>

// Where a tendon prefix "TDN[d]." (one to three decimal digits) stands in a
// token, and the tendon number it names.
struct TendonPrefixMatch {
  bool found = false;
  std::size_t position = 0;
  std::size_t length = 0;
  std::size_t digitCount = 0;
  int tendonNumber = 0;
};

// The leftmost match of the ECMAScript pattern TDN\[(\d{1,3})\]\. in `token`,
// `found` false when none. Hand-written: it runs once per source line.
TendonPrefixMatch findTendonPrefix(std::string_view token);

#endif  // TENDON_READER_TENDON_PREFIX_H_
