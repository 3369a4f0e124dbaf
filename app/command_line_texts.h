#ifndef TENDON_APP_COMMAND_LINE_TEXTS_H_
#define TENDON_APP_COMMAND_LINE_TEXTS_H_

#include <string>

#include "app/command_line.h"
#include "model/language.h"

// The converter's answers on its command line, in the user's language,
// UTF-8, each line ending in a line feed.

std::string helpText(const Language& say);
std::string versionText(const Language& say);

// Which argument was not understood, and why: one line.
std::string notUnderstoodText(const CommandLine& line, const Language& say);

#endif  // TENDON_APP_COMMAND_LINE_TEXTS_H_
