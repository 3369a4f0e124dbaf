#ifndef TENDON_MODEL_PROGRAM_OPTIONS_H_
#define TENDON_MODEL_PROGRAM_OPTIONS_H_

#include <string>
#include <vector>

#include "model/language.h"

// How both programs read their command lines: an argument that begins with
// "--" (or is -h or /?) is an option wherever it stands, until "--" itself,
// after which every argument is a folder. Each program keeps its own
// options and its own rule for a question given beside other arguments.
enum class ArgumentKind { kFolder, kOptionsEnd, kHelp, kVersion, kOption };

// What `argument` is; after "--" (`optionsEnded`) always a folder.
ArgumentKind argumentKind(const std::string& argument, bool optionsEnded);

// The language a --lang value names ("zh", "en"); false, and `language`
// untouched, for any other value.
bool languageNamed(const std::string& code, Language& language);

// The language `--lang zh` or `--lang en` before "--" asks for (the last
// given wins), else `userLanguage`; a --lang with any other value is left to
// the program to call a mistake.
Language chosenLanguage(const std::vector<std::string>& arguments, const Language& userLanguage);

#endif  // TENDON_MODEL_PROGRAM_OPTIONS_H_
