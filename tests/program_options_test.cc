/*
 * Checks two steps of reading a command line: what a single argument is, given whether the options
 * have already ended, and which language a whole argument list picks over the user's own. Each
 * loop hands a row's inputs to the function under test and compares the answer with the rest of
 * the row, so a new case is just a new row.
 */
#include "model/program_options.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

TEST(ProgramOptions, EachArgumentIsReadAsBothProgramsReadIt) {
  struct Case {
    const char* argument;
    bool optionsEnded;
    ArgumentKind kind;
  };
  const Case cases[] = {
      {"--help", false, ArgumentKind::kHelp},   {"-h", false, ArgumentKind::kHelp},
      {"/?", false, ArgumentKind::kHelp},       {"--version", false, ArgumentKind::kVersion},
      {"--", false, ArgumentKind::kOptionsEnd}, {"--lang", false, ArgumentKind::kOption},
      {"--HELP", false, ArgumentKind::kOption}, {"-x", false, ArgumentKind::kFolder},
      {"-", false, ArgumentKind::kFolder},      {"", false, ArgumentKind::kFolder},
      {"bridge", false, ArgumentKind::kFolder}, {"--help", true, ArgumentKind::kFolder},
      {"--", true, ArgumentKind::kFolder},      {"/?", true, ArgumentKind::kFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(argumentKind(c.argument, c.optionsEnded), c.kind)
        << c.argument << " " << c.optionsEnded;
  }
}

TEST(ProgramOptions, TheLastLanguageGivenBeforeTheEndOfOptionsWins) {
  struct Case {
    std::vector<std::string> arguments;
    bool userChinese;
    bool chinese;
  };
  // An unknown value such as "fr", or "--lang" with nothing after it, leaves the user's language
  // in force.
  const Case cases[] = {
      {{}, true, true},
      {{"--lang", "en"}, true, false},
      {{"--lang", "zh"}, false, true},
      {{"--lang", "zh", "--lang", "en"}, false, false},
      {{"--lang", "fr"}, true, true},
      {{"--lang"}, true, true},
      {{"--", "--lang", "en"}, true, true},
      {{"x", "--lang", "en", "--"}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        chosenLanguage(c.arguments, c.userChinese ? kChinese : kEnglish).id == LanguageId::kChinese,
        c.chinese)
        << ::testing::PrintToString(c.arguments);
  }
}
