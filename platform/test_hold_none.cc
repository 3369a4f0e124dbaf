/*
 * Returns at once, whatever the point, so callers simply carry on.
 */
#include "platform/test_hold.h"

void holdForTest(const char*) {}
