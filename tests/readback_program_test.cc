// tendon-inspect run as a user runs it on a converted project folder.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

struct Inspection {
  int status = -1;
  std::string output;
};

Inspection inspect(const fs::path& folder, const std::string& extra = "") {
  const fs::path out = folder.parent_path() / "inspect.out";
  const std::string command = std::string(TENDON_INSPECT_PATH) + " '" + folder.string() + "' " +
                              extra + " > '" + out.string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  Inspection result;
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.output = readFileBytes(out);
  fs::remove(out);
  return result;
}

// Every file of the folder with its bytes, to prove nothing was written.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    files[entry.path().filename().string()] = readFileBytes(entry.path());
  }
  return files;
}

class InspectProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    project_ = root_.path() / "project";
    fs::create_directory(project_);
    writeFileBytes(project_ / "model.dbs",
                   "TDN[1].Name = \"\xB8\xD6\xCA\xF8N1\";\nTDN[1].nW = 9\nTDN[1].SK = 1395\n"
                   "TDN[1].VGeo[1].X = 0\nTDN[1].VGeo[2].X = 10\nTDN[1].VGeo[2].Y = -0.5\n"
                   "TDN[2].Name = xT2yy\nTDN[2].nS = 4\n");
    const std::string command = "printf '%s\\nq\\n' '" + project_.string() + "' | " +
                                TENDON_CONVERT_PATH + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  ScopedTempDir root_;
  fs::path project_;
};

TEST_F(InspectProgram, AConsistentProjectShowsItsTendonsAndExitsZero) {
  const auto before = snapshot(project_);
  const Inspection result = inspect(project_, "--svg '" + (root_.path() / "t.svg").string() + "'");
  EXPECT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("钢束N1"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find("2 tendons, the four files agree"), std::string::npos);
  EXPECT_TRUE(fs::exists(root_.path() / "t.svg"));
  EXPECT_EQ(snapshot(project_), before);
}

TEST_F(InspectProgram, InconsistentFilesExitOneAndUnreadableOnesTwo) {
  std::string data2 = readFileBytes(project_ / "prestress2.dat");
  data2[816] ^= 1;
  writeFileBytes(project_ / "prestress2.dat", data2);
  const Inspection damaged = inspect(project_);
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.output.find("tendon 1, slot 103 (force)"), std::string::npos)
      << damaged.output;

  fs::remove(project_ / "TextRec.dat");
  const Inspection missing = inspect(project_);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.output.find("cannot read TextRec.dat"), std::string::npos) << missing.output;
}

}  // namespace
