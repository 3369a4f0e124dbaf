#ifndef TENDON_PLATFORM_TEST_HOLD_H_
#define TENDON_PLATFORM_TEST_HOLD_H_

// A named point where a test may hold a conversion to act meanwhile (replace
// the source, start a second conversion, end the program) without guessing at
// timing, or make it fail there as exhausted memory (std::bad_alloc) or a
// thread that cannot start (std::system_error) would. A no-op in the programs: only the converter's
// test build (tests/test_hold_files.cc, linked in place of test_hold_none.cc) holds.
void holdForTest(const char* point);

#endif  // TENDON_PLATFORM_TEST_HOLD_H_
