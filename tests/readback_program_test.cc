// tendon-inspect run as a user runs it on a converted project folder: a
// table of sources, each with the findings it must give and the exit
// status, through the converter and the inspector; the JSON read back by a
// JSON parser; messages on standard error.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "readback/audit.h"
#include "readback/tendon_csv.h"
#include "tests/reference_reader.h"
#include "tests/shell_run.h"
#include "tests/test_support.h"

#include <sys/stat.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

using namespace std::string_literals;

// What one run of the inspector left behind. The two streams are kept apart because the tests
// check which of them a message went to, and that the other stayed empty.
struct Inspection {
  int status = -1;
  std::string output;
  std::string errors;
  long peakKilobytes = 0;  // the inspector's peak resident memory
};

// As root, with `unprivileged`, the inspector runs as nobody, so that
// permissions bite.
Inspection inspect(const fs::path& folder, const std::string& extra = "",
                   bool unprivileged = false) {
  // The captured streams lie beside the inspected path, not in it, so that a snapshot of the
  // folder shows the inspector's doings and not the test's. The names are fixed, so two runs under
  // the same parent must not overlap.
  const fs::path out = folder.parent_path() / "inspect.out";
  const fs::path err = folder.parent_path() / "inspect.err";
  const std::string as =
      unprivileged && ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // A run that waits for good fails the test rather than hanging it.
  const std::string command = "timeout 60 " + as + TENDON_INSPECT_PATH + " '" + folder.string() +
                              "' " + extra + " > '" + out.string() + "' 2> '" + err.string() + "'";
  const ShellRun run = runShell(command);
  Inspection result;
  result.status = run.status;
  result.peakKilobytes = run.peakKilobytes;
  result.output = readFileBytes(out);
  result.errors = readFileBytes(err);
  // Both files go once they are read, so the scratch root keeps only what a test put there.
  fs::remove(out);
  fs::remove(err);
  return result;
}

// Memory that runs out while a folder is inspected is status 2 with the
// reason, never the raw exception.
TEST(InspectUnderAMemoryLimit, MemoryThatRunsOutIsAReasonNotARawException) {
#ifdef TENDON_SANITIZED
  // The skip returns from the test at once. The sanitizers reserve far more address space at start
  // than the limit below allows.
  GTEST_SKIP() << "an address space limit needs the unsanitized build";
#endif
  ScopedTempDir root;
  const fs::path huge = root.path() / "huge";
  fs::create_directories(huge);
  {
    std::ofstream out(huge / "model.dbs", std::ios::binary);
    // This starts one Name line of a little over 96 MiB. Holding it and copying it once would take
    // about 192 MiB, well over the 128 MiB of address space given to the inspector below. The
    // enclosing block closes the stream, so the whole file is written before the run.
    out << "TDN[1].Name = x";
    const std::string n(1u << 20, 'N');
    for (int i = 0; i < 96; ++i) out << n;
    out << "yy\nTDN[1].VGeo[1].X = 1\n";
  }
  const fs::path err = root.path() / "inspect.err";
  const ShellRun run = runShell("timeout 60 prlimit --as=" + std::to_string(128u << 20) + " " +
                                TENDON_INSPECT_PATH + " '" + huge.string() +
                                "' --preview --lang en > /dev/null 2> '" + err.string() + "'");
  // An uncaught exception would end the process by SIGABRT and give another status, so 2 shows
  // that the failure was caught and told.
  EXPECT_EQ(run.status, 2);
  const std::string errors = readFileBytes(err);
  EXPECT_NE(errors.find("out of memory: " + huge.string() + " was not inspected"),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("bad_alloc"), std::string::npos) << errors;
}

// Answers the converter's prompt twice, with the folder and then with q, so that it converts one
// folder and ends. A failed ASSERT leaves only this helper: the calling test goes on, with the
// failure recorded.
void convert(const fs::path& folder) {
  // A pipeline's status is that of its last command, here the converter. The folder's name stands
  // in single quotes and must hold none itself.
  const std::string command =
      "printf '%s\\nq\\n' '" + folder.string() + "' | " + TENDON_CONVERT_PATH + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
}

// Every file of the folder with its bytes, to prove nothing was written.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  // A directory is listed in no fixed order; the map sorts by name, so two snapshots are equal
  // exactly when names and bytes are.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFileBytes(entry.path());
  }
  return files;
}

// Two tendons that many tests share: the first with two points, the second with one. Some tests
// search this text for "SK = 1395" or "VGeo[2].Y = -0.5" to replace it, and others count on its
// values, so a change here reaches them too.
const char kProject[] =
    "TDN[1].Name = \"\xB8\xD6\xCA\xF8N1\";\nTDN[1].nW = 9\nTDN[1].SK = 1395\n"
    "TDN[1].VGeo[1].X = 0\nTDN[1].VGeo[2].X = 10\nTDN[1].VGeo[2].Y = -0.5\n"
    "TDN[2].Name = \"T2\";\nTDN[2].nS = 4\nTDN[2].VGeo[1].X = 3\n";

// Gives each test a scratch root of its own. project writes a source as model.dbs into a new
// folder there and runs the converter on it, so the folder it returns is ready to inspect; tests
// that need an unconverted folder write the source themselves.
class InspectProgram : public ::testing::Test {
 protected:
  fs::path project(const std::string& name, const std::string& source) {
    const fs::path folder = root_.path() / name;
    fs::create_directory(folder);
    writeFileBytes(folder / "model.dbs", source);
    convert(folder);
    return folder;
  }
  ScopedTempDir root_;
};

TEST_F(InspectProgram, AFaithfulConversionShowsItsTendonsAndExitsZero) {
  const fs::path folder = project("p", kProject);
  // Taken after the conversion, so that any later difference comes from the inspection.
  const auto before = snapshot(folder);
  const Inspection result =
      inspect(folder, "--lang en --svg '" + (root_.path() / "t.svg").string() + "'");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("钢束N1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("2 tendons, the outputs are the faithful conversion of model.dbs"),
            std::string::npos)
      << result.output;
  EXPECT_EQ(result.errors, "");
  EXPECT_TRUE(fs::exists(root_.path() / "t.svg"));
  // The SVG was asked for outside the folder, so the source and the outputs must be the same byte
  // for byte, with no file added.
  EXPECT_EQ(snapshot(folder), before);
  const Inspection chinese = inspect(folder, "--lang zh");
  EXPECT_NE(chinese.output.find("2 根钢束，输出文件与 model.dbs 的转换结果完全一致"),
            std::string::npos)
      << chinese.output;
  // The language follows the system's unless told.
  const std::string command = std::string("LC_ALL=zh_CN.UTF-8 ") + TENDON_INSPECT_PATH + " '" +
                              folder.string() + "' | grep -q '根钢束'";
  // Zero here is grep's status: it says that the Chinese line was found under a Chinese locale
  // without any --lang, not how the inspector exited.
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST_F(InspectProgram, TheJsonCarriesEachTendonsFigures) {
  // Tendon 1: 10 m and 0.5 m down, jacked at the right (no bLT), without
  // friction (no MU, no K); tendon 2: one point, no figures.
  const fs::path folder = project("figures", kProject);
  const Inspection result = inspect(folder, "--json");
  ASSERT_EQ(result.status, 0) << result.errors;
  const nlohmann::json document = nlohmann::json::parse(result.output);
  const nlohmann::json& figures = document["tendons"][0]["figures"];
  // The square root of 10² + 0.5², about 10.0125.
  const double length = std::sqrt(100 + 0.25);
  // 1395 × 139 × 9 / 1000 = 1745.145, the force that must also arrive at the far end since nothing
  // is lost on the way.
  const double force = 1395.0 * 139 * 9 / 1000;
  EXPECT_NEAR(figures["length"].get<double>(), length, 1e-12);
  // Two points make one straight piece, so there is no bend to add up. This and the loss are
  // compared exactly: they must be plain zeros, not small remainders.
  EXPECT_EQ(figures["angle"].get<double>(), 0);
  EXPECT_EQ(figures["lossFar"].get<double>(), 0);
  EXPECT_NEAR(figures["forceFar"].get<double>(), force, 1e-9);
  ASSERT_EQ(figures["ends"].size(), 1u);
  EXPECT_EQ(figures["ends"][0]["end"], "right");
  // Force times length over stiffness: 1745.145 × 10.0125 / 243945, about 0.0716. The tolerance
  // leaves room for the inspector to multiply in another order.
  EXPECT_NEAR(figures["ends"][0]["elongation"].get<double>(),
              force * length / (9 * 139 / 1e6 * 1.95e8), 1e-12);
  // Null, not an object of zeros, so that a reader of the JSON can tell figures that do not exist
  // from figures that are zero.
  EXPECT_TRUE(document["tendons"][1]["figures"].is_null());
}

// One finding to look for. Zero does not mean that the field is left unchecked: the JSON must then
// hold null there.
struct Expected {
  const char* kind;
  int line;    // 0: none
  int tendon;  // 0: none
};

// The list names findings that must be present and total rules out extra ones. Two equal entries
// are both satisfied by one finding, so for a row such as "no Name, no geometry" it is total that
// proves there are two.
struct SourceCase {
  const char* what;
  std::string source;
  int status;
  std::vector<Expected> findings;  // each must be among the findings
  std::size_t total;               // how many findings in all
};

TEST_F(InspectProgram, EachSourceGivesItsFindingsAndStatus) {
  const std::string base = "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n";
  const SourceCase cases[] = {
      {"clean", base, 0, {}, 0},
      {"no blanks around =", base + "TDN[1].SK=5\n", 3, {{"lost", 3, 1}}, 1},
      {"key in the wrong case", base + "TDN[1].Sk = 5\n", 3, {{"lost", 3, 1}}, 1},
      {"a key no output has a place for",
       base + "TDN[1].Force = 5\nTDN[1].A = x\nTDN[1].Force = 6\n",
       0,
       {{"notice", 3, 1}, {"notice", 4, 1}},
       2},
      {"an axis mark in lower case", base + "TDN[1].VGeo[1].x = 5\n", 3, {{"lost", 3, 1}}, 1},
      {"a carriage return inside a line",
       base + "TDN[1].SK = 5\rTDN[1].MU = 1\n",
       3,
       {{"lost", 3, 1}},
       1},
      {"a block of lines ended by CR alone after a comment",
       base + "; tendon 2\rTDN[2].Name = \"N2\";\rTDN[2].SK = 1395\r",
       3,
       {{"lost", 3, 0}},
       1},
      {"a zero byte before tendon lines",
       base + "; x\0\rTDN[2].Name = \"N2\";\rTDN[2].VGeo[1].X = 1\r\n"s,
       3,
       {{"lost", 3, 0}},
       1},
      {"a zero byte before a tendon line", base + "; x\0TDN[2].SK = 5\n"s, 3, {{"lost", 3, 0}}, 1},
      {"a signed point index", base + "TDN[1].VGeo[2].X = 2\nTDN[1].VGeo[+2].Y = 7\n", 0, {}, 0},
      {"a key of four bytes", base + "TDN[1].VGeo = 1\n", 0, {{"notice", 3, 1}}, 1},
      {"a Name not written \"name\";",
       "TDN[1].Name = \"N1\"\nTDN[1].VGeo[1].X = 1\n",
       3,
       {{"lost", 1, 1}},
       1},
      {"a statement end", base + "TDN[1].nW = 5;\nTDN[1].SK = 1.5;\n", 0, {}, 0},
      {"two statement ends", base + "TDN[1].nW = 5;;\n", 3, {{"lost", 3, 1}}, 1},
      {"not a number", base + "TDN[1].nW = abc\n", 3, {{"lost", 3, 1}}, 1},
      {"read in part",
       base + "TDN[1].MU = 1,5\nTDN[1].SK = 12abc\n",
       3,
       {{"lost", 3, 1}, {"lost", 4, 1}},
       2},
      {"a flag that is not 0 or 1", base + "TDN[1].bLT = 2\n", 3, {{"lost", 3, 1}}, 1},
      {"point index outside",
       base + "TDN[1].VGeo[0].X = 1\nTDN[1].VGeo[981].X = 1\n",
       3,
       {{"lost", 3, 1}, {"lost", 4, 1}},
       2},
      {"Y beyond the last X", base + "TDN[1].VGeo[2].Y = 1\n", 3, {{"lost", 3, 1}}, 1},
      {"tendon 0", base + "TDN[0].SK = 1\n", 3, {{"lost", 3, 0}}, 1},
      {"a point of tendon 0", base + "TDN[0].VGeo[1].X = 1\n", 3, {{"lost", 3, 0}}, 1},
      {"a coordinate that is not a number",
       base + "TDN[1].VGeo[1].Y = abc\n",
       3,
       {{"lost", 3, 1}},
       1},
      {"a coordinate twice", base + "TDN[1].VGeo[1].X = 2\n", 0, {{"notice", 3, 1}}, 1},
      {"passed over",
       base + "tdn[1].SK = 1\nTDN[1234].SK = 1\n",
       3,
       {{"lost", 3, 0}, {"lost", 4, 0}},
       2},
      {"unnamed tendon", "TDN[2].Name = \"A2\";\nTDN[2].VGeo[1].X = 1\n", 0, {{"notice", 0, 1}}, 1},
      {"no Name, no geometry", "TDN[1].nS = 2\n", 0, {{"notice", 0, 1}, {"notice", 0, 1}}, 2},
      {"two runs",
       base + "TDN[2].Name = \"A2\";\nTDN[2].VGeo[1].X = 1\nTDN[1].nS = 1\n",
       0,
       {{"notice", 0, 1}},
       1},
      {"a gap in the points", base + "TDN[1].VGeo[3].X = 1\n", 0, {{"notice", 0, 1}}, 1},
      {"a key twice", base + "TDN[1].SK = 1\nTDN[1].SK = 2\n", 0, {{"notice", 4, 1}}, 1},
      {"a long name",
       "TDN[1].Name = \"" + std::string(25, 'N') + "\";\nTDN[1].VGeo[1].X = 1\n",
       0,
       {{"notice", 1, 1}},
       1},
      {"bytes that are not GBK",
       "TDN[1].Name = \"\x80\xFF\";\nTDN[1].VGeo[1].X = 1\n",
       0,
       {{"notice", 1, 1}},
       1},
      {"beyond the range",
       base + "TDN[1].SK = 1e999\nTDN[1].K = 1e-999\n",
       0,
       {{"notice", 3, 1}, {"notice", 4, 1}},
       2},
      {"an interrupted save: zero bytes to the end",
       base + std::string(4096, '\0'),
       3,
       {{"lost", 3, 0}},
       1},
      {"fewer zero bytes than damage",
       base + "TDN[1].nS = 2" + std::string(511, '\0') + "\n",
       0,
       {},
       0},
  };
  int n = 0;
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A folder for each row, so that no output of an earlier row can be taken for this one's.
    const fs::path folder = project("case" + std::to_string(n++), c.source);
    const Inspection result = inspect(folder, "--json");
    EXPECT_EQ(result.status, c.status) << result.output;
    const nlohmann::json document = nlohmann::json::parse(result.output);
    // The JSON states the verdict itself, and it must agree with the exit status for readers that
    // see only one of them.
    EXPECT_EQ(document["status"], c.status);
    EXPECT_EQ(document["source"], "model.dbs");
    // The engineering notices of these small tendons are tested apart.
    nlohmann::json findings = nlohmann::json::array();
    for (const nlohmann::json& f : document["findings"]) {
      // rfind at position 0 asks whether the text starts with the prefix. Those notices are left
      // out before counting, because total does not include them.
      if (f["text"].get<std::string>().rfind("engineering: ", 0) != 0) findings.push_back(f);
    }
    EXPECT_EQ(findings.size(), c.total) << findings.dump(1);
    for (const Expected& e : c.findings) {
      bool found = false;
      for (const nlohmann::json& f : findings) {
        // Comparing a JSON null with a number gives false, so a finding without a line cannot
        // satisfy a row that names one.
        const bool line = e.line == 0 ? f["line"].is_null() : f["line"] == e.line;
        const bool tendon = e.tendon == 0 ? f["tendon"].is_null() : f["tendon"] == e.tendon;
        // Kind, line and tendon must all match in one finding. The flag is carried along so that a
        // later finding that does not match cannot clear it.
        found = found || (f["kind"] == e.kind && line && tendon);
      }
      EXPECT_TRUE(found) << e.kind << " line " << e.line << " tendon " << e.tendon << "\n"
                         << findings.dump(1);
    }
  }
}

// The converter's console (standard output) and its notes (standard error)
// for one folder.
struct Conversion {
  std::string output;
  std::string errors;
};

// Converts like convert, but keeps both streams for the caller. It returns a value, so it checks
// with EXPECT: a fatal ASSERT may stand only in a function that returns void.
Conversion convertSaying(const fs::path& folder) {
  const fs::path out = folder.parent_path() / "convert.out";
  const fs::path err = folder.parent_path() / "convert.err";
  const std::string command = "printf '%s\\nq\\n' '" + folder.string() + "' | " +
                              TENDON_CONVERT_PATH + " > '" + out.string() + "' 2> '" +
                              err.string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  Conversion result{readFileBytes(out), readFileBytes(err)};
  fs::remove(out);
  fs::remove(err);
  return result;
}

TEST_F(InspectProgram, ASourceWithoutTendonsChangesNothingAndIsNoConversion) {
  struct NoTendon {
    const char* what;
    std::string source;
    const char* reason;
  };
  // The reasons are parts of the Chinese notes, which the converter and the inspector must both
  // give. The UTF-16 source needs its length spelled out because of its zero bytes: 2 for the byte
  // order mark and 2 for each of nine characters make 20. Its literal is split before the 1, since
  // \0 followed by that digit would be read as one octal escape.
  const NoTendon cases[] = {
      {"empty", "", "源文件 model.dbs 是空的"},
      {"UTF-16",
       std::string("\xFF\xFET\0D\0N\0[\0"
                   "1\0]\0.\0S\0K\0",
                   20),
       "UTF-16"},
      {"carriage returns alone", "[Project]\rTDN[1].SK = 1\rTDN[1].nW = 2\r", "只以回车符结束"},
      {"no tendon line", "nothing here\n", "没有 TDN 行"},
      {"tendon 0 only", "TDN[0].SK = 1\n", "钢束 0"},
  };
  int n = 0;
  for (const NoTendon& c : cases) {
    SCOPED_TRACE(c.what);
    // A good source is converted first, so that there are outputs which the second conversion
    // could spoil.
    const fs::path folder = project("none" + std::to_string(n++), kProject);
    writeFileBytes(folder / "model.dbs", c.source);
    // Taken after the source was replaced, so the comparison below covers the new source as well
    // as the old outputs.
    auto before = snapshot(folder);
    const Conversion conversion = convertSaying(folder);
    EXPECT_NE(conversion.output.find("未在.dbs文件中找到钢束\n"), std::string::npos)
        << conversion.output;
    // The closing line of a successful conversion must be absent, or the user would believe that
    // the outputs now belong to the new source.
    EXPECT_EQ(conversion.output.find("转换完成"), std::string::npos) << conversion.output;
    EXPECT_NE(conversion.errors.find(c.reason), std::string::npos) << conversion.errors;
    EXPECT_EQ(snapshot(folder), before);
    const Inspection result = inspect(folder, "--json --lang zh");
    // The outputs still hold the tendons of the earlier source while the present one gives none,
    // so the inspector must not report a faithful conversion.
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find(c.reason), std::string::npos) << result.output;
  }
}

// Random sources with the lines that were told wrongly once (blocks of
// lines ending in carriage returns alone, signed point indices, odd point
// keys, keys no output holds longer than 60 bytes, lines longer than a
// block): the converter's standard error, the inspector's audit and the
// plain reference's telling of the lines agree on every lost line.
TEST_F(InspectProgram, TheConverterAndTheInspectorTellRandomLinesAsTheReference) {
  const std::string blanks(70000, ' ');
  // The two long keys are equal in their first 61 bytes and differ only in the last one, so a
  // reader that keeps fewer bytes would take them for the same key.
  const std::string lines[] = {"; tendon 2\rTDN[2].Name = \"N2\";\rTDN[2].SK = 1395\r",
                               "TDN[1].VGeo[+2].Y = 7",
                               "TDN[1].VGeo[-2].Y = 7",
                               "TDN[1].VGeo = 1",
                               "TDN[1].VGeo[1].Z=",
                               "TDN[1].VGeo[2]..X = 9",
                               "TDN[1].VGeo[3x].X = 1",
                               "TDN[1].VGeo[1]..Y = 2",
                               "TDN[1]." + std::string(61, 'K') + "a = 1",
                               "TDN[1]." + std::string(61, 'K') + "b = 1",
                               blanks + "TDN[1].SK = 1",
                               "TDN[1].SK =" + blanks + "1e400",
                               "TDN[1].Name = \"N1\"",
                               "TDN[1].SK =\r5",
                               "TDN[1].VGeo[2].X = 2",
                               "TDN[1].nW = 5",
                               "; comment\r; more",
                               "TDN[2].VGeo[1].Y = 1"};
  // The fixed seed lets a run of the same build draw the same sources again, so a failing round
  // can be repeated.
  std::mt19937_64 random(30);
  std::int64_t lost = 0;
  for (int round = 0; round < 8; ++round) {
    std::string source = "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n";
    // Between 4 and 11 lines follow the two clean ones. The count is drawn once, in the loop's
    // initializer, and not again at each step.
    for (int i = 0, count = 4 + static_cast<int>(random() % 8); i < count; ++i) {
      source += lines[random() % std::size(lines)] + (random() % 3 ? "\n" : "\r\n");
    }
    SCOPED_TRACE(round);
    // Worked out from the source text alone, before either program has seen it.
    const SourceLineReport reference = referenceLineReport(source);
    const fs::path folder = root_.path() / ("random" + std::to_string(round));
    fs::create_directory(folder);
    writeFileBytes(folder / "model.dbs", source);
    const Conversion conversion = convertSaying(folder);
    std::vector<std::int64_t> shown;
    // Every lost line in the notes begins with this prefix, followed by its number. stoll reads
    // the digits and stops at the first other character; the prefix is measured in bytes, as
    // positions in the string are.
    for (std::size_t at = conversion.errors.find("  第 "); at != std::string::npos;
         at = conversion.errors.find("  第 ", at + 1)) {
      shown.push_back(std::stoll(conversion.errors.substr(at + std::string("  第 ").size())));
    }
    std::vector<std::int64_t> expected;
    // The converter lists at most the first five lost lines, so the expected list stops there too.
    // The full number is checked through the count in its heading.
    for (std::size_t i = 0; i < reference.lost.size() && i < 5; ++i)
      expected.push_back(reference.lost[i].line);
    EXPECT_EQ(shown, expected) << conversion.errors;
    if (reference.lostCount > 0) {
      EXPECT_NE(
          conversion.errors.find("有 " + std::to_string(reference.lostCount) + " 行没有按原样转换"),
          std::string::npos)
          << conversion.errors;
    }
    const Inspection result = inspect(folder, "--json");
    // Notices may well be present in a random source, but lost lines alone decide between 0 and 3.
    // The output is cut in the message because a line here can be 70000 bytes long.
    EXPECT_EQ(result.status, reference.lostCount > 0 ? 3 : 0) << result.output.substr(0, 2000);
    const nlohmann::json document = nlohmann::json::parse(result.output);
    EXPECT_EQ(document["counts"]["lost"], reference.lostCount);
    std::vector<std::int64_t> audited;
    // The inspector lists all lost lines, not just five, so the complete list is compared, order
    // included.
    for (const nlohmann::json& f : document["findings"]) {
      if (f["kind"] == "lost") audited.push_back(f["line"].get<std::int64_t>());
    }
    std::vector<std::int64_t> all;
    for (const LostLine& lost : reference.lost) all.push_back(lost.line);
    EXPECT_EQ(audited, all);
    lost += reference.lostCount;
  }
  // Guards against rounds that happen to lose nothing, in which case the comparisons above would
  // prove very little.
  EXPECT_GT(lost, 8);
}

TEST_F(InspectProgram, TheConverterSaysWhatItLost) {
  const fs::path folder = root_.path() / "mistakes";
  fs::create_directory(folder);
  std::string source =
      "TDN[1].Name = \"A1\";\nTDN[1].SK=1500\nTDN[1].nW = abc\nTDN[1].MU = 0,17\n"
      "TDN[1].Group = 2\nTDN[1].VGeo[1].X = 1\n";
  for (int i = 0; i < 4; ++i) source += "TDN[1].Sk = 1\n";
  writeFileBytes(folder / "model.dbs", source);
  const Conversion conversion = convertSaying(folder);
  // The console stays as it was; the notes go to standard error.
  EXPECT_EQ(conversion.output.find("有 "), std::string::npos);
  EXPECT_NE(conversion.output.find("转换完成！\n"), std::string::npos);
  const std::string& notes = conversion.errors;
  EXPECT_NE(notes.find("源文件 model.dbs 中有 7 行没有按原样转换，前 5 行：\n"), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("  第 2 行（钢束 1）：键“SK=1500”不对应任何字段（“=”两边要有空格）\n"),
            std::string::npos)
      << notes;
  EXPECT_NE(notes.find("  第 3 行（钢束 1）：nW：“abc” 不是数字：读作 0\n"), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("  第 4 行（钢束 1）：MU：“0,17” 只读入一部分：0\n"), std::string::npos)
      << notes;
  EXPECT_NE(notes.find("  第 8 行"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("  第 9 行"), std::string::npos) << notes;
  EXPECT_EQ(notes.find("Group"), std::string::npos) << notes;
  EXPECT_NE(notes.find("运行 tendon-inspect " + folder.string() + " 查看全部\n"), std::string::npos)
      << notes;
  const Inspection result = inspect(folder, "--json");
  EXPECT_EQ(result.status, 3);
  // The inspector, reading the same source on its own, must reach the converter's number.
  EXPECT_EQ(nlohmann::json::parse(result.output)["counts"]["lost"], 7);

  // A block of lines ended by carriage returns alone, after a comment line,
  // is one line that hides tendon 2: told, not dropped unsaid.
  writeFileBytes(folder / "model.dbs",
                 "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n; tendon 2\r"
                 "TDN[2].Name = \"N2\";\rTDN[2].SK = 1395\r");
  const Conversion hidden = convertSaying(folder);
  // The count is 1 although the line hides two statements: it is lines that are counted, not what
  // they might have held.
  EXPECT_NE(hidden.errors.find("有 1 行没有按原样转换"), std::string::npos) << hidden.errors;
  EXPECT_NE(hidden.errors.find("  第 3 行：行内有回车符"), std::string::npos) << hidden.errors;
  EXPECT_EQ(inspect(folder, "--json").status, 3);

  // So is a zero byte before tendon 2's lines.
  writeFileBytes(folder / "model.dbs",
                 "TDN[1].Name = \"A1\";\nTDN[1].VGeo[1].X = 1\n; x\0\r"
                 "TDN[2].Name = \"N2\";\rTDN[2].VGeo[1].X = 1\r\n"s);
  const Conversion zero = convertSaying(folder);
  EXPECT_NE(zero.errors.find("有 1 行没有按原样转换"), std::string::npos) << zero.errors;
  // The line holds a carriage return as well; the zero byte, which comes first in it, is the
  // reason that must be given.
  EXPECT_NE(zero.errors.find("  第 3 行：行内有零字节"), std::string::npos) << zero.errors;
  EXPECT_EQ(inspect(folder, "--json").status, 3);

  // A clean source says nothing more; several sources say which was taken.
  writeFileBytes(
      folder / "model.dbs",
      "TDN[1].Name = \"A1\";\nTDN[1].nW = 1\nTDN[1].SK = 1\nTDN[1].MU = 0.1\nTDN[1].K = 0.001\n"
      "TDN[1].bLT = 1\nTDN[1].VGeo[1].X = 1\n");
  // This name sorts before model.dbs, so model.dbs stays the source and this one is passed over.
  writeFileBytes(folder / "a.dbs", "TDN[1].SK = 1\n");
  const Conversion clean = convertSaying(folder);
  // Compared whole rather than searched, so that any further note about the clean source would
  // fail the test.
  EXPECT_EQ(clean.errors,
            "文件夹“" + folder.string() +
                "”中有 2 个 .dbs 文件，转换的是文件名排在最后的 model.dbs；未转换：a.dbs\n");
}

TEST_F(InspectProgram, APreviewChecksTheSourceBeforeConverting) {
  const fs::path folder = root_.path() / "unconverted";
  fs::create_directory(folder);
  writeFileBytes(folder / "model.dbs", kProject);
  // Only the source is in the folder at this point, so the later comparison also proves that a
  // preview leaves no output behind.
  const auto before = snapshot(folder);
  // Without --preview a folder not converted yet cannot be inspected, and
  // the message says how to check it.
  Inspection result = inspect(folder);
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.errors.find("--preview"), std::string::npos) << result.errors;
  result = inspect(folder, "--preview --json");
  EXPECT_EQ(result.status, 0) << result.output;
  const nlohmann::json document = nlohmann::json::parse(result.output);
  EXPECT_EQ(document["preview"], true);
  // An ASSERT, because the lines below index into the array and need both tendons to be there.
  ASSERT_EQ(document["tendons"].size(), 2u);
  EXPECT_EQ(document["tendons"][0]["scriptName"], "1-\u94a2\u675fN1");
  // Equal, not nearly equal: the JSON must carry the double 1745.145 with enough digits to read
  // back the same value.
  EXPECT_EQ(document["tendons"][0]["attributes"][0]["value"], 1395.0 * 139.0 * 9 / 1000.0);
  // The same numbers as the audit after converting.
  writeFileBytes(folder / "model.dbs", std::string(kProject) + "TDN[2].Sk = 1\n");
  result =
      inspect(folder, "--preview --lang en --html '" + (root_.path() / "p.html").string() + "'");
  // The added key is in the wrong case. A preview must foretell its loss with the same status that
  // an inspection gives after converting.
  EXPECT_EQ(result.status, 3) << result.output;
  EXPECT_NE(result.output.find("would lose 1 source lines"), std::string::npos) << result.output;
  EXPECT_TRUE(fs::exists(root_.path() / "p.html"));
  auto after = snapshot(folder);
  // The test itself changed the source between the two snapshots, so it is taken out of both; what
  // remains would be files that a preview had written.
  after.erase("model.dbs");
  auto kept = before;
  kept.erase("model.dbs");
  EXPECT_EQ(after, kept);
  convert(folder);
  const Inspection converted = inspect(folder, "--json");
  EXPECT_EQ(converted.status, 3);
  const Inspection preview = inspect(folder, "--preview --json");
  // One list comes from a run that read the outputs and the other from the source alone, so
  // equality ties the preview's forecast to the real conversion.
  EXPECT_EQ(nlohmann::json::parse(converted.output)["tendons"],
            nlohmann::json::parse(preview.output)["tendons"]);
  // A source without tendons: nothing to convert, and no output read that
  // could disagree.
  writeFileBytes(folder / "model.dbs", "OTHER = 1\n");
  // The outputs of the conversion just made are still in the folder. A preview that looked at them
  // would find two tendons which this source does not have.
  result = inspect(folder, "--preview --lang en");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(
      result.output.find(
          "no tendon: a conversion of model.dbs would write nothing (preview, no output read)"),
      std::string::npos)
      << result.output;
  EXPECT_EQ(result.output.find("do not agree"), std::string::npos) << result.output;
}

TEST_F(InspectProgram, HostileFilesNeverHangNorReachTheTerminalRaw) {
  // A FIFO in an output's place: refused at once, naming the file.
  const fs::path fifo = project("fifo", kProject);
  fs::remove(fifo / "prestress.dat");
  ASSERT_EQ(::mkfifo((fifo / "prestress.dat").c_str(), 0600), 0);
  // Opening a FIFO to read waits until someone opens it to write, which nobody does here. The
  // timeout then ends the run with a status of its own, 124, which cannot be mistaken for 2.
  const std::string timed = std::string("timeout 20 ") + TENDON_INSPECT_PATH + " '" +
                            fifo.string() + "' > /dev/null 2> '" +
                            (root_.path() / "fifo.err").string() + "'";
  const int raw = std::system(timed.c_str());
  // std::system returns a wait status that has to be unpacked; -1 stands for an end by signal.
  EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 2);
  EXPECT_NE(readFileBytes(root_.path() / "fifo.err").find("prestress.dat"), std::string::npos);

  // Control bytes of a name are shown as escapes, and no byte that is not
  // UTF-8 leaves the inspector: not the name, not the script's nS field.
  // JSON gives the name back as it stands, quote and backslash too.
  const fs::path hostile =
      project("hostile", "TDN[1].Name = \"\"\\\x1b[8mhidden\xB8\";\nTDN[1].VGeo[1].X = 1\n");
  std::string script = readFileBytes(hostile / fs::u8path("砼智能化钢束脚本.txt"));
  // Puts two bytes that are not UTF-8 in place of the first such zero field. Were the text not
  // found, replace would throw and fail the test, so the damage cannot silently go missing.
  script.replace(script.find(",0,0"), 4, ",0,\xB8\xD6");
  writeFileBytes(hostile / fs::u8path("砼智能化钢束脚本.txt"), script);
  // Nor can a line feed in a file, or in a file's name, forge a line of
  // the report.
  script.insert(script.find(','), "\n\n1 tendons, the four files agree\n");
  writeFileBytes(hostile / fs::u8path("砼智能化钢束脚本.txt"), script);
  // Sorts before model.dbs, so the source stays the same and this file is merely named in the
  // report.
  writeFileBytes(hostile / "a\nforged.dbs", "");
  const Inspection shownOnConsole = inspect(hostile, "--lang en");
  EXPECT_EQ(shownOnConsole.output.find('\x1b'), std::string::npos) << shownOnConsole.output;
  EXPECT_NE(shownOnConsole.output.find("\\x1B[8m"), std::string::npos) << shownOnConsole.output;
  // The sentence itself may appear, as the next check requires; what must not happen is that it
  // begins a line.
  EXPECT_EQ(shownOnConsole.output.find("\n1 tendons"), std::string::npos) << shownOnConsole.output;
  EXPECT_NE(shownOnConsole.output.find("\\x0A\\x0A1 tendons, the four files agree\\x0A"),
            std::string::npos)
      << shownOnConsole.output;
  EXPECT_EQ(shownOnConsole.output.find("\nforged.dbs"), std::string::npos) << shownOnConsole.output;
  EXPECT_NE(shownOnConsole.output.find("a\\x0Aforged.dbs: "), std::string::npos)
      << shownOnConsole.output;
  fs::remove(hostile / "a\nforged.dbs");
  const Inspection json = inspect(hostile, "--json");
  // The parser also refuses text that is not valid UTF-8, so acceptance proves that the lone last
  // byte of the name did not go out raw. It is an ASSERT because the next line parses the same
  // text.
  ASSERT_TRUE(nlohmann::json::accept(json.output)) << json.output;
  const std::string name = nlohmann::json::parse(json.output)["tendons"][0]["name"];
  // The source has two quotes after the equals sign: the first opens the name and the second
  // belongs to it. The comparison stops before the name's last byte, which cannot appear unchanged
  // in JSON.
  EXPECT_EQ(name.rfind("\"\\\x1b[8mhidden", 0), 0u) << json.output;

  // A report that cannot be written is no verdict.
  const fs::path clean = project("clean", kProject);
  // Every write to /dev/full fails as on a full disk. The conversion itself is faithful, so a
  // status of 0 would mean that the failed write went unnoticed.
  const std::string full = std::string(TENDON_INSPECT_PATH) + " '" + clean.string() +
                           "' --json > /dev/full 2> /dev/null";
  const int fullRaw = std::system(full.c_str());
  EXPECT_EQ(WIFEXITED(fullRaw) ? WEXITSTATUS(fullRaw) : -1, 2);
}

TEST_F(InspectProgram, AScriptOfMillionsOfEmptyLinesTakesLittleMemory) {
  // As many lines as 4 MiB can hold, all that is read of a script file.
  const fs::path folder = project("lines", kProject);
  std::string script;
  // 2 × 1048576 = 2097152 lines of two bytes each, exactly 4 MiB.
  for (int i = 0; i < (2 << 20); ++i) script += "\r\n";
  writeFileBytes(folder / fs::u8path("砼智能化钢束脚本.txt"), script);
  const Inspection result = inspect(folder, "--lang en");
  EXPECT_EQ(result.status, 1);
  // The lines must be counted even though they are empty, and set against the two tendons of the
  // source.
  EXPECT_NE(result.output.find("2097152 lines for 2 tendons"), std::string::npos) << result.output;
#ifndef TENDON_SANITIZED
  // The bound is 24 MiB. A record of just 16 bytes for each line would take 32 MiB, so the
  // inspector cannot be keeping one per line.
  EXPECT_LT(result.peakKilobytes, 24 * 1024);
#endif
}

// A text value no output holds (M) is read to the bytes its record keeps:
// however long, the inspector tells it as a short one, in little memory.
TEST_F(InspectProgram, AnEndlessTextValueIsToldAsAShortOneInLittleMemory) {
  const fs::path folder = root_.path() / "text";
  // Starts from an empty folder each time, so nothing of the run before can be read, and uses the
  // same path each time, so that reports which name it can still be compared whole.
  const auto inspectWith = [&](int megabytes) {
    fs::remove_all(folder);
    fs::create_directory(folder);
    {
      std::ofstream out(folder / "model.dbs", std::ios::binary);
      out << kProject << "TDN[2].M = 15-7";
      // The long value is written one MiB at a time. The test must not hold it, since a child
      // forked from a large process would have that memory counted in its own peak.
      const std::string x(1u << 20, 'x');
      for (int i = 0; i < megabytes; ++i) out << x;
      out << "\nTDN[1].M = 15-7\n";
    }
    convert(folder);
    return inspect(folder, "--lang en");
  };
  // With no MiB added the value is just "15-7". This report is the pattern that the long one must
  // repeat exactly.
  const Inspection once = inspectWith(0);
  EXPECT_NE(once.output.find("\"M\" is read, but no output has a field for it (2 lines"),
            std::string::npos)
      << once.output;
#ifdef TENDON_SANITIZED
  // A smaller value is used here because the memory bound is not checked in this build, and the
  // comparison of the reports does not depend on the size.
  const Inspection endless = inspectWith(24);
#else
  const Inspection endless = inspectWith(300);
  // A value of 300 MiB against a bound of 24 MiB: the inspector must pass over the text as it
  // reads and not collect it.
  EXPECT_LT(endless.peakKilobytes, 24 * 1024);
#endif
  EXPECT_EQ(endless.status, once.status);
  EXPECT_EQ(endless.output, once.output);
  EXPECT_EQ(endless.errors, once.errors);
}

// A key of hundreds of MB after a tendon prefix, a point's key of leading
// zeros that gives a coordinate again: told as a key of a few MB is, but
// for its length, in little memory.
TEST_F(InspectProgram, AnEndlessKeyIsToldAsAShortOneInLittleMemory) {
  const fs::path folder = root_.path() / "key";
  const auto inspectWith = [&](int megabytes) {
    fs::remove_all(folder);
    fs::create_directory(folder);
    {
      std::ofstream out(folder / "model.dbs", std::ios::binary);
      out << kProject << "TDN[1].VGeo[";
      const std::string zeros(1u << 20, '0');
      // Leading zeros do not change the number, so this is still point 2. kProject has already
      // given its Y, which makes the line a repeat.
      for (int i = 0; i < megabytes; ++i) out << zeros;
      out << "2].Y = -0.5\nTDN[2].Q";
      for (int i = 0; i < megabytes; ++i) out << zeros;
      out << " = 1\n";
    }
    convert(folder);
    return inspect(folder, "--lang en");
  };
  // The pattern uses keys of one MiB and not of a few bytes, so that they are already shortened
  // and told with their length: "VGeo[" and "2].Y" add 9 to 1048576 zeros, giving 1048585, and "Q"
  // adds 1, giving 1048577.
  const Inspection once = inspectWith(1);
  EXPECT_NE(once.output.find("VGeo[" + std::string(95, '0') + "… (1048585 bytes) is given twice"),
            std::string::npos)
      << once.output;
#ifdef TENDON_SANITIZED
  const int megabytes = 24;
#else
  const int megabytes = 300;
#endif
  const Inspection endless = inspectWith(megabytes);
#ifndef TENDON_SANITIZED
  // The long keys make the source more than 600 MiB in all, so neither can be held in memory
  // within this bound.
  EXPECT_LT(endless.peakKilobytes, 24 * 1024);
#endif
  // The expected report is the short one with its two lengths exchanged: at 300 MiB, 1048585
  // becomes 314572800 + 9 = 314572809. Everything else must be the same.
  std::string output = once.output;
  const std::size_t bytes = (std::size_t{1} << 20) * megabytes;
  for (const auto& [from, to] :
       {std::pair<std::string, std::size_t>{"1048585", bytes + 9}, {"1048577", bytes + 1}}) {
    // The search goes on from the place just replaced. It comes to an end because neither new
    // number contains the one it replaces.
    for (std::size_t at = output.find(from); at != std::string::npos; at = output.find(from, at))
      output.replace(at, from.size(), std::to_string(to));
  }
  EXPECT_EQ(endless.status, once.status);
  EXPECT_EQ(endless.output, output);
  EXPECT_EQ(endless.errors, once.errors);
}

TEST_F(InspectProgram, SpreadsheetCellsNeverRunAsFormulas) {
  const fs::path folder = project("formulas",
                                  "TDN[1].Name = \"=cmd|'/Ccalc'!A0\";\nTDN[1].VGeo[1].X = 1\n"
                                  "TDN[2].Name = \"-1+2\";\nTDN[3].Name = \"@SUM(1)\";\n");
  const fs::path csv = root_.path() / "f.csv";
  inspect(folder, "--lang en --csv '" + csv.string() + "'");
  // A cell that reads ="-1+2" is written to CSV as "=""-1+2""": the outer quotes enclose the field
  // and each inner one is doubled. That is what the expected texts below spell out, once more
  // escaped for C++.
  const std::string text = readFileBytes(csv);
  // Names are text constants, which show the text and run nothing.
  EXPECT_NE(text.find(",\"=\"\"=cmd|'/Ccalc'!A0\"\"\",1,"), std::string::npos) << text;
  EXPECT_NE(text.find(",\"=\"\"-1+2\"\"\","), std::string::npos) << text;
  EXPECT_NE(text.find(",\"=\"\"@SUM(1)\"\"\","), std::string::npos) << text;
  // Numbers stay numbers.
  EXPECT_NE(text.find("A0\"\"\",1,1,0,0,"), std::string::npos) << text;
  const Inspection chinese = inspect(folder, "--lang zh --csv '" + csv.string() + "'");
  // The second run writes to the same file, so a Chinese heading in it can only come from that
  // run.
  EXPECT_NE(readFileBytes(csv).find("钢束,名称,点"), std::string::npos);
}

// A report on standard output has it alone: the console report (or the
// JSON) goes to standard error; a report file is written from its start,
// however far its descriptor has come.
TEST_F(InspectProgram, AReportOnStandardOutputHasItAlone) {
  const fs::path folder = project("stdout", kProject);
  const fs::path alone = root_.path() / "alone.csv";
  ASSERT_EQ(inspect(folder, "--lang en --csv '" + alone.string() + "'").status, 0);
  // The CSV written to a file of its own is the measure for all the ways of sending it to standard
  // output below.
  const std::string csv = readFileBytes(alone);
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  for (const std::string extra : {"", "--json"}) {
    // inspect sends standard output to a file, so /dev/stdout leads there. Any console text in the
    // same place would break the comparison of bytes.
    const Inspection file = inspect(folder, "--lang en --csv /dev/stdout " + extra);
    EXPECT_EQ(file.status, 0) << extra;
    EXPECT_EQ(file.output, csv) << extra;
    EXPECT_NE(file.errors.find(extra.empty() ? "faithful conversion" : "\"status\": 0"),
              std::string::npos)
        << extra << file.errors;
  }
  const fs::path piped = root_.path() / "piped.csv";
  const fs::path offset = root_.path() / "offset.csv";
  const std::string inspector =
      std::string("timeout 60 ") + TENDON_INSPECT_PATH + " '" + folder.string() + "'";
  // Here standard output is a pipe, which has no position to go back to. The status is cat's and
  // says nothing of the inspector, so it is the comparison after it that counts.
  EXPECT_EQ(runShell(inspector + " --csv /dev/stdout 2> /dev/null | cat > '" + piped.string() + "'")
                .status,
            0);
  EXPECT_EQ(readFileBytes(piped), csv);
  // The echo and the inspector share one open file, whose position is already past the earlier
  // text when the report begins. The file must still hold the CSV alone, from its first byte.
  EXPECT_EQ(runShell("{ echo earlier text; " + inspector +
                     " --csv /dev/stdout 2> /dev/null; } > '" + offset.string() + "'")
                .status,
            0);
  EXPECT_EQ(readFileBytes(offset), csv);
}

TEST_F(InspectProgram, ASourceChangedAfterConvertingIsAMismatch) {
  const fs::path folder = project("changed", kProject);
  std::string source = readFileBytes(folder / "model.dbs");
  // The number is the length of the text replaced, 9 bytes here and 16 in the next line. The
  // folder is not converted again, so the outputs keep the old values.
  source.replace(source.find("SK = 1395"), 9, "SK = 1400");
  source.replace(source.find("VGeo[2].Y = -0.5"), 16, "VGeo[2].Y = -0.6");
  writeFileBytes(folder / "model.dbs", source);
  const Inspection result = inspect(folder, "--json");
  EXPECT_EQ(result.status, 1);
  const nlohmann::json document = nlohmann::json::parse(result.output);
  // All mismatches are gathered into one text, so that neither their order nor their number
  // matters to the searches below.
  std::string texts;
  for (const nlohmann::json& f : document["findings"]) {
    if (f["kind"] == "mismatch") texts += f["text"].get<std::string>() + "\n";
  }
  EXPECT_NE(texts.find("SK: a conversion of the source writes 1400, prestress.dat holds 1395"),
            std::string::npos)
      << texts;
  EXPECT_NE(texts.find("point 2 y: the source gives -0.6, prestress.dat holds -0.5"),
            std::string::npos)
      << texts;
}

TEST_F(InspectProgram, DamagedFilesExitOneAndUnreadableOnesTwoOnStandardError) {
  const fs::path folder = project("damaged", kProject);
  std::string attributeData = readFileBytes(folder / "prestress2.dat");
  // Changes one bit at byte 816. With slots of eight bytes that is 102 × 8, the first byte of slot
  // 103, and the report must name just that slot.
  attributeData[816] ^= 1;
  writeFileBytes(folder / "prestress2.dat", attributeData);
  const Inspection damaged = inspect(folder, "--lang en");
  // The file can still be read, so this is a verdict, status 1. A file that is missing, as below,
  // allows no verdict and gives 2.
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.output.find("prestress2.dat tendon 1: slot 103 (force)"), std::string::npos)
      << damaged.output;

  fs::remove(folder / "砼智能化钢束脚本.txt");
  const Inspection missing = inspect(folder, "--lang en");
  EXPECT_EQ(missing.status, 2);
  // Nothing on standard output: a partial report could be taken for a result.
  EXPECT_EQ(missing.output, "");
  // The script file's name arrives whole, not passed through a GBK decoder.
  EXPECT_NE(missing.errors.find("cannot read 砼智能化钢束脚本.txt in "), std::string::npos)
      << missing.errors;
  EXPECT_NE(missing.errors.find("missing"), std::string::npos) << missing.errors;

  const fs::path fresh = root_.path() / "fresh";
  fs::create_directory(fresh);
  writeFileBytes(fresh / "model.dbs", kProject);
  const Inspection notConverted = inspect(fresh, "--lang en");
  EXPECT_EQ(notConverted.status, 2);
  // A source without any output is told apart from a converted folder that has lost one file,
  // which the case before covers.
  EXPECT_NE(notConverted.errors.find("has not been converted yet"), std::string::npos)
      << notConverted.errors;
}

TEST_F(InspectProgram, FoldersWithSeveralSourcesOrNoneSaySo) {
  const fs::path folder = project("several", kProject);
  writeFileBytes(folder / "a.dbs", "TDN[1].nS = 1\n");
  const nlohmann::json several = nlohmann::json::parse(inspect(folder, "--json").output);
  // Set once any finding names the other source, since its place among the findings is not fixed
  // here.
  bool passedOver = false;
  for (const nlohmann::json& f : several["findings"]) {
    passedOver = passedOver || (f["kind"] == "notice" && f["file"] == "a.dbs");
  }
  EXPECT_TRUE(passedOver) << several.dump(1);
  fs::remove(folder / "a.dbs");
  fs::remove(folder / "model.dbs");
  const Inspection outputsOnly = inspect(folder, "--json");
  // With both sources gone there is nothing to compare the outputs with, but they agree among
  // themselves, so the status is 0.
  EXPECT_EQ(outputsOnly.status, 0);
  const nlohmann::json document = nlohmann::json::parse(outputsOnly.output);
  EXPECT_TRUE(document["source"].is_null());
  EXPECT_EQ(document["tendons"].size(), 2u);
  // No source is left to give this name, so it has been read back from the outputs.
  EXPECT_EQ(document["tendons"][0]["name"], "钢束N1");
  EXPECT_EQ(document["counts"]["notice"], 1);
}

TEST_F(InspectProgram, AFolderThatGivesNoSourceSaysWhyAndIsNoVerdict) {
  // The local variable hides the method of the same name, which is why the call goes through this.
  const fs::path project = this->project("p", kProject);
  writeFileBytes(root_.path() / "a-file", "x");
  struct NoSource {
    fs::path folder;
    const char* says;
    const char* saysInChinese;
  };
  const NoSource cases[] = {
      {root_.path() / "nowhere", "nothing to inspect: there is no folder ",
       "没有可检查的内容：找不到文件夹“"},
      {root_.path() / "a-file", "a-file is a file, not a folder", "a-file”是一个文件，不是文件夹"},
      {project / "model.dbs", "model.dbs is the .dbs file itself; give the folder that holds it",
       "model.dbs”是 .dbs 文件本身，请给出它所在的文件夹"},
  };
  for (const NoSource& c : cases) {
    // The reason is the same whether or not a preview was asked for, so each path is tried both
    // ways and in both languages.
    for (const char* mode : {"", "--preview"}) {
      for (const bool chinese : {false, true}) {
        SCOPED_TRACE(c.folder.string() + " " + mode + (chinese ? " zh" : " en"));
        const Inspection result =
            inspect(c.folder, std::string(chinese ? "--lang zh " : "--lang en ") + mode);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.output, "");
        EXPECT_NE(result.errors.find(chinese ? c.saysInChinese : c.says), std::string::npos)
            << result.errors;
      }
    }
  }

  // Only a source whose extension is in capitals: the outputs are checked,
  // and the notice names it.
  fs::rename(project / "model.dbs", project / "MODEL.DBS");
  // The outputs still agree with one another, so the status stays 0; the notice alone tells that a
  // source is there and was not taken.
  const Inspection otherCase = inspect(project, "--lang en");
  EXPECT_EQ(otherCase.status, 0);
  EXPECT_NE(
      otherCase.output.find("only MODEL.DBS: the converter takes the extension only in lower case"),
      std::string::npos)
      << otherCase.output;
  // Put back, because the part below changes the source under its first name.
  fs::rename(project / "MODEL.DBS", project / "model.dbs");

  // A folder that can be entered but not listed hides its source, changed
  // here after converting: its outputs alone prove nothing.
  if (::geteuid() == 0 && std::system("command -v setpriv > /dev/null") != 0) {
    // As root, permissions do not bind, so without setpriv the folder would be listed and the rest
    // would test nothing.
    GTEST_SKIP() << "needs a user for whom a folder can be unlistable";
  }
  std::string source = readFileBytes(project / "model.dbs");
  source.replace(source.find("SK = 1395"), 9, "SK = 1400");
  // The source now says 1400 and the outputs 1395. Had the inspector seen the source it would
  // report a mismatch, and had it taken the folder for one without a source it would exit 0; it
  // must do neither.
  writeFileBytes(project / "model.dbs", source);
  // The other user has to pass through the scratch root, so that the refusal comes from the
  // project folder and not from above it.
  fs::permissions(root_.path(), fs::perms::all);
  // Not even its owner may list it, so that it bites without root too.
  fs::permissions(project, fs::perms::owner_write | fs::perms::owner_exec | fs::perms::group_exec |
                               fs::perms::others_exec);
  for (const char* mode : {"", "--preview"}) {
    SCOPED_TRACE(mode);
    const Inspection hidden = inspect(project, std::string("--lang en ") + mode, true);
    // Entering is still allowed, so the outputs could be opened by name; the status must be 2 all
    // the same.
    EXPECT_EQ(hidden.status, 2);
    EXPECT_NE(
        hidden.errors.find("cannot list the folder " + project.string() + " (Permission denied)"),
        std::string::npos)
        << hidden.errors << hidden.output;
  }
  // Given back so that the folder can be listed and removed when the test ends.
  fs::permissions(project, fs::perms::owner_all);
}

TEST_F(InspectProgram, AReportNeverReplacesAFileOfTheFolderNorAnotherReportNorWaits) {
  const fs::path folder = project("p", kProject);
  writeFileBytes(folder / "a.dbs", "TDN[1].nS = 1\n");
  const auto before = snapshot(folder);
  const fs::path page = root_.path() / "page.html";
  const std::string pageText = "'" + page.string() + "'";
  const fs::path fifo = root_.path() / "report.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Refused {
    std::string arguments;
    const char* says;  // on standard error; "" for the usage line
  };
  // Another name of an output, and a name the next conversion would take
  // as its source.
  fs::create_symlink(folder / "prestress.dat", root_.path() / "link.csv");
  // link.csv has a harmless name and is refused for the file it leads to. zz.DBS does not exist
  // yet and is refused by its name alone. The "." in two of the paths shows that another spelling
  // of a path still counts as the same file.
  const Refused cases[] = {
      {"--csv '" + (folder / "prestress.dat").string() + "'",
       ": prestress.dat is a name of the folder's own files"},
      {"--svg '" + (folder / "model.dbs").string() + "'",
       ": model.dbs is a name of the folder's own files"},
      {"--csv '" + (root_.path() / "link.csv").string() + "'",
       ": it is prestress.dat of the folder inspected"},
      {"--html '" + (folder / "zz.DBS").string() + "'",
       ": zz.DBS is a name of the folder's own files"},
      {"--preview --html '" + (folder / "." / "TextRec.dat").string() + "'",
       ": TextRec.dat is a name of the folder's own files"},
      {"--html " + pageText + " --csv " + pageText, ""},
      {"--csv ''", ""},
      {"--html " + pageText + " --csv '" + (root_.path() / "." / "page.html").string() + "'",
       ": it is the same file as "},
      // Nothing reads the FIFO: refused at once rather than waited on.
      {"--html '" + fifo.string() + "'", " (a folder, or a FIFO that no program reads)"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Inspection result = inspect(folder, "--lang en " + c.arguments);
    EXPECT_EQ(result.status, 2);
    // Rows with an empty text are mistakes in the command line itself, which are answered with the
    // usage line.
    EXPECT_NE(result.errors.find(*c.says == 0 ? "usage: tendon-inspect" : c.says),
              std::string::npos)
        << result.errors;
    // Checked after every row and not once at the end, since a file opened for writing before it
    // is refused would already be empty.
    EXPECT_EQ(snapshot(folder), before);
  }
  // The page of the last but one case was written, the CSV that named it
  // again was not.
  EXPECT_EQ(readFileBytes(page).rfind("<!DOCTYPE html>", 0), 0u);
}

TEST_F(InspectProgram, HelpAndVersionAnswerOnStandardOutputAndAMistakeIsAUsageError) {
  struct Asked {
    const char* arguments;
    int status;
    const char* output;  // the start of standard output
    const char* errors;  // the start of standard error
  };
  const Asked cases[] = {
      {"--help --lang en", 0, "usage: tendon-inspect FOLDER", ""},
      {"--lang zh --help", 0, "用法：tendon-inspect 文件夹 [--preview]", ""},
      {"--version", 0, "tendon-inspect ", ""},
      {"--lang en --colour", 2, "", "unknown option: --colour\nusage: tendon-inspect FOLDER"},
      // Started without arguments, as by a double-click: what it does.
      {"", 2, "", "usage: tendon-inspect FOLDER"},
  };
  const fs::path out = root_.path() / "asked.out";
  const fs::path err = root_.path() / "asked.err";
  for (const Asked& c : cases) {
    SCOPED_TRACE(c.arguments);
    const std::string command = std::string(TENDON_INSPECT_PATH) + " " + c.arguments + " > '" +
                                out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, c.status);
    // rfind at 0 compares only the start, so the help may grow further down without a change to
    // these rows.
    EXPECT_EQ(readFileBytes(out).rfind(c.output, 0), 0u) << readFileBytes(out);
    EXPECT_EQ(readFileBytes(err).rfind(c.errors, 0), 0u) << readFileBytes(err);
  }
  std::string zh;
  {
    const std::string command = std::string(TENDON_INSPECT_PATH) + " --lang zh --help > '" +
                                out.string() + "' 2> /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    zh = readFileBytes(out);
  }
  EXPECT_NE(zh.find("退出状态"), std::string::npos) << zh;
  // Every status the program gives is told, a usage error's too.
  for (const char* status : {"0 ", "1 ", "2 ", "3 ", "命令行有误"}) {
    EXPECT_NE(zh.find(status), std::string::npos) << status;
  }
}

TEST_F(InspectProgram, OptionsStandAnywhereUntilTheEndOfOptionsAndNeverNameAFileThatLooksLikeOne) {
  // The converter is given the absolute path, which begins with a slash, so the dashes matter only
  // in the commands below.
  const fs::path folder = project("--p", kProject);
  struct Case {
    std::string arguments;
    int status;
    const char* errors;  // on standard error; "" for none
  };
  const Case cases[] = {
      // A forgotten name does not take the next option as the page's name.
      {"--lang en ./--p --html --json", 2, "--html needs a file name after it"},
      {"--lang en ./--p --csv -x.csv", 2, "--csv needs a file name after it"},
      {"--lang en ./--p --version", 2, "--version is asked alone: nothing was inspected"},
      {"--lang en ./--p ./--p", 2, "one folder at a time: ./--p is a second"},
      {"--lang en --lang fr ./--p", 2, "--lang takes zh or en"},
      {"--lang en --json -- --p", 0, ""},
      {"--json --lang en --p", 2, "unknown option: --p"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    const fs::path err = root_.path() / "err";
    // Run from the scratch root, because only a relative name can look like an option: "--p" is
    // taken for one, "./--p" is not. The helper inspect passes the path it is given, which is
    // absolute in these tests.
    const ShellRun run =
        runShell("cd '" + root_.path().string() + "' && timeout 60 " + TENDON_INSPECT_PATH + " " +
                 c.arguments + " > /dev/null 2> '" + err.string() + "'");
    EXPECT_EQ(run.status, c.status);
    const std::string errors = readFileBytes(err);
    if (*c.errors == 0) {
      EXPECT_EQ(errors, "");
    } else {
      EXPECT_EQ(errors.rfind(c.errors, 0), 0u) << errors;
    }
    // Had --html taken the next argument as its file name, the page would now lie in the current
    // folder under that name.
    EXPECT_FALSE(fs::exists(root_.path() / "--json"));
  }
}

TEST_F(InspectProgram, AReportThatCannotBeWrittenIsExitTwoNotASignal) {
  const fs::path folder = project("p", kProject);
  // The statuses 141 and 153 below are 128 plus the signal's number, 13 and 25: what a shell
  // reports for a program ended by it. A status of 2 shows that the failed write came back as an
  // error.
  const fs::path err = root_.path() / "err";
  // A pipe whose reader has gone, where SIGPIPE at its default gives 141.
  EXPECT_EQ(
      runWithDefaultSignals(TENDON_INSPECT_PATH, {folder.string(), "--json"}, "", err.string()), 2);
  // A file-size limit below the page's size, where SIGXFSZ gives 153.
  const fs::path page = root_.path() / "page.html";
  EXPECT_EQ(runWithDefaultSignals(TENDON_INSPECT_PATH,
                                  {folder.string(), "--lang", "en", "--html", page.string()},
                                  (root_.path() / "out").string(), err.string(), 1000),
            2);
  // The engineer must learn which file is missing or cut short, so the message has to name the
  // page.
  EXPECT_NE(readFileBytes(err).find("cannot write " + page.string()), std::string::npos)
      << readFileBytes(err);
}

// A report file holds every byte its writer gives, across the pieces it
// is written in (64 KiB), into a file as into a pipe.
TEST_F(InspectProgram, AReportFileHoldsExactlyWhatItsWriterGives) {
  std::string source;
  // 40 tendons of 100 points with three coordinates each: 12000 lines, so that the CSV grows past
  // several pieces.
  for (int t = 1; t <= 40; ++t) {
    const std::string prefix = "TDN[" + std::to_string(t) + "].";
    source += prefix + "Name = \"N" + std::to_string(t) + "\";\n" + prefix + "nW = 7\n";
    for (int i = 1; i <= 100; ++i) {
      const std::string point = prefix + "VGeo[" + std::to_string(i) + "].";
      source += point + "X = " + std::to_string(i * 1.25) + "\n" + point + "Y = -0.1" +
                std::to_string(i) + "\n" + point + "Z = 0." + std::to_string(t) + "\n";
    }
  }
  const fs::path folder = project("large", source);
  std::ostringstream expected;
  // The expected bytes come from the same audit and the same writer, called here directly into
  // memory. So this test is about how the bytes reach the file; what they say is tested elsewhere
  // in this file.
  writeTendonCsv(auditFolder(folder.string(), kEnglish, true).project, kEnglish, expected);
  // More than three pieces of 64 KiB, 196608 bytes, or the joins between pieces would hardly be
  // tested.
  ASSERT_GT(expected.str().size(), 3u * (64u << 10));
  const fs::path csv = root_.path() / "t.csv";
  EXPECT_EQ(inspect(folder, "--lang en --csv '" + csv.string() + "'").status, 0);
  EXPECT_EQ(readFileBytes(csv), expected.str());
  // A FIFO that a program reads is a pipe: no offsets, short writes.
  const fs::path fifo = root_.path() / "csv.fifo";
  const fs::path piped = root_.path() / "piped.csv";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The FIFO has a reader from the start (one that reads nothing), so that
  // the inspector never finds it unread however late cat opens it; the CSV
  // is larger than a pipe holds, so cat is reading before the inspector
  // closes.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // With O_NONBLOCK the open returns at once although nobody writes yet; without it the test would
  // stop at that line.
  ASSERT_GE(reader, 0);
  // cat runs in the background while the inspector writes. Its status is saved before wait, which
  // would otherwise replace it, and wait makes sure that cat has written everything before the
  // copy is compared.
  const ShellRun run =
      runShell("timeout 60 cat '" + fifo.string() + "' > '" + piped.string() + "' & timeout 60 " +
               TENDON_INSPECT_PATH + " '" + folder.string() + "' --lang en --csv '" +
               fifo.string() + "' > /dev/null; status=$?; wait; exit $status");
  ::close(reader);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readFileBytes(piped), expected.str());
}

}  // namespace
