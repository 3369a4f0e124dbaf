#include "model/program_options.h"

ArgumentKind argumentKind(const std::string& argument, bool optionsEnded) {
  if (optionsEnded) return ArgumentKind::kFolder;
  if (argument == "--help" || argument == "-h" || argument == "/?") return ArgumentKind::kHelp;
  if (argument == "--version") return ArgumentKind::kVersion;
  if (argument == "--") return ArgumentKind::kOptionsEnd;
  return argument.rfind("--", 0) == 0 ? ArgumentKind::kOption : ArgumentKind::kFolder;
}

Language chosenLanguage(const std::vector<std::string>& arguments, const Language& userLanguage) {
  Language chosen = userLanguage;
  for (std::size_t i = 0; i + 1 < arguments.size() && arguments[i] != "--"; ++i) {
    if (arguments[i] == "--lang" && (arguments[i + 1] == "zh" || arguments[i + 1] == "en")) {
      chosen = arguments[i + 1] == "zh" ? kChinese : kEnglish;
    }
  }
  return chosen;
}
