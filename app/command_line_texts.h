#ifndef TENDON_APP_COMMAND_LINE_TEXTS_H_
#define TENDON_APP_COMMAND_LINE_TEXTS_H_

#include <string>

#include "app/command_line.h"
#include "model/language.h"

// What the converter answers on its command line, in the user's language
// (UTF-8): --help, --version, and an argument not understood.

// The texts of --help and --version.
std::string helpText(const Language& say);
std::string versionText(const Language& say);

// Which argument was not understood, and why (one line).
std::string notUnderstoodText(const CommandLine& line, const Language& say);

#endif  // TENDON_APP_COMMAND_LINE_TEXTS_H_
