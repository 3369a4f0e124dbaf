#ifndef TENDON_PLATFORM_TEST_HOLD_H_
#define TENDON_PLATFORM_TEST_HOLD_H_

// A named point of a conversion where a test may hold the program, so that
// it can act while the program stands there (replace the source, start a
// second conversion, end the program) with no guess at timing. The
// programs do nothing there: only the test build of the converter
// (tests/test_hold_files.cc), linked in place of test_hold_none.cc, holds.
void holdForTest(const char* point);

#endif  // TENDON_PLATFORM_TEST_HOLD_H_
