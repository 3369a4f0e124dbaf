// The fast reader held to the plain one: tricky and generated sources,
// read whole, fed in blocks and merged from pieces, against the reference
// reader field by field.
#include "tests/reference_reader.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reader/source_reader.h"
#include "tests/source_pieces_support.h"

namespace {

// Reads `source` whole and in pieces of random sizes, both against the
// reference reader.
void expectReadAsTheReference(const std::string& source, std::mt19937_64& random) {
  const TendonTable reference = referenceReadTendons(source);
  EXPECT_EQ(tableDifference(readTendonTableFromText(source), reference), "");
  SourceReaderState state;
  for (std::size_t at = 0; at < source.size();) {
    const std::size_t piece = std::min<std::size_t>(1 + random() % 64, source.size() - at);
    feedSourceBytes(state, source.data() + at, piece);
    at += piece;
  }
  EXPECT_EQ(tableDifference(finishSourceReading(state), reference), "") << "in pieces";
  // Read as separate pieces of whole lines and merged, as large files are.
  std::vector<std::size_t> cuts;
  const std::size_t pieces = 1 + random() % 6;
  for (std::size_t p = 1; p < pieces && !source.empty(); ++p) cuts.push_back(random() % source.size());
  std::sort(cuts.begin(), cuts.end());
  EXPECT_EQ(tableDifference(readTendonTableInPieces(source, cuts), reference), "") << "merged pieces";
}

TEST(ReferenceReader, TrickySourcesReadAsTheReference) {
  const std::string sources[] = {
      "",
      "TDN[1].Name = \"A\";\r\nTDN[01].SK = 5\nTDN[1].SK=7\nTDN[2]..nS\t=\t+12\n",
      "  \t TDN[2].K \t\v\f  =\r\r 0.25 trailing words 99\r\nTDN[2].M\t:\t15-7;x y\n"
      "TDN[2].MU = 0.5" + std::string(1, '\0') + "9\n" + std::string(1, '\0') + "TDN[3].SK = 7\n",
      "xTDN[4].SK = 1\nTDNx.TDN[5].SK = 2\nTDN[1234].SK = 3\ntdn[6].SK = 4\nTDN[7]x.SK = 5\n",
      "TDN[0].Name = xZEROyy\nTDN[1].VGeo[0].X = 1\nTDN[1].VGeo[-1].X = 2\nTDN[1].VGeo[981].X = 3\n"
      "TDN[1].VGeo[980].Y = 4\nTDN[1].VGeo[+7].X = 5\nTDN[1].VGeo[007].Z = 6\nTDN[1].VGeo[3]\n"
      "TDN[1].VGeo[2147483648].X = 7\nTDN[1].VGeo[a].X = 8\nTDN[1].VGeoX = 9\nTDN[1].VGeo[].X = 1\n",
      // Around the shape of a point line that is read in one pass.
      "TDN[1].VGeo[1].X\nTDN[1].VGeo[2].Xx = 1\nTDN[1].VGeo[3]. = 2\nTDN[1].VGeo[4].5 = 3\n"
      "TDN[1].VGeo[0005].X = 4\nTDN[1].VGeo[1000].X = 5\nTDN[0].VGeo[6].X = 6\n"
      "TDN[1234].VGeo[7].X = 7\nTDN[12].VGeo[12].Y\t=\t-1.5\nTDN[1].VGeo[8].X=8\n"
      " TDN[2].VGeo[9].Z = 9\nTDN[02].VGeo[009].Z = 10 11\nTDN[2].VGeo[10]X = 12\nTDN[3].VGeo[1].\n",
      "TDN[3].bLT = 01\nTDN[3].bRT = 2\nTDN[3].bVL = +1\nTDN[3].bVR = -0\nTDN[3].nW = 99999999999\n"
      "TDN[3].nS = -99999999999\nTDN[3].DL = 0x10\nTDN[3].TubeType = 7.9\nTDN[3].A = 1e400\n",
      "TDN[1].Name\nTDN[1].Name =\nTDN[2].Name = ab\nTDN[3].Name = abc\nTDN[4].Name = \xB8\xD6\xCA\xF8\n"
      "TDN[1].Name = \"two words\";\nTDN[2].nS = 1\nTDN[1].nS = 2\nTDN[999].nS = 3",
      "TDN[5].SK" + std::string(5000, ' ') + "=" + std::string(3000, '\t') + "12.5 tail\n" +
          "TDN[5].Name " + std::string(9000, 'n') + " " + std::string(7000, 'v') + "\r\n",
  };
  std::mt19937_64 random(7);
  for (const std::string& source : sources) {
    SCOPED_TRACE(source.substr(0, 60));
    expectReadAsTheReference(source, random);
  }
}

TEST(ReferenceReader, GeneratedSourcesReadAsTheReference) {
  const char* const keys[] = {"Name", "M",   "nW",  "nS",  "TubeType", "DL",  "SK",
                              "A",    "MU",  "K",   "SR",  "bLT",      "bRT", "bVL",
                              "bVR",  "Sk",  "VGeo[", "VGeo", "SK=1"};
  const char* const values[] = {"1", "0", "-0", "+1", "2.5e-3", "1e", "\"N\";", "\xB8\xD6xy",
                                "99999999999", "abc", "1,5", "", "0x1", "1e-330", "-7"};
  const char* const spaces[] = {" ", "\t", "  ", "\v", "\r"};
  std::mt19937_64 random(99);
  for (int round = 0; round < 300; ++round) {
    std::string source;
    const int lines = 1 + static_cast<int>(random() % 60);
    for (int i = 0; i < lines; ++i) {
      const int tendon = static_cast<int>(random() % 12);
      source += random() % 9 == 0 ? "TDN[0" + std::to_string(tendon) + "]." : "TDN[" + std::to_string(tendon) + "].";
      std::string key = keys[random() % std::size(keys)];
      if (key == "VGeo[") {
        key += std::to_string(static_cast<int>(random() % 990) - 5) + "]." + "XYZx"[random() % 4];
      }
      source += key;
      source += spaces[random() % std::size(spaces)];
      source += random() % 5 ? "=" : ":";
      source += spaces[random() % std::size(spaces)];
      source += values[random() % std::size(values)];
      source += random() % 4 ? "\n" : "\r\n";
    }
    SCOPED_TRACE(source);
    expectReadAsTheReference(source, random);
  }
}

}  // namespace
