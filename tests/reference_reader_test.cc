// The fast reader held to the plain one: tricky and generated sources,
// read whole, fed in blocks and merged from pieces, against the reference
// reader field by field.
#include "tests/reference_reader.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/held_key.h"
#include "reader/source_file.h"
#include "reader/source_lines.h"
#include "reader/source_reader.h"
#include "tests/source_pieces_support.h"
#include "tests/test_support.h"

namespace {

using namespace std::string_literals;

// Reads `source` whole and in pieces of random sizes, both against the
// reference reader, and its lines as the reference tells them.
void expectReadAsTheReference(const std::string& source, std::mt19937_64& random) {
  const TendonTable reference = referenceReadTendons(source);
  SourceLineReport lines;
  EXPECT_EQ(tableDifference(readTendonTableFromText(source, &lines), reference), "");
  EXPECT_EQ(lineVerdictDifference(lines, referenceLineReport(source, reference)), "") << "lines";
  // Lines that the pieces cut are held as the reader holds them: told alike.
  TendonTable inPieces;
  SourceLineReport piecesLines;
  readWholeSource(
      [&](SourceReaderState& state) {
        for (std::size_t at = 0; at < source.size();) {
          const std::size_t piece = std::min<std::size_t>(1 + random() % 64, source.size() - at);
          state.feed(source.data() + at, piece);
          at += piece;
        }
        return true;
      },
      inPieces, &piecesLines);
  EXPECT_EQ(tableDifference(inPieces, reference), "") << "in pieces";
  EXPECT_EQ(lineReportDifference(piecesLines, lines), "") << "lines in pieces";
  // Read as separate pieces of whole lines and merged, as large files are.
  std::vector<std::size_t> cuts;
  const std::size_t pieces = 1 + random() % 6;
  for (std::size_t p = 1; p < pieces && !source.empty(); ++p)
    cuts.push_back(random() % source.size());
  std::sort(cuts.begin(), cuts.end());
  EXPECT_EQ(tableDifference(readTendonTableInPieces(source, cuts), reference), "")
      << "merged pieces";
}

// Lines whose keys are `n` bytes long (or about), each made long enough to
// be held as its tokens.
std::string longKeyLines(std::size_t n) {
  const std::string tail = " " + std::string(kHeldLineBytes, 't') + "\n";
  const auto run = [](char c, std::size_t count) { return std::string(count, c); };
  return "TDN[1]." + run('Q', n) + " = 1" + tail + "TDN[1]." + run('Q', n - 1) + "R = 1" + tail +
         "TDN[0]." + run('Q', n) + " = 1" + tail + "TDN[2].Group" + run('g', n) + "=2" + tail +
         "TDN[2].VGeo[1].X" + run('x', n) + "= 1" + tail + "TDN[2].VGeo[1].X" + run('x', n) +
         " = 5" + tail + "TDN[2].VGeo[" + run('0', n) + "3].X = 7" + tail + "TDN[2].VGeo[+" +
         run('0', n) + "2].Y = 8" + tail + "TDN[2].VGeo[-" + run('0', n) + "1].Z = 9" + tail +
         "TDN[2].VGeo[" + run('0', n) + "4].Y = 1" + tail + "TDN[2].VGeo[" + run('0', n) +
         "2147483648].X = 1" + tail + "TDN[2].VGeo[" + run('0', n) + "].X = 1" + tail +
         "TDN[2].VGeo[1" + run('x', n) + "].Y = 4" + tail + "TDN[2].VGeo[2]." + run('0', n) +
         "z = 3" + tail + "TDN[2].VGeo[" + run('0', n) + "2]xX = 6" + tail;
}

TEST(ReferenceReader, TrickySourcesReadAsTheReference) {
  const std::string sources[] = {
      "",
      "TDN[1].Name = \"A\";\r\nTDN[01].SK = 5\nTDN[1].SK=7\nTDN[2]..nS\t=\t+12\n",
      "  \t TDN[2].K \t\v\f  =\r\r 0.25 trailing words 99\r\nTDN[2].M\t:\t15-7;x y\n"
      "TDN[2].MU = 0.5" +
          std::string(1, '\0') + "9\n" + std::string(1, '\0') + "TDN[3].SK = 7\n",
      "xTDN[4].SK = 1\nTDNx.TDN[5].SK = 2\nTDN[1234].SK = 3\ntdn[6].SK = 4\nTDN[7]x.SK = 5\n",
      "TDN[0].Name = \"ZERO\";\nTDN[1].VGeo[0].X = 1\nTDN[1].VGeo[-1].X = 2\nTDN[1].VGeo[981].X = "
      "3\n"
      "TDN[1].VGeo[980].Y = 4\nTDN[1].VGeo[+7].X = 5\nTDN[1].VGeo[007].Z = 6\nTDN[1].VGeo[3]\n"
      "TDN[1].VGeo[2147483648].X = 7\nTDN[1].VGeo[a].X = 8\nTDN[1].VGeoX = 9\nTDN[1].VGeo[].X = "
      "1\n",
      // Around the shape of a point line that is read in one pass.
      "TDN[1].VGeo[1].X\nTDN[1].VGeo[2].Xx = 1\nTDN[1].VGeo[3]. = 2\nTDN[1].VGeo[4].5 = 3\n"
      "TDN[1].VGeo[0005].X = 4\nTDN[1].VGeo[1000].X = 5\nTDN[0].VGeo[6].X = 6\n"
      "TDN[1234].VGeo[7].X = 7\nTDN[12].VGeo[12].Y\t=\t-1.5\nTDN[1].VGeo[8].X=8\n"
      " TDN[2].VGeo[9].Z = 9\nTDN[02].VGeo[009].Z = 10 11\nTDN[2].VGeo[10]X = "
      "12\nTDN[3].VGeo[1].\n",
      "TDN[3].bLT = 01\nTDN[3].bRT = 2\nTDN[3].bVL = +1\nTDN[3].bVR = -0\nTDN[3].nW = 99999999999\n"
      "TDN[3].nS = -99999999999\nTDN[3].DL = 0x10\nTDN[3].TubeType = 7.9\nTDN[3].A = 1e400\n",
      "TDN[1].Name\nTDN[1].Name =\nTDN[2].Name = ab\nTDN[3].Name = abc\nTDN[4].Name = "
      "\xB8\xD6\xCA\xF8\n"
      "TDN[1].Name = \"two words\";\nTDN[2].nS = 1\nTDN[1].nS = 2\nTDN[999].nS = 3",
      "TDN[5].SK" + std::string(5000, ' ') + "=" + std::string(3000, '\t') + "12.5 tail\n" +
          "TDN[5].Name " + std::string(9000, 'n') + " " + std::string(7000, 'v') + "\r\n",
      // A text value no output holds, about the bytes its record keeps, in
      // lines held whole and held as their tokens.
      "TDN[1].M = " + std::string(4000, 'm') + "\nTDN[2].M = " + std::string(4095, 'm') +
          "\nTDN[3].M = " + std::string(4096, 'm') + "\nTDN[4].M = " + std::string(4097, 'm') +
          "\nTDN[5].M" + std::string(5000, ' ') + "= " + std::string(5000, 'm') + " tail\r\n",
      // Four digits are no prefix, however many of them are zeros.
      "TDN[0001].VGeo[1].X = 5\nTDN[0001].SK = 5\nTDN[0002].VGeo[12].Y = 1\nTDN[2].VGeo[1].X = 2\n"
      "TDN[01].VGeo[0001].X = 3\nTDN[001].VGeo[980].X = 4\nTDN[1].VGeo[981].X = 5\n",
      // Mantissas of 15, 16 and 17 digits, and the fast path's edges.
      "TDN[1].SK = 123456789012345\nTDN[1].MU = 1234567890123456\nTDN[1].K = 12345678901234567\n"
      "TDN[1].SR = 9007199254740993\nTDN[1].A = 0.1000000000000000055511151231257827\n"
      "TDN[1].VGeo[1].X = 2.2250738585072011e-308\nTDN[1].VGeo[1].Y = 4.9406564584124654e-324\n"
      "TDN[1].VGeo[1].Z = 1.7976931348623157e308\nTDN[1].VGeo[2].X = 1e22\nTDN[1].VGeo[2].Y = "
      "1e23\n",
      // A carriage return among the tokens, after the value, alone.
      "TDN[1].SK\r= 5\nTDN[1].MU = 5\r\r\nTDN[1].K = 5\rTDN[1].SR = 1\nTDN[1].Name\rTDN[1].nW = "
      "5\n",
      // Point lines at the edges of their reading straight from the block:
      // how the number ends, the blanks around the second token, what ends
      // the line; a Y beyond the last X, and a last line without its feed.
      "TDN[1].VGeo[1].X = 1.5\r\nTDN[1].VGeo[1].Y = -0\r\r\nTDN[1].VGeo[1].Z = .5\rTDN[1].SK = 2\n"
      "TDN[1].VGeo[2].X = 1.\nTDN[1].VGeo[2].Y = 1e5\nTDN[1].VGeo[2].Z = 1e\nTDN[1].VGeo[3].X = "
      "1.5 \n"
      "TDN[1].VGeo[3].Y = 1.5;\nTDN[1].VGeo[3].Z = 12345678901234567890\nTDN[1].VGeo[4].X = "
      "9007199254740993\n"
      "TDN[1].VGeo[4].Y = 0.12345678901234567890123\nTDN[1].VGeo[4].Z =\v7\nTDN[1].VGeo[5].X "
      "\xB5\xC8 8\n"
      "TDN[1].VGeo[5].Y \x01 9\nTDN[1].VGeo[5].Z  \t=\t 10\nTDN[1].VGeo[6].X =1\nTDN[1].VGeo[6].Y "
      "= \n"
      "TDN[1].VGeo[7].Y = 3\nTDN[1].VGeo[6].Z = +4" +
          std::string(1, '\0') + "5\nTDN[1].VGeo[8].X = 6",
      // Keys about the bytes held of them, in lines held as their tokens: a
      // '=' past them, a point's index of many leading zeros, its sign and
      // its last bytes far from its start.
      longKeyLines(kHeldKeyBytes - 1),
      longKeyLines(kHeldKeyBytes),
      longKeyLines(kHeldKeyBytes + 1),
      longKeyLines(3 * kHeldKeyBytes),
  };
  std::mt19937_64 random(7);
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 60));
    expectReadAsTheReference(source, random);
  }
}

// Number tokens far longer than a line is held whole: held in part, they
// read as the whole token reads, to the bit and to the verdict.
// The digits of 5^power: 2^-power is they, `power` places after the point.
std::string digitsOfFiveToThe(int power) {
  std::string digits = "1";  // least significant first
  for (int p = 0; p < power; ++p) {
    int carry = 0;
    for (char& d : digits) {
      const int product = (d - '0') * 5 + carry;
      d = static_cast<char>('0' + product % 10);
      carry = product / 10;
    }
    if (carry > 0) digits += static_cast<char>('0' + carry);
  }
  return std::string(digits.rbegin(), digits.rend());
}

TEST(ReferenceReader, LongNumberTokensReadAsTheWholeToken) {
  const auto run = [](char c, std::size_t n) { return std::string(n, c); };
  // The reference reads with the C library's strtod, which is the judge
  // only where it rounds numbers of thousands of digits correctly.
  if (referenceDecimal("1" + run('0', 20000) + "e-20000") != 1.0) {
    GTEST_SKIP() << "this C library's strtod misreads numbers of thousands of digits";
  }
  // Halfway between the two least doubles, 2^-1075, in all its 751
  // significant digits, and halfway between 1 and the next double, 2^-53.
  const std::string leastHalfway = digitsOfFiveToThe(1075) + "e-1075";
  const std::string halfwayAboveOne =
      "1." + run('0', 53 - digitsOfFiveToThe(53).size()) + digitsOfFiveToThe(53);
  const std::size_t n = 20000;
  const std::string far = std::to_string(n);
  const std::string farther = std::to_string(n + 1);
  const std::string tokens[] = {
      // Many digits before the point, and after it.
      "1" + run('0', n),
      "1" + run('0', n) + "e-" + far,
      "1" + run('0', n) + "1e-" + farther,
      run('3', n) + "." + run('3', n) + "e-" + std::to_string(n - 3),
      "0." + run('3', n),
      "-0." + run('9', n) + "e2",
      // Leading zeros, before the point and after it.
      run('0', n) + "1.5",
      "-" + run('0', n) + "7",
      "0." + run('0', n) + "15e" + std::to_string(n + 1 - 289),
      "." + run('0', n),
      "-" + run('0', n),
      "." + run('0', n) + "e5",
      "0." + run('0', n) + "1",
      // Halfway between two doubles, decided by a digit far out or by none.
      "9007199254740993." + run('0', n) + "1",
      "9007199254740993." + run('0', n),
      "9007199254740993" + run('0', n) + "1e-" + farther,
      "9007199254740993" + run('0', n + 1) + "e-" + farther,
      run('0', n) + leastHalfway,
      run('0', n) + digitsOfFiveToThe(1075) + run('0', n) + "1e-" + std::to_string(1075 + n + 1),
      run('0', n) + halfwayAboveOne,
      run('0', n) + halfwayAboveOne + run('0', n) + "1",
      "0." + run('0', n) + halfwayAboveOne.substr(2) + run('0', n) + "1e" + std::to_string(n + 1),
      run('0', n) + halfwayAboveOne.substr(0, 30) + run('9', n),
      "2.2250738585072011" + run('0', n) + "1e-308",
      "4.9406564584124654" + run('0', n) + "1e-324",
      // Exponents of many digits, from the start of the token or far into it.
      "1e" + run('0', n) + "5",
      "1e-" + run('0', n) + "320",
      "-1e" + run('0', n) + "308",
      "1e1" + run('0', n),
      "1e-" + run('1', n),
      "-1e+" + run('9', n),
      "0e" + run('9', n),
      "1" + run('0', n) + "e-" + run('0', n) + far,
      run('0', n) + "1e" + run('9', n),
      "1." + run('0', n) + "e-" + run('9', n),
      // What ends the number after many digits.
      run('1', n) + "x",
      "1." + run('1', n) + "x",
      run('1', n) + ";",
      run('1', n) + ";;",
      run('1', n) + ";x",
      run('0', n) + "7",
      run('0', n) + "7x",
      run('0', n) + "7;",
      run('0', n) + "7.5",
      run('0', n) + "7e5",
      run('1', n) + "e",
      run('1', n) + "e+",
      run('1', n) + "e+x",
      "1." + run('0', n) + "e;",
      run('1', n) + "..",
      "1e5" + run('x', n),
      "-" + run('x', n),
      run('.', n),
      "1" + run('0', n) + "e" + far + ".5",
      // A letter after a million digits.
      run('7', 1000000) + "x",
  };
  std::mt19937_64 random(35);
  for (const std::string& token : tokens) {
    SCOPED_TRACE(token.substr(0, 40) + "... (" + std::to_string(token.size()) + " bytes)");
    const std::string source = "TDN[1].Name = \"A\";\nTDN[1].K = " + token +
                               "\nTDN[1].nW = " + token + "\r\nTDN[1].VGeo[1].X = " + token +
                               "\nTDN[1].bLT = " + token + "\nTDN[1].bRT = " + token +
                               " x\nTDN[1].SK = " + token;
    // In blocks, as a file is read: each long line is then held in part.
    TendonTable table;
    SourceLineReport lines;
    readWholeSource(
        [&](SourceReaderState& reader) {
          for (std::size_t at = 0; at < source.size(); at += 1000) {
            reader.feed(source.data() + at, std::min<std::size_t>(1000, source.size() - at));
          }
          return true;
        },
        table, &lines);
    const TendonTable reference = referenceReadTendons(source);
    EXPECT_EQ(tableDifference(table, reference), "");
    EXPECT_EQ(lineVerdictDifference(lines, referenceLineReport(source, reference)), "");
    expectReadAsTheReference(source, random);
  }
}

TEST(ReferenceReader, GeneratedSourcesReadAsTheReference) {
  const char* const keys[] = {"Name",  "M",    "nW",   "nS",   "TubeType",   "DL",  "SK",  "A",
                              "MU",    "K",    "SR",   "bLT",  "bRT",        "bVL", "bVR", "Sk",
                              "VGeo[", "VGeo", "SK=1", "vgeo", "VGeo[1].Z=", "LONG"};
  const char* const values[] = {"1",      "0",          "-0",          "+1",   "2.5e-3", "1e",
                                "\"N\";", "\xB8\xD6xy", "99999999999", "abc",  "1,5",    "",
                                "0x1",    "1e-330",     "-7",          "\"N\""};
  const char* const spaces[] = {" ", "\t", "  ", "\v", "\r"};
  // A point's index with a sign or zeros before it, and the ways a point's
  // key can end.
  const char* const indexStarts[] = {"", "", "+", "-", "0", "+0"};
  const char* const keyEnds[] = {"].X", "].Y", "].Z", "].x", "]..X", "]..Y", "x].X", "].X=", "]"};
  // Lines that are no tendon lines, some hiding one after a carriage return.
  const char* const others[] = {"; tendon 2\rTDN[2].SK = 5\r", "; comment\r; more\r",
                                "PRJ 1\r tdn[3].nW = 1", "other data", "; the TDN[2] block"};
  const std::string blanks(70000, ' ');
  std::mt19937_64 random(99);
  for (int round = 0; round < 300; ++round) {
    std::string source;
    const int lines = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < lines; ++i) {
      if (random() % 12 == 0) {
        source += others[random() % std::size(others)];
        source += random() % 4 ? "\n" : "\r\n";
        continue;
      }
      // Now and then a line longer than a block, its first token or its
      // value past the blanks.
      const bool longLine = random() % 40 == 0;
      if (longLine && random() % 2 == 0) source += blanks;
      const int tendon = static_cast<int>(random() % 12);
      source += random() % 9 == 0 ? "TDN[0" + std::to_string(tendon) + "]."
                                  : "TDN[" + std::to_string(tendon) + "].";
      std::string key = keys[random() % std::size(keys)];
      if (key == "VGeo[") {
        key += indexStarts[random() % std::size(indexStarts)] +
               std::to_string(static_cast<int>(random() % 990) - 5) +
               keyEnds[random() % std::size(keyEnds)];
      } else if (key == "LONG") {
        // Keys no output holds, alike in their first 60 bytes.
        key = std::string(64, 'G') + std::to_string(random() % 3);
      }
      source += key;
      source += spaces[random() % std::size(spaces)];
      source += random() % 5 ? "=" : ":";
      source += spaces[random() % std::size(spaces)];
      if (longLine) source += blanks;
      source += values[random() % std::size(values)];
      source += random() % 4 ? "\n" : "\r\n";
    }
    SCOPED_TRACE(source);
    expectReadAsTheReference(source, random);
  }
}

// The reference's telling of lines, held to the format's own examples
// (docs/source-format.md): the judge of the reader needs a judge too.
struct ToldLine {
  std::string line;
  LineLoss lost;           // kNone: not lost
  const char* notCarried;  // the key noted, or nullptr
  bool kept;               // a key the reader keeps in the record
};

TEST(ReferenceReader, TellsEachLineByTheFormatsRules) {
  const ToldLine cases[] = {
      {"TDN[1].SK = 1500", LineLoss::kNone, nullptr, false},
      {"TDN[1].nW = 5;", LineLoss::kNone, nullptr, false},
      {"TDN[1].Name = \"N\";", LineLoss::kNone, nullptr, false},
      {"TDN[1].VGeo[1].Z = 2 and words", LineLoss::kNone, nullptr, false},
      {"TDN[1].VGeo[1].z = 2", LineLoss::kNone, nullptr, false},
      {"TDN[1].SK = 5\r", LineLoss::kNone, nullptr, false},
      {"other program data", LineLoss::kNone, nullptr, false},
      {"TDN[1].Group = 2", LineLoss::kNone, "Group", false},
      {"TDN[1].M = 15-7", LineLoss::kNone, "M", true},
      {"TDN[1].A = abc", LineLoss::kNone, "A", true},
      {"TDN[1].TubeType", LineLoss::kNone, "TubeType", true},
      {"TDN[1].bVL = 7", LineLoss::kNone, "bVL", true},
      {"TDN[1].bVR = 1,5", LineLoss::kNone, "bVR", true},
      {"TDN[1].tubetype = 1", LineLoss::kNone, "tubetype", false},
      {"TDN[1].Group=2", LineLoss::kNone, "Group=2", false},
      {"TDN[1].Sk = 5", LineLoss::kKeyCase, nullptr, false},
      {"TDN[1].vgeo[1].X = 5", LineLoss::kKeyCase, nullptr, false},
      {"TDN[1].SK=1500", LineLoss::kKeyGlued, nullptr, false},
      {"TDN[1].VGeo[1].Y=5", LineLoss::kKeyGlued, nullptr, false},
      {"TDN[1].VGeo[1].x = 5", LineLoss::kUnknownGeometry, nullptr, false},
      {"TDN[1].VGeo[2]..X = 5", LineLoss::kUnknownGeometry, nullptr, false},
      {"TDN[1].VGeo[+1].Y = 5", LineLoss::kNone, nullptr, false},
      {"TDN[1].VGeo = 5", LineLoss::kNone, "VGeo", false},
      {"TDN[1].Name = \"N\"", LineLoss::kNameForm, nullptr, false},
      {"TDN[1].SK =\r5", LineLoss::kCarriageReturn, nullptr, false},
      {"; tendon 2\rTDN[2].SK = 1", LineLoss::kCarriageReturn, nullptr, false},
      {"; tendon 2\rtendon 2", LineLoss::kNone, nullptr, false},
      {"; x\0TDN[2].SK = 1"s, LineLoss::kZeroByte, nullptr, false},
      {"TDN[1].SK = 1\0 x"s, LineLoss::kNone, nullptr, false},
      {"TDN[1].SK", LineLoss::kNoValue, nullptr, false},
      {"TDN[1].Name", LineLoss::kNoValue, nullptr, false},
      {"TDN[1].nW = abc", LineLoss::kNotANumber, nullptr, false},
      {"TDN[1].MU = 0,17", LineLoss::kReadInPart, nullptr, false},
      {"TDN[1].SK = 12abc", LineLoss::kReadInPart, nullptr, false},
      {"TDN[1].nW = 5;;", LineLoss::kReadInPart, nullptr, false},
      {"TDN[1].SK = 1e", LineLoss::kReadInPart, nullptr, false},
      {"TDN[1].nW = 99999999999", LineLoss::kBeyond32Bits, nullptr, false},
      {"TDN[1].bLT = 2", LineLoss::kFlagNotBinary, nullptr, false},
      {"TDN[1].VGeo[a].X = 1", LineLoss::kPointIndexNotNumber, nullptr, false},
      {"TDN[1].VGeo[0].X = 1", LineLoss::kPointOutOfRange, nullptr, false},
      {"TDN[1].VGeo[981].X = 1", LineLoss::kPointOutOfRange, nullptr, false},
      {"TDN[1].VGeo[99999999999].Z = 1", LineLoss::kPointOutOfRange, nullptr, false},
      {"TDN[1].VGeo[7].Y = 1", LineLoss::kBeyondLastX, nullptr, false},
      {"TDN[0].SK = 1", LineLoss::kTendonZero, nullptr, false},
      {"TDN[0].Group = 1", LineLoss::kTendonZero, nullptr, false},
      {"tdn[1].SK = 1", LineLoss::kPrefixCase, nullptr, false},
      {"TDN[1234].SK = 1", LineLoss::kNoPrefix, nullptr, false},
      {"TDN[1].SK = 5\rTDN[1].MU = 0.2", LineLoss::kCarriageReturn, nullptr, false},
      {"TDN[1].Group = 5\rTDN[1].MU = 0.2", LineLoss::kCarriageReturn, nullptr, false},
  };
  // Tendon 1 with point 1, before the line under test (line 3).
  const std::string base = "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n";
  for (const ToldLine& c : cases) {
    SCOPED_TRACE(c.line);
    const SourceLineReport told = referenceLineReport(base + c.line + "\n");
    EXPECT_EQ(told.lines, 3);
    if (c.lost == LineLoss::kNone) {
      EXPECT_EQ(told.lostCount, 0);
    } else {
      ASSERT_EQ(told.lost.size(), 1u);
      EXPECT_EQ(told.lost[0].why, c.lost);
      EXPECT_EQ(told.lost[0].line, 3);
    }
    if (c.notCarried == nullptr) {
      EXPECT_TRUE(told.notCarried.empty());
    } else {
      ASSERT_EQ(told.notCarried.size(), 1u);
      EXPECT_EQ(told.notCarried[0].key, c.notCarried);
      EXPECT_EQ(told.notCarried[0].kept, c.kept);
      EXPECT_EQ(told.notCarried[0].firstLine, 3);
    }
  }
}

// A source read from a file as the large ones are, in pieces on threads,
// however small: the size from which a source is cut into pieces is the
// reading's to choose.
TEST(ReferenceReader, ASmallFileReadInPiecesOnThreadsReadsAsTheReference) {
  std::string source;
  for (int t = 1; t <= 9; ++t) {
    source += "TDN[" + std::to_string(t % 4 + 1) + "].Name = \"" + std::to_string(t) + "\";\r\n";
    for (int i = 1; i <= 5; ++i) {
      source += "TDN[" + std::to_string(t % 4 + 1) + "].VGeo[" + std::to_string(i + t) +
                "].X = " + std::to_string(i * 0.1 + t) + "\nTDN[1].Sk = " + std::to_string(i) +
                "\n";
    }
  }
  ScopedTempDir folder;
  const std::string path = (folder.path() / "model.dbs").string();
  writeFileBytes(path, source);
  const TendonTable reference = referenceReadTendons(source);
  const SourceLineReport told = referenceLineReport(source, reference);
  for (const std::size_t block : {std::size_t{1}, std::size_t{7}, kSourceReadBlock}) {
    // From one thread to more than a machine has cores (the reading takes
    // no more than it has).
    for (unsigned threads = 1; threads <= 24; ++threads) {
      SCOPED_TRACE("blocks of " + std::to_string(block) + ", " + std::to_string(threads) +
                   " threads");
      TendonTable table;
      SourceLineReport lines;
      ASSERT_TRUE(readSourceTable(path, table, lines, block, threads, 2));
      EXPECT_EQ(tableDifference(table, reference), "");
      EXPECT_EQ(lineVerdictDifference(lines, told), "");
    }
  }
}

}  // namespace
