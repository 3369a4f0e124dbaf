/*
 * Classifies arguments by exact spelling, then by a leading "--", and scans for the language
 * separately.
 */
#include "model/program_options.h"

ArgumentKind argumentKind(const std::string& argument, bool optionsEnded) {
  if (optionsEnded) return ArgumentKind::kFolder;
  if (argument == "--help" || argument == "-h" || argument == "/?") return ArgumentKind::kHelp;
  if (argument == "--version") return ArgumentKind::kVersion;
  if (argument == "--") return ArgumentKind::kOptionsEnd;
  return argument.rfind("--", 0) == 0 ? ArgumentKind::kOption : ArgumentKind::kFolder;
}

bool languageNamed(const std::string& code, Language& language) {
  if (code != "zh" && code != "en") return false;
  language = code == "zh" ? kChinese : kEnglish;
  return true;
}

Language chosenLanguage(const std::vector<std::string>& arguments, const Language& userLanguage) {
  Language chosen = userLanguage;
  // Comparing i + 1 keeps the value's index in range, so a trailing --lang is ignored.
  for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
    // A refused value changes nothing: "--lang en --lang fr" stays English.
    if (arguments[i] == "--lang") languageNamed(arguments[i + 1], chosen);
  }
  return chosen;
}
