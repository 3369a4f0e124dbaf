// A source read as pieces of whole lines, each by its own reader, and
// merged: the same table and the same account of its lines as one reader
// going through it whole, wherever the cuts fall.
#include "reader/source_pieces.h"

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "reader/source_file.h"
#include "reader/source_reader.h"
#include "tests/reference_reader.h"
#include "tests/source_pieces_support.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

// A byte-order mark makes the source UTF-8 whatever follows; the piece that
// starts at the file's first byte holds it, also where an empty piece comes
// before it.
TEST(SourcePieces, AMarkAtTheFileStartCountsInWhicheverPieceHoldsIt) {
  const std::string source =
      "\xEF\xBB\xBFTDN[1].Name = \"\xE8\x85\xB9\";\nTDN[2].Name = \"\xF8\";\n";
  SourceLineReport whole;
  readTendonTableFromText(source, &whole);
  ASSERT_TRUE(whole.utf8);
  for (const std::vector<std::size_t>& cuts :
       std::vector<std::vector<std::size_t>>{{0}, {0, 0}, {1}}) {
    SourceLineReport lines;
    const TendonTable table = readTendonTableInPieces(source, cuts, &lines);
    EXPECT_TRUE(lines.utf8) << cuts.size();
    EXPECT_EQ(table[0].Name, "\xB8\xB9") << cuts.size();  // 腹 in GBK
  }
}

TEST(SourcePieces, PiecesThatSplitATendonMergeToTheWholeTable) {
  // Tendon 2's lines in three pieces; a piece that repeats the prefix the
  // piece before ended with; a piece with no TDN line; a key set in two
  // pieces (the later wins); a Name line late in a later piece.
  const std::string source =
      "TDN[1].Name = \"A1\";\nTDN[2].Name = \"B2\";\nTDN[2].SK = 1\n"  // piece 1
      "TDN[2].SK = 2\nTDN[2].VGeo[3].X = 3\n"                          // piece 2 repeats TDN[2].
      "other = 1\n"                                                    // piece 3: no TDN line
      "TDN[2].VGeo[1].Y = 4\nTDN[3].nS = 5\nTDN[2].Name = \"C2\";\n";  // piece 4
  const std::size_t second = source.find("TDN[2].SK = 2");
  const std::size_t third = source.find("other");
  const std::size_t fourth = source.find("TDN[2].VGeo[1].Y");
  const TendonTable whole = readTendonTableFromText(source);
  EXPECT_EQ(tableDifference(readTendonTableInPieces(source, {second, third, fourth}), whole), "");
  EXPECT_EQ(whole[1].numberedName, "4-C2");
  EXPECT_EQ(whole[1].SK, 2.0);
}

// A piece notes the coordinates it set as a count while its lines set them
// in order, and as bits once they do not: cut everywhere, with coordinates
// set in order, set again, skipped and set backwards.
TEST(SourcePieces, PointsSplitAtEveryLineMergeToTheWholeTable) {
  std::string source = "TDN[1].Name = \"A\";\n";
  for (int i = 1; i <= 12; ++i) {
    for (const char* axis : {"X", "Y", "Z"}) {
      source += "TDN[1].VGeo[" + std::to_string(i) + "]." + axis + " = " + std::to_string(i) +
                axis[0] + "\n";
    }
  }
  source += "TDN[1].VGeo[3].Y = 7.5\nTDN[1].VGeo[2].Y = 8.5\nTDN[1].VGeo[20].Z = 9.5\n";
  source += "TDN[1].VGeo[14].X = 1.5\nTDN[1].VGeo[13].X = 2.5\nTDN[2].VGeo[1].Z = 3.5\n";
  // A later piece's count must not reach the coordinate an earlier piece set.
  // (points 1 to 3 in order leave room for 4 in the later piece's record).
  std::string counted = "TDN[1].VGeo[4].X = 5\n";
  for (int i = 1; i <= 3; ++i) {
    for (const char* axis : {"X", "Y", "Z"})
      counted += "TDN[1].VGeo[" + std::to_string(i) + "]." + axis + " = 1\n";
  }
  EXPECT_EQ(tableDifference(readTendonTableInPieces(counted, {counted.find("TDN[1].VGeo[1]")}),
                            readTendonTableFromText(counted)),
            "");
  const TendonTable whole = readTendonTableFromText(source);
  for (std::size_t cut = source.find('\n') + 1; cut < source.size();
       cut = source.find('\n', cut) + 1) {
    for (std::size_t second = cut; second < source.size(); second = source.find('\n', second) + 1) {
      ASSERT_EQ(tableDifference(readTendonTableInPieces(source, {cut, second}), whole), "")
          << "cut at " << cut << " and " << second;
    }
  }
}

TEST(SourcePieces, PiecesTellTheLinesAsOneReaderDoes) {
  std::string source;
  for (int n = 1; n <= 30; ++n) {
    const std::string p = "TDN[" + std::to_string(n) + "].";
    source += p + "Name = \"" + std::to_string(n) + "\";\n" + p + "Group = 1\n";
    // Y and Z before their X, so that a cut between them leaves a piece
    // whose Y lines only a later piece's X reaches.
    for (int i = 1; i <= 20; ++i) {
      const std::string point = p + "VGeo[" + std::to_string(i) + "].";
      source += point + "Y = 1\n" + point + "Z = 2\n" + point + "X = 3\n";
    }
    if (n % 4 == 0) source += p + "VGeo[30].Y = 1\n" + p + "Sk = 1\n";
    if (n % 9 == 0) source += "TDN[" + std::to_string(n - 3) + "].VGeo[25].Y = 1\n";
  }
  SourceLineReport whole;
  readTendonTableFromText(source, &whole);
  EXPECT_GT(whole.lostCount, 10);
  for (std::size_t cut = 0; cut < source.size(); cut += 97) {
    SourceLineReport lines;
    readTendonTableInPieces(source, {cut, cut + 1500, cut + 6000}, &lines);
    ASSERT_EQ(lineReportDifference(lines, whole), "") << "cut at " << cut;
  }
}

// A piece that starts among lines kept for later, more of them than a
// reader keeps, or meets more keys not carried than a reader keeps, still
// tells its lines as one reader does: a lost line after the waiting ones,
// the lines of a key the whole source keeps.
TEST(SourcePieces, PiecesThatKeepLessThanTheReportNeedsTellTheLinesAsOneReaderDoes) {
  std::string waiting = "TDN[1].VGeo[980].X = 1\n";
  for (int i = 1; 2 * i <= static_cast<int>(SourceLineReport::kKeptLostLines); ++i) {
    const std::string point = "TDN[1].VGeo[" + std::to_string(i) + "].";
    waiting += point + "Y = 1\n" + point + "Z = 1\n";
  }
  waiting += "TDN[2].VGeo[1].Y = 1\n";
  std::string keys = "TDN[1].Group0 = 1\n";
  for (int k = 1; k <= static_cast<int>(SourceLineReport::kKeptNotCarriedKeys); ++k) {
    keys += "TDN[1].Other" + std::to_string(k) + " = 1\n";
  }
  keys += "TDN[1].Group0 = 1\n";
  for (const std::string& source : {waiting, keys}) {
    SourceLineReport whole;
    readTendonTableFromText(source, &whole);
    ASSERT_EQ(lineVerdictDifference(whole, referenceLineReport(source)), "");
    for (std::size_t cut : {std::size_t{1}, source.size() / 2}) {
      SourceLineReport lines;
      readTendonTableInPieces(source, {cut}, &lines);
      EXPECT_EQ(lineReportDifference(lines, whole), "") << "cut at " << cut;
    }
  }
}

// A piece holds its own reader and log: pieces moved by a growing vector,
// or copied, still merge to the whole table.
TEST(SourcePieces, PiecesMovedOrCopiedWhileReadMergeToTheWholeTable) {
  const std::string texts[] = {"TDN[2].Name = \"B\";\nTDN[2].SK = 1\n", "TDN[2].VGeo[1].X = 4\n",
                               "TDN[1].Name = \"A\";\nTDN[2].SK = 2\n"};
  std::vector<SourcePiece> pieces;
  std::string source;
  for (const std::string& text : texts) {
    pieces.emplace_back();
    pieces.back().state.feed(text.data(), text.size());
    source += text;
  }
  const TendonTable whole = readTendonTableFromText(source);
  std::vector<SourcePiece> copied = pieces;
  EXPECT_EQ(tableDifference(mergeSourcePieces(copied), whole), "");
  EXPECT_EQ(tableDifference(mergeSourcePieces(pieces), whole), "");
  EXPECT_EQ(whole[0].numberedName, "2-A");
}

// Reads `source` from a file as `pieces` pieces on `threads` threads and
// expects the table and the lines of the source read whole.
void expectReadInPiecesAsWhole(const fs::path& path, const std::string& source, std::size_t pieces,
                               std::size_t threads) {
  writeFileBytes(path, source);
  SourceLineReport wholeLines;
  const TendonTable whole = readTendonTableFromText(source, &wholeLines);
  TendonTable table;
  SourceLineReport lines;
  PlatformFile file = openForReading(path.string());
  bool tooManyPoints = true;
  ASSERT_TRUE(readSourceTableInPieces(file, source.size(), pieces, threads, 4096, table, lines,
                                      &tooManyPoints));
  EXPECT_FALSE(tooManyPoints);
  EXPECT_EQ(tableDifference(table, whole), "");
  EXPECT_EQ(lineReportDifference(lines, wholeLines), "");
}

TEST(SourcePieces, ALargeFileReadInPiecesOnThreadsGivesTheSameTable) {
  ScopedTempDir folder;
  std::string source;
  std::mt19937_64 random(5);
  for (int n = 1; n <= 40; ++n) {
    const std::string p = "TDN[" + std::to_string(n) + "].";
    source += p + "Name = \"" + std::to_string(n) + "\";\r\n" + p + "SK = " + std::to_string(n) +
              ".5\r\n";
    for (int i = 1; i <= 300; ++i) {
      source += p + "VGeo[" + std::to_string(i) + "].X = " + std::to_string(random() % 100000) +
                "e-3\r\n";
    }
    if (n % 7 == 0) source += "TDN[1].nS = " + std::to_string(n) + "\r\n";  // tendon 1 again
  }
  const std::pair<std::size_t, std::size_t> piecesAndThreads[] = {
      {2, 2}, {3, 3}, {4, 2}, {7, 3}, {12, 12}};
  for (const auto& [pieces, threads] : piecesAndThreads) {
    SCOPED_TRACE(std::to_string(pieces) + " pieces, " + std::to_string(threads) + " threads");
    expectReadInPiecesAsWhole(folder.path() / "model.dbs", source, pieces, threads);
  }
}

// Pieces merged without a file to read again take whatever room their
// points need, however few lines set them.
TEST(SourcePieces, SparsePointsOfManyTendonsMergeToTheWholeTable) {
  std::string source;
  for (int n = 1; n <= 12; ++n)
    source += "TDN[" + std::to_string(n) + "].VGeo[980].X = " + std::to_string(n) + "\n";
  const std::size_t cut = source.size() / 3;
  EXPECT_EQ(
      tableDifference(readTendonTableInPieces(source, {cut}), readTendonTableFromText(source)), "");
}

// Points listed by index and then by tendon would make every piece hold
// the points before its own of every tendon: the pieces give up, and the
// source is read by one reader, with the same table and lines.
TEST(SourcePieces, PointsSpreadOverTheSourceAreReadByOneReader) {
  ScopedTempDir folder;
  const fs::path path = folder.path() / "model.dbs";
  std::string source;
  for (int n = 1; n <= 60; ++n)
    source += "TDN[" + std::to_string(n) + "].Name = xT" + std::to_string(n) + "yy\r\n";
  for (int i = 1; i <= 300; ++i) {
    for (int n = 1; n <= 60; ++n) {
      const std::string g = "TDN[" + std::to_string(n) + "].VGeo[" + std::to_string(i) + "].";
      source += g + "X = " + std::to_string(i) + "\r\n" + g + "Y = " + std::to_string(n) + "\r\n";
    }
  }
  writeFileBytes(path, source);
  TendonTable table;
  SourceLineReport lines;
  bool tooManyPoints = false;
  PlatformFile file = openForReading(path.string());
  EXPECT_FALSE(
      readSourceTableInPieces(file, source.size(), 8, 4, 4096, table, lines, &tooManyPoints));
  EXPECT_TRUE(tooManyPoints);
  SourceLineReport wholeLines;
  const TendonTable whole = readTendonTableFromText(source, &wholeLines);
  ASSERT_TRUE(readSourceTable(path.string(), table, lines, 4096, 4, 1 << 16));
  EXPECT_EQ(tableDifference(table, whole), "");
  EXPECT_EQ(lineReportDifference(lines, wholeLines), "");
  ASSERT_EQ(table.size(), 60u);
  EXPECT_EQ(table[59].pointCount, 300);
}

// The file is cut at even offsets and each cut moved on to the next line
// start, which may lie more than one search window further, or nowhere.
TEST(SourcePieces, CutsInsideLongLinesOrTheLastLineStartNoPieceThere) {
  const std::string tendon = "TDN[1].Name = \"A\";\nTDN[1].VGeo[1].X = 1\nTDN[1].VGeo[2].Y = 2\n";
  const std::string longLine = "TDN[2].SK = 5 " + std::string(200 << 10, 'x') + "\n";
  const std::string longLast = "TDN[3].Name = \"" + std::string(150 << 10, 'n') + "\";";
  struct CutCase {
    const char* what;
    std::string source;
    std::size_t pieces;
  };
  const CutCase cases[] = {
      {"a line longer than the search window", tendon + longLine + tendon, 5},
      {"a long last line without a line feed", tendon + longLast, 6},
      {"one line without a line feed", longLast, 3},
      {"more pieces than lines", tendon, 12},
      {"one byte", "\n", 4},
  };
  ScopedTempDir folder;
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.what);
    expectReadInPiecesAsWhole(folder.path() / "model.dbs", c.source, c.pieces, 3);
  }
}

TEST(SourcePieces, AFileThatCannotBeOpenedIsNotRead) {
  ScopedTempDir folder;
  TendonTable table(1);
  table[0].SK = 7;
  SourceLineReport lines;
  PlatformFile missing = openForReading((folder.path() / "missing.dbs").string());
  EXPECT_FALSE(readSourceTableInPieces(missing, 1 << 20, 4, 2, 4096, table, lines));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].SK, 7.0);
}

}  // namespace
