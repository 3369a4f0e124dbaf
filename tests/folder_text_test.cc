/*
 * Checks how typed input is split into folder texts: words at whitespace, or quoted texts that may
 * hold spaces. readFolderText takes one text per call from a stream buffer and returns false once
 * none is left. Two helpers call it until then, with a bound of 4096 bytes that their inputs stay
 * below; the last test calls it directly with a bound of 4 to see long texts cut.
 */
#include "app/folder_text.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The same FolderText is handed to every call, so a flag or text left over from the one before
// would show up in the next copy.
std::vector<FolderText> allFolderTexts(const std::string& input) {
  std::istringstream in(input);
  std::vector<FolderText> texts;
  FolderText folder;
  while (readFolderText(*in.rdbuf(), folder, 4096)) texts.push_back(folder);
  return texts;
}

std::vector<std::string> textsOf(const std::string& input) {
  std::vector<std::string> texts;
  for (const FolderText& folder : allFolderTexts(input)) texts.push_back(folder.text);
  return texts;
}

using Texts = std::vector<std::string>;

TEST(FolderText, WordsAreSplitAtWhitespace) {
  EXPECT_EQ(textsOf("   q\n"), Texts({"q"}));
  EXPECT_EQ(textsOf("\n\n\r\n  D:\\a D:\\b\n"), Texts({"D:\\a", "D:\\b"}));
  EXPECT_EQ(textsOf("/p/one\tq"), Texts({"/p/one", "q"}));
  EXPECT_EQ(textsOf("last-without-line-end"), Texts({"last-without-line-end"}));
  // \x81\x5C is one GBK character whose second byte is the ASCII backslash; the bytes must come
  // through unchanged.
  EXPECT_EQ(textsOf("\xD6\xD0\xCE\xC4\\\x81\x5C\r\n"), Texts({"\xD6\xD0\xCE\xC4\\\x81\x5C"}));
  EXPECT_EQ(textsOf(" \t\v\f\r\n"), Texts({}));
  EXPECT_EQ(textsOf(""), Texts({}));
}

TEST(FolderText, QuotedTextsRunToTheClosingQuoteOrTheLineEnd) {
  EXPECT_EQ(textsOf("\"C:\\My Projects\\b 1\" q"), Texts({"C:\\My Projects\\b 1", "q"}));
  EXPECT_EQ(textsOf("\"open to the end\r\nnext"), Texts({"open to the end", "next"}));
  EXPECT_EQ(textsOf("\"open to eof"), Texts({"open to eof"}));
  // An empty quoted text still counts as a text, and the closing quote ends it without whitespace
  // after it.
  EXPECT_EQ(textsOf("\"\"x"), Texts({"", "x"}));
  // A quote opens a quoted text only at the start of a word; inside one it is an ordinary byte.
  EXPECT_EQ(textsOf("a\"b c"), Texts({"a\"b", "c"}));

  const std::vector<FolderText> quotedQ = allFolderTexts("\"q\" q");
  ASSERT_EQ(quotedQ.size(), 2u);
  EXPECT_TRUE(quotedQ[0].quoted);
  EXPECT_EQ(quotedQ[0].text, "q");
  EXPECT_FALSE(quotedQ[1].quoted);
}

TEST(FolderText, AWordBeyondTheBoundKeepsOnlyItsStartAndNamesNothing) {
  struct BoundCase {
    std::string input;
    std::string text;
    bool tooLong;
  };
  // With a bound of 4, abcde keeps abcd and is too long. Only the last CR before the LF belongs to
  // the line end, so in the last row the first CR is a fifth byte.
  const BoundCase cases[] = {
      {"abcd next", "abcd", false},  // exactly the bound
      {"abcde next", "abcd", true},       {"\"ab cd\" next", "ab c", true},
      {"\"abc\r\nnext", "abc", false},  // the CR of the line end is not counted
      {"\"abcd\r\r\nnext", "abcd", true},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.input);
    std::istringstream in(c.input);
    FolderText folder;
    ASSERT_TRUE(readFolderText(*in.rdbuf(), folder, 4));
    EXPECT_EQ(folder.text, c.text);
    EXPECT_EQ(folder.tooLong, c.tooLong);
    // Whatever follows the long word is still read as the next one.
    ASSERT_TRUE(readFolderText(*in.rdbuf(), folder, 4));
    EXPECT_EQ(folder.text, "next");
  }
}

}  // namespace
