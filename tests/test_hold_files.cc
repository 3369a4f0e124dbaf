// The converter's test build stands still at the point TENDON_HOLD_AT
// names: it makes the file TENDON_HOLD_FILE and waits there until the test
// removes it. At the point TENDON_END_AT it ends at once, as a kill would
// end it: no file closed, nothing cleaned up. At the point TENDON_FAIL_AT it
// fails as exhausted memory would, or, at a point named for a thread, as a
// thread that cannot start. Linked in place of
// platform/test_hold_none.cc, never into a program that is shipped.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <new>
#include <system_error>
#include <thread>

#include "platform/test_hold.h"

namespace {

bool named(const char* variable, const char* point) {
  const char* value = std::getenv(variable);
  return value != nullptr && std::strcmp(value, point) == 0;
}

}  // namespace

void holdForTest(const char* point) {
  if (named("TENDON_END_AT", point)) std::_Exit(137);
  if (named("TENDON_FAIL_AT", point)) {
    if (std::strstr(point, "thread") != nullptr) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    throw std::bad_alloc();
  }
  const char* file = std::getenv("TENDON_HOLD_FILE");
  if (!named("TENDON_HOLD_AT", point) || file == nullptr) return;
  std::ofstream(file).put('\n');
  while (std::filesystem::exists(file)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
