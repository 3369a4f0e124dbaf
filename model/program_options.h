#ifndef TENDON_MODEL_PROGRAM_OPTIONS_H_
#define TENDON_MODEL_PROGRAM_OPTIONS_H_

#include <string>
#include <vector>

#include "model/language.h"

// Both programs' command lines: an argument beginning "--" (or -h, /?) is an
// option wherever it stands until "--", after which each is a folder. Each
// program keeps its own options and its rule for a question beside other
// arguments.
enum class ArgumentKind { kFolder, kOptionsEnd, kHelp, kVersion, kOption };

// What `argument` is; after "--" (`optionsEnded`) always a folder.
ArgumentKind argumentKind(const std::string& argument, bool optionsEnded);

// The language a --lang value ("zh", "en") names; false, `language`
// untouched, for any other.
bool languageNamed(const std::string& code, Language& language);

// The language `--lang zh` or `--lang en` before "--" asks for (the last
// wins), else `userLanguage`; any other --lang value is the program's to
// call a mistake.
Language chosenLanguage(const std::vector<std::string>& arguments, const Language& userLanguage);

#endif  // TENDON_MODEL_PROGRAM_OPTIONS_H_
