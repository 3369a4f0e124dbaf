#include "platform/process.h"

void prepareProcessForFileErrors() {}
