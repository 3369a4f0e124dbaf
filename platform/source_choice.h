#ifndef TENDON_PLATFORM_SOURCE_CHOICE_H_
#define TENDON_PLATFORM_SOURCE_CHOICE_H_

#include <algorithm>
#include <utility>
#include <vector>

// Which of a folder's source files a conversion reads, whatever lists them:
// the greatest name in code-unit order (bytes here, UTF-16 units on
// Windows), so that the choice never hangs on the order of the listing.
// Takes the chosen name out of `names` (the folder's source files, not
// empty) and leaves those passed over in `names`, in code-unit order.
template <typename Name>
Name takeChosenSource(std::vector<Name>& names) {
  std::sort(names.begin(), names.end());
  Name chosen = std::move(names.back());
  names.pop_back();
  return chosen;
}

#endif  // TENDON_PLATFORM_SOURCE_CHOICE_H_
