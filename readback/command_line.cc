#include "readback/command_line.h"

#include "model/program_options.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"
#include "readback/program_texts.h"

namespace {

// An argument as a message shows it.
std::string shownArgument(const std::string& argument) {
  return visibleControlBytesInLine(narrowTextToUtf8(argument));
}

// The first mistake found; later ones are not looked for.
void mistake(InspectArguments& parsed, InspectMistake which, const std::string& argument) {
  if (parsed.kind == InspectArguments::kMistake) return;
  parsed.kind = InspectArguments::kMistake;
  parsed.mistake = inspectMistakeText(parsed.language, which, shownArgument(argument));
}

bool isQuestion(ArgumentKind kind) {
  return kind == ArgumentKind::kHelp || kind == ArgumentKind::kVersion;
}

// What the options counted, for the checks once all are read.
struct OptionCounts {
  bool anyOption = false;
  std::size_t questions = 0;
  std::size_t languageArguments = 0;
};

// The file a report option names, from the argument after it ("" when
// there is none).
void takeReportFile(InspectArguments& parsed, const std::string& option, const std::string& value,
                    std::string& file) {
  if (value.empty() || value[0] == '-') {
    mistake(parsed, InspectMistake::kNeedsFileName, option);
  } else if (!file.empty()) {
    mistake(parsed, InspectMistake::kGivenTwice, option);
  }
  file = value;
}

// Takes the option arguments[i] (of `kind`, no folder and no "--"), with
// its value; returns the index of the last argument it took.
std::size_t takeOption(const std::vector<std::string>& arguments, std::size_t i, ArgumentKind kind,
                       InspectArguments& parsed, OptionCounts& counts) {
  const std::string& arg = arguments[i];
  const bool hasValue = i + 1 < arguments.size();
  std::string* file = arg == "--svg"    ? &parsed.svgFile
                      : arg == "--html" ? &parsed.htmlFile
                      : arg == "--csv"  ? &parsed.csvFile
                                        : nullptr;
  if (file != nullptr) {
    takeReportFile(parsed, arg, hasValue ? arguments[i + 1] : std::string(), *file);
    return hasValue ? i + 1 : i;
  }
  if (arg == "--lang") {
    Language named;
    if (!hasValue || !languageNamed(arguments[i + 1], named)) {
      mistake(parsed, InspectMistake::kLanguageValue, arg);
    }
    counts.languageArguments += 2;
    return hasValue ? i + 1 : i;
  }
  if (arg == "--json") {
    parsed.json = true;
  } else if (arg == "--preview") {
    parsed.preview = true;
  } else if (isQuestion(kind)) {
    ++counts.questions;
    parsed.kind = parsed.kind == InspectArguments::kMistake ? parsed.kind
                  : kind == ArgumentKind::kVersion          ? InspectArguments::kVersion
                                                            : InspectArguments::kHelp;
  } else {
    mistake(parsed, InspectMistake::kUnknownOption, arg);
  }
  return i;
}

// Beside a folder or another option, a question would silently inspect
// nothing.
void checkQuestionAlone(const std::vector<std::string>& arguments, const OptionCounts& counts,
                        InspectArguments& parsed) {
  if (counts.questions + counts.languageArguments >= arguments.size()) return;
  for (const std::string& arg : arguments) {
    if (isQuestion(argumentKind(arg, false))) {
      mistake(parsed, InspectMistake::kNotAlone, arg);
      return;
    }
  }
}

// Two reports given one name would be lost.
void checkReportNames(InspectArguments& parsed) {
  for (const std::string* report : {&parsed.svgFile, &parsed.htmlFile, &parsed.csvFile}) {
    for (const std::string* other : {&parsed.svgFile, &parsed.htmlFile, &parsed.csvFile}) {
      if (report < other && !report->empty() && *report == *other) {
        mistake(parsed, InspectMistake::kSameReportName, *report);
      }
    }
  }
}

// One folder, or the folders of a drop.
void checkFolders(const std::vector<std::string>& arguments, bool dropped,
                  InspectArguments& parsed) {
  parsed.dropped = dropped;
  if (parsed.folders.empty()) {
    parsed.kind = InspectArguments::kMistake;
    if (!arguments.empty()) parsed.mistake = noFolderGivenText(parsed.language);
  } else if (parsed.folders.size() > 1 && !parsed.dropped) {
    mistake(parsed, InspectMistake::kSecondFolder, parsed.folders[1]);
  }
}

}  // namespace

InspectArguments parseInspectArguments(const std::vector<std::string>& arguments,
                                       const Language& userLanguage, bool ownWindow) {
  InspectArguments parsed;
  // The language first, so that every mistake is told in it.
  parsed.language = chosenLanguage(arguments, userLanguage);
  bool optionsEnded = false;
  OptionCounts counts;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const ArgumentKind kind = argumentKind(arguments[i], optionsEnded);
    if (kind == ArgumentKind::kFolder) {
      parsed.folders.push_back(arguments[i]);
      continue;
    }
    counts.anyOption = true;
    if (kind == ArgumentKind::kOptionsEnd) {
      optionsEnded = true;
    } else {
      i = takeOption(arguments, i, kind, parsed, counts);
    }
  }
  if (parsed.kind == InspectArguments::kMistake) return parsed;
  if (counts.questions > 0) {
    checkQuestionAlone(arguments, counts, parsed);
    return parsed;
  }
  checkReportNames(parsed);
  checkFolders(arguments, ownWindow && !counts.anyOption && !parsed.folders.empty(), parsed);
  return parsed;
}
