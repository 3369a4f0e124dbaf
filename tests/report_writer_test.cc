// The report files the user names: never a file of the inspected folder by
// any name the file system takes for it, and the page of a dropped folder
// never written through what stands at its name. Under Wine too.
#include "readback/report_writer.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gbk_text.h"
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

// Each line is one sentence in its language, its punctuation the
// language's own ("：" and "（）" in Chinese, ": " and " ()" in English).
TEST(ReportWriter, WhatIsSaidOfAReportIsOneSentenceInEitherLanguage) {
  ScopedTempDir scratch;
  const fs::path folder = scratch.path();
  writeFileBytes(folder / "model.dbs", "TDN[1].VGeo[1].X = 1\n");
  fs::create_directory(folder / "taken.html");
  const std::string own = (folder / "prestress.dat").string();
  const std::string taken = (folder / "taken.html").string();
  const std::string page = (folder / "report.html").string();
  struct Case {
    std::string name;
    const Language& language;
    std::string errors, output;
  };
  // The lines as UTF-8, the names in them as shown.
  const std::string o = narrowTextToUtf8(own), t = narrowTextToUtf8(taken);
  const std::string p = narrowTextToUtf8(page);
  const Case cases[] = {
      {own, kEnglish, "cannot write " + o + ": prestress.dat is a name of the folder's own files\n",
       ""},
      {own, kChinese, "无法写入 " + o + "：prestress.dat 是转换程序在该文件夹中使用的文件名\n", ""},
      {taken, kEnglish, "cannot write " + t + " (a link, a folder or a device stands there)\n", ""},
      {taken, kChinese, "无法写入 " + t + "（该位置已有链接、文件夹或设备）\n", ""},
      {page, kEnglish, "", "written: " + p + "\n"},
      {page, kChinese, "", "已写入：" + p + "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Report> reports;
    reports.emplace_back(c.name, [](std::ostream& out) { out << "page"; });
    reports.back().asOutput = true;
    std::ostringstream output;
    std::ostringstream errors;
    ReportFiles files(std::move(reports));
    files.open(folder.string(), c.language, errors);
    files.write(c.language, false, output, errors);
    // Written in the console's encoding, which on Windows is the code page.
    EXPECT_EQ(narrowTextToUtf8(errors.str()), c.errors);
    EXPECT_EQ(narrowTextToUtf8(output.str()), c.output);
  }
}

// Why a report cannot be made: in English the system's own words, in
// Chinese ours (the system's are English).
TEST(ReportWriter, TheCauseOfAFailedReportIsInTheReportsLanguage) {
  ScopedTempDir scratch;
  const fs::path folder = scratch.path();
  const std::string report = (folder / "none" / "report.html").string();
  struct Case {
    const Language& language;
    std::string opens;  // before the cause
    bool letters;       // whether the cause is in Latin letters
  };
  const std::string shown = narrowTextToUtf8(report);
  const Case cases[] = {{kEnglish, "cannot write " + shown + " (", true},
                        {kChinese, "无法写入 " + shown + "（", false}};
  for (const Case& c : cases) {
    std::vector<Report> reports;
    reports.emplace_back(report, [](std::ostream& out) { out << "page"; });
    std::ostringstream errors;
    ReportFiles files(std::move(reports));
    EXPECT_FALSE(files.open(folder.string(), c.language, errors));
    const std::string text = narrowTextToUtf8(errors.str());
    ASSERT_EQ(text.rfind(c.opens, 0), 0u) << text;
    const std::string cause = text.substr(c.opens.size());
    const bool letters = std::any_of(cause.begin(), cause.end(), [](char ch) {
      return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
    });
    EXPECT_EQ(letters, c.letters) << text;
  }
}

}  // namespace
