#ifndef TENDON_PLATFORM_SOURCE_CHOICE_H_
#define TENDON_PLATFORM_SOURCE_CHOICE_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Which of a folder's source files a conversion reads: the greatest name in
// code-unit order (bytes, UTF-16 units on Windows), whatever the listing's
// order. Of the others only the least few are kept, with their count, so any
// number of source files costs a few names.
template <typename Name>
class SourceChoice {
 public:
  static constexpr std::size_t kKeptOthers = 100;

  void offer(Name name) {
    if (count_++ == 0) {
      greatest_ = std::move(name);
      return;
    }
    if (greatest_ < name) std::swap(greatest_, name);
    if (kept_.size() == kKeptOthers && !(name < kept_.back())) return;
    kept_.insert(std::upper_bound(kept_.begin(), kept_.end(), name), std::move(name));
    if (kept_.size() > kKeptOthers) kept_.pop_back();
  }

  bool empty() const { return count_ == 0; }
  const Name& greatest() const { return greatest_; }
  // The least of the others, in order: all of them when there are few.
  std::vector<Name>& othersKept() { return kept_; }
  std::uint64_t othersCount() const { return count_ == 0 ? 0 : count_ - 1; }

 private:
  std::uint64_t count_ = 0;
  Name greatest_{};
  std::vector<Name> kept_;
};

#endif  // TENDON_PLATFORM_SOURCE_CHOICE_H_
