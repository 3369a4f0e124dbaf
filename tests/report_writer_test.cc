// The report files the user names: never a file of the inspected folder by
// any name the file system takes for it, and the page of a dropped folder
// never written through what stands at its name. Under Wine too.
#include "readback/report_writer.h"

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

constexpr bool kOnWindows = fs::path::preferred_separator == '\\';

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().u8string());
  return names;
}

// Writes one report named `name`, holding "page"; whether it was written.
bool writeOne(const std::string& name, const fs::path& folder, bool asOutput, std::string& errors) {
  std::vector<Report> reports;
  reports.emplace_back(name, [](std::ostream& out) { out << "page"; });
  reports.back().asOutput = asOutput;
  std::ostringstream output;
  std::ostringstream errorText;
  ReportFiles files(std::move(reports));
  files.open(folder.string(), kEnglish, errorText);
  const bool written = files.write(kEnglish, true, output, errorText);
  errors = errorText.str();
  return written;
}

TEST(ReportWriter, ANameTheFileSystemTakesForAnOutputOrASourceIsRefusedBeforeTheFolderIsConverted) {
  ScopedTempDir scratch;
  const fs::path folder = scratch.path();
  writeFileBytes(folder / "model.dbs", "TDN[1].VGeo[1].X = 1\n");
  // Each is a file of its own on POSIX; on Windows each opens (or makes)
  // the name table, a data file or a source.
  const char* names[] = {"TEXTREC.DAT",    "TextRec.dat.",     "TextRec.dat ",
                         "TextRec.dat. .", "textrec.dat:page", "TextRec.dat::$DATA",
                         "PRESTRESS2.DAT", "Prestress.dat..",  "other.dbs.",
                         "other.dbs:x"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    std::string errors;
    const bool written = writeOne((folder / name).string(), folder, false, errors);
    if (kOnWindows) {
      EXPECT_FALSE(written);
      EXPECT_NE(errors.find("is a name of the folder's own files"), std::string::npos) << errors;
      EXPECT_EQ(namesIn(folder), std::set<std::string>{"model.dbs"});
    } else if (std::string(name).find(".dbs") == std::string::npos) {
      EXPECT_TRUE(written) << errors;
      fs::remove(folder / name);
    }
  }
  // A report by a name an output is written under before it is put in place
  // would be removed by the next conversion as left from a run cut short.
  for (const char* name :
       {"prestress.dat.tendon-convert.tmp", "prestress2.dat.tendon-convert.tmp"}) {
    SCOPED_TRACE(name);
    std::string errors;
    EXPECT_FALSE(writeOne((folder / name).string(), folder, false, errors));
    EXPECT_NE(errors.find("is a name of the folder's own files"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder / name));
  }
  // Any name the converter would take as a source, the bare extension too.
  for (const char* name : {".dbs", "NEW.DBS", "new.Dbs"}) {
    SCOPED_TRACE(name);
    std::string errors;
    EXPECT_FALSE(writeOne((folder / name).string(), folder, false, errors));
    EXPECT_NE(errors.find("is a name of the folder's own files"), std::string::npos) << errors;
    EXPECT_FALSE(fs::exists(folder / name));
  }
  // Names of no output are written.
  std::string errors;
  EXPECT_TRUE(writeOne((folder / "TextRec.dat.html").string(), folder, false, errors)) << errors;
  EXPECT_TRUE(writeOne((folder / "prestress.dat2").string(), folder, false, errors)) << errors;
}

TEST(ReportWriter, AFoldersOwnPageIsWrittenOnlyAsARegularFileOrANewOne) {
  ScopedTempDir scratch;
  const fs::path folder = scratch.path() / "p";
  fs::create_directory(folder);
  const std::string page = (folder / "report.html").string();
  std::string errors;
  EXPECT_TRUE(writeOne(page, folder, true, errors)) << errors;
  EXPECT_EQ(readFileBytes(folder / "report.html"), "page");
  writeFileBytes(folder / "report.html", "an older, longer page");
  EXPECT_TRUE(writeOne(page, folder, true, errors)) << errors;
  EXPECT_EQ(readFileBytes(folder / "report.html"), "page");
  // A folder at the page's name.
  fs::remove(folder / "report.html");
  fs::create_directory(folder / "report.html");
  EXPECT_FALSE(writeOne(page, folder, true, errors));
  EXPECT_NE(errors.find("a link, a folder or a device stands there"), std::string::npos) << errors;
  fs::remove(folder / "report.html");
  // Another project's file behind a link planted at the page's name.
  const fs::path other = scratch.path() / "other.dat";
  writeFileBytes(other, "another project's file");
  std::error_code linkError;
  fs::create_symlink(other, folder / "report.html", linkError);
  if (linkError) GTEST_SKIP() << "no links here: " << linkError.message();
  EXPECT_FALSE(writeOne(page, folder, true, errors));
  EXPECT_NE(errors.find("a link, a folder or a device stands there"), std::string::npos) << errors;
  EXPECT_EQ(readFileBytes(other), "another project's file");
  EXPECT_TRUE(fs::is_symlink(folder / "report.html"));
}

}  // namespace
