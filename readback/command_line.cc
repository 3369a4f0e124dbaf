#include "readback/command_line.h"

#include "model/program_options.h"
#include "platform/console_io.h"
#include "platform/gbk_text.h"

namespace {

// An argument as a message shows it.
std::string shownArgument(const std::string& argument) {
  return visibleControlBytesInLine(narrowTextToUtf8(argument));
}

// The first mistake found; later ones are not looked for.
void mistake(InspectArguments& parsed, const std::string& english, const std::string& chinese,
             const std::string& argument) {
  if (parsed.kind == InspectArguments::kMistake) return;
  parsed.kind = InspectArguments::kMistake;
  parsed.mistake = parsed.language.say(english, chinese, {{"argument", shownArgument(argument)}});
}

bool isQuestion(ArgumentKind kind) {
  return kind == ArgumentKind::kHelp || kind == ArgumentKind::kVersion;
}

}  // namespace

InspectArguments parseInspectArguments(const std::vector<std::string>& arguments,
                                       const Language& userLanguage, bool ownWindow) {
  InspectArguments parsed;
  // The language first, so that every mistake is told in it.
  parsed.language = chosenLanguage(arguments, userLanguage);
  bool optionsEnded = false;
  bool anyOption = false;
  std::size_t questions = 0;
  std::size_t languageArguments = 0;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& arg = arguments[i];
    const ArgumentKind kind = argumentKind(arg, optionsEnded);
    if (kind == ArgumentKind::kFolder) {
      parsed.folders.push_back(arg);
      continue;
    }
    anyOption = true;
    const bool hasValue = i + 1 < arguments.size();
    std::string* file = arg == "--svg"    ? &parsed.svgFile
                        : arg == "--html" ? &parsed.htmlFile
                        : arg == "--csv"  ? &parsed.csvFile
                                          : nullptr;
    if (kind == ArgumentKind::kOptionsEnd) {
      optionsEnded = true;
    } else if (file != nullptr) {
      const std::string value = hasValue ? arguments[i + 1] : std::string();
      if (value.empty() || value[0] == '-') {
        mistake(
            parsed,
            "{argument} needs a file name after it (a name that begins with - is written ./-name)",
            "{argument} 后面要有文件名（以 - 开头的文件名写作 ./-名称）", arg);
      } else if (!file->empty()) {
        mistake(parsed, "{argument} is given twice", "{argument} 给出了两次", arg);
      }
      *file = value;
      if (hasValue) ++i;
    } else if (arg == "--lang") {
      if (!hasValue || (arguments[i + 1] != "zh" && arguments[i + 1] != "en")) {
        mistake(parsed, "{argument} takes zh or en", "{argument} 后面要有 zh 或 en", arg);
      }
      if (hasValue) ++i;
      languageArguments += 2;
    } else if (arg == "--json") {
      parsed.json = true;
    } else if (arg == "--preview") {
      parsed.preview = true;
    } else if (isQuestion(kind)) {
      ++questions;
      parsed.kind = parsed.kind == InspectArguments::kMistake ? parsed.kind
                    : kind == ArgumentKind::kVersion          ? InspectArguments::kVersion
                                                              : InspectArguments::kHelp;
    } else {
      mistake(parsed, "unknown option: {argument}", "未知的选项：{argument}", arg);
    }
  }
  if (parsed.kind == InspectArguments::kMistake) return parsed;
  if (questions > 0) {
    // Beside a folder or another option, a question would silently inspect
    // nothing.
    if (questions + languageArguments < arguments.size()) {
      for (const std::string& arg : arguments) {
        if (isQuestion(argumentKind(arg, false))) {
          mistake(parsed, "{argument} is asked alone: nothing was inspected",
                  "{argument} 要单独给出：没有检查任何内容", arg);
          break;
        }
      }
    }
    return parsed;
  }
  // Two reports given one name would be lost.
  for (const std::string* report : {&parsed.svgFile, &parsed.htmlFile, &parsed.csvFile}) {
    for (const std::string* other : {&parsed.svgFile, &parsed.htmlFile, &parsed.csvFile}) {
      if (report < other && !report->empty() && *report == *other) {
        mistake(parsed, "two reports are named {argument}", "两个报告都命名为 {argument}", *report);
      }
    }
  }
  parsed.dropped = ownWindow && !anyOption && !parsed.folders.empty();
  if (parsed.folders.empty()) {
    parsed.kind = InspectArguments::kMistake;
    if (!arguments.empty()) {
      parsed.mistake = parsed.language.say("no folder given", "没有给出文件夹");
    }
  } else if (parsed.folders.size() > 1 && !parsed.dropped) {
    mistake(parsed, "one folder at a time: {argument} is a second",
            "一次只检查一个文件夹：{argument} 是第二个", parsed.folders[1]);
  }
  return parsed;
}
