// The audit's pass through a source's lines, fed from memory in blocks of
// every size and finished with the converter's reading of the same source:
// a table of sources, each with every finding it must give.
#include "readback/source_audit.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/source_file.h"
#include "reader/source_reader.h"

namespace {

// The source is gone through twice: once by the audit in blocks of `block` bytes, once by the
// reader as a whole. finish() needs the table and the line report of that second reading, so it
// comes after both.
Findings auditOf(const std::string& source, std::size_t block) {
  Findings findings;
  SourceAudit audit("model.dbs", kEnglish, findings);
  audit.readLinesFromText(source, block);
  SourceLineReport lines;
  const TendonTable table = readTendonTableFromText(source, &lines);
  audit.finish(table, lines);
  findings.sortByLine();
  return findings;
}

std::string shown(const Finding& f) {
  return std::string(findingKindName(f.kind)) + " line " + std::to_string(f.line) + " tendon " +
         std::to_string(f.tendon) + ": " + f.text + "\n";
}

std::string shown(const Findings& findings) {
  std::string text;
  for (const Finding& f : findings.kept()) text += shown(f);
  return text;
}

struct Expected {
  FindingKind kind;
  std::int64_t line;  // 0: none
  int tendon;         // 0: none
  std::string text;   // what the finding's text holds
};

// `source` is a std::string because some cases hold a zero byte, where a plain C string would end.
struct AuditCase {
  const char* what;
  std::string source;
  std::vector<Expected> findings;  // all of them, in line order
};

// Every finding of `source` in order, the same wherever the blocks end.
void expectFindings(const AuditCase& c) {
  // Blocks of 1 byte split every number, name and CR LF; blocks of 7 put the borders at changing
  // places in the lines; 4096 bytes hold any source of these tables in one block.
  for (std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, kSourceReadBlock}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    const Findings findings = auditOf(c.source, block);
    // The sizes must agree before the loop indexes kept(). A failure here leaves only this
    // function, so the caller still goes on to its next case.
    ASSERT_EQ(findings.kept().size(), c.findings.size()) << shown(findings);
    for (std::size_t i = 0; i < c.findings.size(); ++i) {
      const Finding& f = findings.kept()[i];
      const Expected& e = c.findings[i];
      EXPECT_EQ(f.kind, e.kind) << shown(f);
      EXPECT_EQ(f.line, e.line) << shown(f);
      EXPECT_EQ(f.tendon, e.tendon) << shown(f);
      EXPECT_NE(f.text.find(e.text), std::string::npos) << shown(f) << "lacks: " << e.text;
      EXPECT_EQ(f.file, "model.dbs");
    }
  }
}

// In the tables a lost line is one that set nothing or was read only in part; a notice tells of
// input that was overridden, altered, left empty or not carried over.
constexpr FindingKind kNotice = FindingKind::kNotice;
constexpr FindingKind kLost = FindingKind::kLost;

// Tendon 1 with a name and point 1, before the lines under test (line 3 on).
const std::string kBase = "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n";

TEST(SourceAudit, KeysAndCoordinatesGivenTwice) {
  const AuditCase cases[] = {
      {"clean", kBase, {}},
      {"a key twice",
       kBase + "TDN[1].SK = 1\nTDN[1].SK = 2\n",
       {{kNotice, 4, 1, "SK is given twice: line 3 is overridden by this line"}}},
      {"a key three times",
       kBase + "TDN[1].nW = 1\nTDN[1].nW = 2\nTDN[1].nW = 3\n",
       {{kNotice, 4, 1, "nW is given twice: line 3 is"},
        {kNotice, 5, 1, "nW is given twice: line 4 is"}}},
      {"a Name twice",
       kBase + "TDN[1].Name = \"B1\";\n",
       {{kNotice, 3, 1, "Name is given twice: line 1"}}},
      {"a coordinate twice",
       kBase + "TDN[1].VGeo[1].X = 2\n",
       {{kNotice, 3, 1, "VGeo[1].X is given twice: line 2"}}},
      {"the same point written with leading zeros",
       kBase + "TDN[1].VGeo[001].X = 2\n",
       {{kNotice, 3, 1, "VGeo[001].X is given twice: line 2"}}},
      {"a coordinate read the general way",
       kBase + " TDN[1].VGeo[1].X = 2\n",
       {{kNotice, 3, 1, "VGeo[1].X is given twice: line 2"}}},
      {"the other axes of a point", kBase + "TDN[1].VGeo[1].Y = 2\nTDN[1].VGeo[1].Z = 3\n", {}},
      {"the same key of another tendon",
       kBase + "TDN[1].SK = 1\nTDN[2].Name = \"B2\";\n"
               "TDN[2].VGeo[1].X = 1\nTDN[2].SK = 1\n",
       {}},
      {"a key of tendon 0",
       kBase + "TDN[0].SK = 1\nTDN[0].SK = 2\n",
       {{kLost, 3, 0, "tendon number 0 has no place"},
        {kLost, 4, 0, "tendon number 0 has no place"}}},
      {"a key no output has a place for",
       kBase + "TDN[1].Force = 5\nTDN[1].Force = 6\n",
       {{kNotice, 3, 1,
         "not carried over: the outputs have no field for \"Force\" (2 lines, the first here)"}}},
      {"a point outside 1 to 980",
       kBase + "TDN[1].VGeo[981].X = 1\nTDN[1].VGeo[981].X = 1\n",
       {{kLost, 3, 1, "point 981 is outside 1 to 980"},
        {kLost, 4, 1, "point 981 is outside 1 to 980"}}},
      // A zero byte ends the line's text, here the key.
      {"a zero byte",
       kBase + "TDN[1].SK = 1\nTDN[1].SK" + std::string(1, '\0') + "x = 2\n",
       {{kNotice, 4, 1, "SK is given twice: line 3"}, {kLost, 4, 1, "SK has no value"}}},
      {"the last line without a line feed",
       kBase + "TDN[1].SK = 1\nTDN[1].SK = 2",
       {{kNotice, 4, 1, "SK is given twice: line 3"}}},
      {"lines ended by CR LF",
       "TDN[1].Name = \"A1\";\r\nTDN[1].VGeo[1].X = 1\r\nTDN[1].VGeo[1].X = 1\r\n",
       {{kNotice, 3, 1, "VGeo[1].X is given twice: line 2"}}},
      // Past the bytes a line holds of a key, its length, last byte and
      // point index are noted as it goes by.
      {"a point written with more leading zeros than a key is held to",
       kBase + "TDN[1].VGeo[" + std::string(9000, '0') + "1].X = 2\nTDN[1].VGeo[1].Y = 1\n" +
           "TDN[1].VGeo[+" + std::string(9000, '0') + "1].Y = 1\n",
       {{kNotice, 3, 1, "VGeo[" + std::string(95, '0') + "… (9009 bytes) is given twice: line 2"},
        {kNotice, 5, 1,
         "VGeo[+" + std::string(94, '0') + "… (9010 bytes) is given twice: line 4"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, NamesCutToTheirSlotOrNotGbk) {
  const std::string point = "TDN[1].VGeo[1].X = 1\n";
  const AuditCase cases[] = {
      {"a name of exactly twenty bytes",
       "TDN[1].Name = \"" + std::string(20, 'N') + "\";\n" + point,
       {}},
      {"a name of twenty-one bytes",
       "TDN[1].Name = \"" + std::string(21, 'N') + "\";\n" + point,
       {{kNotice, 1, 1,
         "the name is cut to fit its 20-byte slot: \"" + std::string(20, 'N') + "\" of \""}}},
      // A character is never cut in two: 19 bytes are kept.
      {"a GBK character across the end of the slot",
       "TDN[1].Name = \"" + std::string(19, 'N') + "\xB8\xD6\";\n" + point,
       {{kNotice, 1, 1,
         "slot: \"" + std::string(19, 'N') + "\" of \"" + std::string(19, 'N') + "钢\""}}},
      {"a GBK name", "TDN[1].Name = \"\xB8\xD6\xCA\xF8N1\";\n" + point, {}},
      {"bytes that are not GBK",
       "TDN[1].Name = \"\x80\xFF\";\n" + point,
       {{kNotice, 1, 1, "the name holds bytes that are not GBK: \xEF\xBF\xBD\xEF\xBF\xBD"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, NumbersBeyondTheRangeOfADouble) {
  const AuditCase cases[] = {
      {"beyond and below",
       kBase + "TDN[1].SK = 1e999\nTDN[1].K = 1e-999\n",
       {{kNotice, 3, 1, "SK: \"1e999\" is beyond the range of a double: written as inf"},
        {kNotice, 4, 1, "K: \"1e-999\" is below the range of a double: written as zero"}}},
      {"a coordinate",
       kBase + "TDN[1].VGeo[1].Y = -1e400\n",
       {{kNotice, 3, 1, "VGeo[1].Y: \"-1e400\" is beyond the range of a double: written as -inf"}}},
      {"the largest and the smallest double",
       kBase + "TDN[1].SK = 1.7976931348623157e308\n"
               "TDN[1].K = 4.9406564584124654e-324\n",
       {}},
      {"zero written with an exponent", kBase + "TDN[1].SK = 0e999\nTDN[1].K = -0.000e-999\n", {}},
      // A subnormal is within the range, written as the nearest double.
      {"a subnormal", kBase + "TDN[1].SK = 1e-310\nTDN[1].VGeo[1].Z = -2.5e-320\n", {}},
      // Without an exponent only numbers of more than 300 digits can leave
      // the range.
      {"many digits",
       kBase + "TDN[1].SK = 1" + std::string(309, '0') + "\nTDN[1].K = 0." + std::string(330, '0') +
           "1\nTDN[1].MU = 9" + std::string(299, '9') + "\n",
       {{kNotice, 3, 1, "SK: \"1000"}, {kNotice, 4, 1, "K: \"0.000"}}},
      // The reader calls the line lost; the number read is still beyond.
      {"read in part",
       kBase + "TDN[1].SK = 1e999x\n",
       {{kNotice, 3, 1, "beyond the range of a double"},
        {kLost, 3, 1, "SK: \"1e999x\" is read only in part"}}},
      {"a key no output holds",
       kBase + "TDN[1].A = 1e999\n",
       {{kNotice, 3, 1, "A: \"1e999\" is beyond"},
        {kNotice, 3, 1, "not carried over: \"A\" is read"}}},
      // A zero byte ends the line's text, a carriage return is no part of it.
      {"a zero byte in the number", kBase + "TDN[1].SK = 1" + std::string(1, '\0') + "e999\n", {}},
      {"a line ended by CR LF",
       kBase + "TDN[1].SK = 1e999\r\n",
       {{kNotice, 3, 1, "\"1e999\" is beyond"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, TendonsInRunsEmptyOrWithoutPoints) {
  const AuditCase cases[] = {
      {"two runs",
       kBase + "TDN[2].Name = \"A2\";\nTDN[2].VGeo[1].X = 1\nTDN[1].nS = 1\n",
       {{kNotice, 0, 1,
         "its lines stand in 2 runs, so its numbered name carries the number of the run "
         "of its Name line (1-A1)"}}},
      {"TDN[1]. and TDN[01]. are two runs",
       "TDN[1].Name = \"A1\";\nTDN[01].VGeo[1].X = 1\n",
       {{kNotice, 0, 1, "its lines stand in 2 runs"}}},
      {"tendon 0 between two runs",
       "TDN[1].Name = \"A1\";\nTDN[0].SK = 1\nTDN[1].VGeo[1].X = 1\n",
       {{kLost, 2, 0, "tendon number 0"}, {kNotice, 0, 1, "its lines stand in 2 runs"}}},
      {"a tendon no line names",
       "TDN[2].Name = \"A2\";\nTDN[2].VGeo[1].X = 1\n",
       {{kNotice, 0, 1, "no line names this tendon: it is written as an empty tendon"}}},
      {"no Name and no geometry",
       "TDN[1].nS = 2\n",
       {{kNotice, 0, 1, "no Name line: the name is empty"},
        {kNotice, 0, 1, "no geometry: the tendon has no points"}}},
      {"Y and Z lines only",
       "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].Y = 1\n",
       {{kLost, 2, 1, "beyond the tendon's last X line"}, {kNotice, 0, 1, "no geometry"}}},
      {"points without X",
       kBase + "TDN[1].VGeo[2].Y = 1\nTDN[1].VGeo[4].X = 1\n",
       {{kNotice, 0, 1, "2 points have no X line (2, 3): written as zeros"}}},
      {"more than ten points without X",
       kBase + "TDN[1].VGeo[13].X = 1\n",
       {{kNotice, 0, 1,
         "11 points have no X line (2, 3, 4, 5, 6, 7, 8, 9, 10, 11, …): written as zeros"}}},
      {"an X line read the general way",
       kBase + " TDN[1].VGeo[2].X = 1\nTDN[1].VGeo[3].X = 1\n",
       {}},
      {"the lost lines the reader tells",
       kBase + "TDN[1].Sk = 5\nTDN[1].SK=5\n",
       {{kLost, 3, 1, "the key \"Sk\" sets nothing (keys are case-sensitive: SK?)"},
        {kLost, 4, 1, "the key \"SK=5\" sets nothing (write blanks around '=')"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, ASourceWithoutTendonsIsNoConversion) {
  const AuditCase cases[] = {
      {"empty",
       "",
       {{FindingKind::kMismatch, 0, 0,
         "converter writes nothing for it: the source model.dbs is empty"}}},
      {"no tendon line",
       "nothing here\n",
       {{FindingKind::kMismatch, 0, 0, "writes nothing for it"}}},
      {"tendon 0 only",
       "TDN[0].SK = 1\n",
       {{kLost, 1, 0, "tendon number 0"}, {FindingKind::kMismatch, 0, 0, "writes nothing for it"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, FindingsShowTheirLineAsWrittenInUtf8) {
  const std::string longLine = "TDN[1].SK = 1e999 " + std::string(300, 'w');
  const Findings findings =
      auditOf("TDN[1].Name = \"\x80\xFF\xB8\xD6\";\r\nTDN[1].VGeo[1].X = 1\n" + longLine + "\n", 7);
  ASSERT_EQ(findings.kept().size(), 2u) << shown(findings);
  EXPECT_EQ(findings.kept()[0].lineText, "TDN[1].Name = \"\xEF\xBF\xBD\xEF\xBF\xBD钢\";");
  EXPECT_EQ(findings.kept()[1].lineText,
            longLine.substr(0, SourceLineReport::kKeptLineBytes - 1) + "…");
  // What the tendons as a whole give stands on no line.
  EXPECT_EQ(auditOf("TDN[1].nS = 2\n", 7).kept()[0].lineText, "");
}

// A line is shown whole up to the bytes a finding shows and cut, with a
// mark, past them: both for a line the reader calls lost and for a notice
// of the audit's own.
TEST(SourceAudit, ALineIsShownWholeUpToItsBoundAndMarkedCutPastIt) {
  // The longest line shown whole is one byte shorter than kKeptLineBytes.
  const std::size_t most = SourceLineReport::kKeptLineBytes - 1;
  // The key Sk has the wrong case and gives a lost line, while 1e999 gives a notice: one finding
  // each.
  for (const std::string start : {"TDN[1].Sk = 1 ", "TDN[1].SK = 1e999 "}) {
    for (std::size_t length : {most, most + 1}) {
      SCOPED_TRACE(start + std::to_string(length));
      // `length` counts the whole line, so the filler takes what `start` leaves. It must not be
      // less than start.size(), or the unsigned difference would wrap.
      const std::string line = start + std::string(length - start.size(), 'w');
      const Findings findings = auditOf(kBase + line + "\n", 7);
      ASSERT_EQ(findings.kept().size(), 1u) << shown(findings);
      EXPECT_EQ(findings.kept()[0].lineText, length <= most ? line : line.substr(0, most) + "…");
    }
  }
}

TEST(SourceAudit, ManyLinesAreCountedThoughFewAreKept) {
  std::string source = kBase;
  // With 200 lines more than the report keeps, a count taken from the kept lines would fall short.
  const std::size_t lost = SourceLineReport::kKeptLostLines + 200;
  for (std::size_t i = 0; i < lost; ++i) source += "TDN[1].Sk = 1\n";
  // The keys must differ, because lines of one key share a single notice.
  const std::size_t keys = SourceLineReport::kKeptNotCarriedKeys + 5;
  for (std::size_t i = 0; i < keys; ++i) source += "TDN[1].Key" + std::to_string(i) + " = 1\n";
  const Findings findings = auditOf(source, kSourceReadBlock);
  EXPECT_EQ(findings.count(FindingKind::kLost), lost);
  // Each kept key gives one notice, and the 5 keys past the limit share one more.
  EXPECT_EQ(findings.count(FindingKind::kNotice), SourceLineReport::kKeptNotCarriedKeys + 1);
  // The shared notice is expected behind those of the kept keys.
  EXPECT_EQ(findings.kept().back().text,
            "not carried over: 5 more lines of other keys the outputs have no field for");
}

}  // namespace

namespace {

// A line is a line at any length: one of more than 64 KiB, its first token
// past its blanks or its value past them, gives the notices of any other.
TEST(SourceAudit, ALineLongerThanABlockGivesItsNotices) {
  const std::string blanks(70000, ' ');
  const AuditCase cases[] = {
      {"given twice",
       kBase + blanks + "TDN[1].SK = 1\n" + blanks + "TDN[1].SK = 2\n",
       {{kNotice, 4, 1, "SK is given twice: line 3"}}},
      {"two runs",
       kBase + "TDN[2].Name = \"A2\";\nTDN[2].VGeo[1].X = 1\n" + blanks + "TDN[1].nS = 1\n",
       {{kNotice, 0, 1, "its lines stand in 2 runs"}}},
      {"a Name line", blanks + "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n", {}},
      {"a value past its blanks",
       kBase + "TDN[1].SK =" + blanks + "1e400\n",
       {{kNotice, 3, 1, "SK: \"1e400\" is beyond the range of a double"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

TEST(SourceAudit, AUtf8SourceIsReadByTheConvertersRule) {
  const std::string point = "TDN[1].VGeo[1].X = 1\n";
  const std::string utf8 = "the source is UTF-8 text: its names are converted to GBK";
  // 钢 in UTF-8: three bytes, two in GBK.
  const std::string steel = "\xE9\x92\xA2";
  std::string seven, eleven;
  for (int i = 0; i < 7; ++i) seven += steel;
  for (int i = 0; i < 11; ++i) eleven += steel;
  std::string tenInGbk;
  for (int i = 0; i < 10; ++i) tenInGbk += "钢";
  const AuditCase cases[] = {
      // The mark belongs to no line: the first line names the tendon.
      {"a mark before the first line",
       "\xEF\xBB\xBFTDN[1].Name = \"N1\";\n" + point,
       {{kNotice, 0, 0, utf8}}},
      // 21 bytes as written, 14 in the name table: nothing cut, nothing
      // that is not GBK.
      {"a name of seven characters",
       "TDN[1].Name = \"" + seven + "\";\n" + point,
       {{kNotice, 0, 0, utf8}}},
      {"a name of eleven characters",
       "TDN[1].Name = \"" + eleven + "\";\n" + point,
       {{kNotice, 1, 1,
         "cut to fit its 20-byte slot: \"" + tenInGbk + "\" of \"" + tenInGbk + "钢\""},
        {kNotice, 0, 0, utf8}}},
      {"a character GBK lacks",
       "TDN[1].Name = \"" + seven + "\xF0\x9F\x98\x80\";\n" + point,
       {{kLost, 1, 1,
         "holds a character the name table (GBK) cannot hold: stored as \"钢钢钢钢钢钢钢?\""},
        {kNotice, 0, 0, utf8}}},
      // The same bytes with one that no UTF-8 source holds are GBK.
      {"a stray byte",
       "TDN[1].Name = \"" + seven + "\";\n; \xFF\n" + point,
       {{kNotice, 1, 1, "not GBK"}, {kNotice, 1, 1, "cut to fit its 20-byte slot"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
  // A lost line of a UTF-8 source is shown as written.
  const Findings findings =
      auditOf("TDN[1].Name = \"" + seven + "\xF0\x9F\x98\x80\";\n" + point, 7);
  ASSERT_FALSE(findings.kept().empty());
  EXPECT_EQ(findings.kept()[0].lineText, "TDN[1].Name = \"" + seven + "\xF0\x9F\x98\x80\";");
}

}  // namespace

namespace {

// Long tokens that set nothing are held to a few bytes and runs of zero
// bytes are lost stretches, in the audit's pass as in the reader's: the
// lines after them are counted and judged alike, wherever the blocks end.
TEST(SourceAudit, LongTokensAndZeroRunsKeepTheLinesInStep) {
  const std::string token(70000, 'P');
  const std::string twice = "TDN[1].SK = 1\nTDN[1].SK = 2\n";
  const AuditCase cases[] = {
      {"a long first token naming tdn[",
       kBase + "x" + token + "tdn[\n" + twice,
       {{kLost, 3, 0, "begins with TDN in capitals"},
        {kNotice, 5, 1, "SK is given twice: line 4"}}},
      {"a long second token",
       kBase + "TDN[1].SK " + token + " 1e400\n",
       {{kNotice, 3, 1, "SK: \"1e400\" is beyond the range of a double"}}},
      {"a long value of an unknown key",
       kBase + "TDN[1].Duct = " + token + "\n" + twice,
       {{kNotice, 3, 1, "no field for \"Duct\""}, {kNotice, 5, 1, "SK is given twice: line 4"}}},
      {"a zero run",
       kBase + "TDN[1].SK = 1" + std::string(600, '\0') + "\nTDN[1].SK = 2\n",
       {{kLost, 3, 0, "600 zero bytes from byte offset 54"},
        {kNotice, 4, 1, "SK is given twice: line 3"}}},
  };
  for (const AuditCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectFindings(c);
  }
}

}  // namespace
