/*
 * Checks which reason a search for a source file gives when it finds none, and how a file's path
 * is split into folder and name. A table of cases builds each scene in a scratch folder and
 * returns the text to search; one loop runs findSourceFile on it and compares every field of the
 * result. A folder that cannot be listed has its own test, because it depends on permissions that
 * do not hold for every user or system. Expectations that differ between Windows and POSIX are
 * chosen by kOnWindows.
 */
#include "platform/folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

namespace fs = std::filesystem;

// The Windows build runs these tests too, under Wine.
constexpr bool kOnWindows = fs::path::preferred_separator == '\\';

// One scene and the result expected of it. The maker is a plain function pointer, so the table's
// lambdas can capture nothing and work only from the scratch folder handed to them.
struct WhyCase {
  const char* what;
  // Makes what stands in the scratch folder and returns the folder text.
  std::string (*make)(const fs::path& scratch);
  SourceNotFound why;
  // Compared as a whole, so the order counts too; empty unless the reason is kOtherCaseOnly.
  std::vector<std::string> otherCaseNames;
};

std::vector<WhyCase> whyCases() {
  return {
      {"a source found",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "model.dbs", "");
         // Where letter case tells names apart this is a second file, and it must not be listed in
         // otherCaseNames once model.dbs is found. Elsewhere it writes the first file again.
         writeFileBytes(scratch / "MODEL.DBS", "");
         return scratch.string();
       },
       SourceNotFound::kNone,
       {}},
      {"nothing there",
       [](const fs::path& scratch) { return (scratch / "absent").string(); },
       SourceNotFound::kNoSuchFolder,
       {}},
      {"below a file",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "notes.txt", "");
         // A path that goes on below a regular file can name nothing, so it gets the same reason
         // as an absent folder, not kIsFile.
         return (scratch / "notes.txt" / "project").string();
       },
       SourceNotFound::kNoSuchFolder,
       {}},
      {"a file",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "notes.txt", "");
         return (scratch / "notes.txt").string();
       },
       SourceNotFound::kIsFile,
       {}},
      {"the source file typed instead of its folder",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "x.dbs", "");
         return (scratch / "x.dbs").string();
       },
       SourceNotFound::kIsSourceFile,
       {}},
      {"the source file with a separator after it",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "x.dbs", "");
         // POSIX refuses to look up a regular file with a slash after its name, so the file is
         // recognised only if the separator is set aside first.
         return (scratch / "x.dbs").string() + "/";
       },
       SourceNotFound::kIsSourceFile,
       {}},
      {"sources in other letter cases only",
       [](const fs::path& scratch) {
         // Written in the opposite order to the one expected: the names come back in byte order,
         // where 'M' (0x4D) precedes 'a' (0x61), not in the order of writing or of a sort that
         // ignores case.
         writeFileBytes(scratch / "a.Dbs", "");
         writeFileBytes(scratch / "MODEL.DBS", "");
         fs::create_directory(scratch / "C.DBS");  // a folder is no source in any case
         writeFileBytes(scratch / "notes.txt", "");
         return scratch.string();
       },
       SourceNotFound::kOtherCaseOnly,
       {"MODEL.DBS", "a.Dbs"}},
      {"an empty folder",
       [](const fs::path& scratch) { return scratch.string(); },
       SourceNotFound::kNoSourceFile,
       {}},
      {"a sub-folder named like a source",
       [](const fs::path& scratch) {
         // Three near misses: the right ending on a folder, the ending in the middle of a name,
         // and the letters without their dot.
         fs::create_directory(scratch / "b.dbs");
         writeFileBytes(scratch / "b.dbs.txt", "");
         writeFileBytes(scratch / "dbs", "");
         return scratch.string();
       },
       SourceNotFound::kNoSourceFile,
       {}},
      {"a zero byte after a project's folder",
       [](const fs::path& scratch) {
         writeFileBytes(scratch / "model.dbs", "");
         // The folder before the zero byte does hold a source. A system call would stop reading at
         // that byte and find it, under a text that is not the one given, so the whole text must
         // be refused.
         return scratch.string() + std::string(1, '\0');
       },
       SourceNotFound::kUnmappable,
       {}},
      // A lead byte with no trail byte is no GBK character; POSIX takes the
      // bytes as they are.
      {"bytes the code page does not spell",
       [](const fs::path& scratch) { return (scratch / "a").string() + "\x81"; },
       kOnWindows ? SourceNotFound::kUnmappable : SourceNotFound::kNoSuchFolder,
       {}},
      {"longer than any path",
       [](const fs::path&) { return std::string(longestFolderText() + 1, 'a'); },
       SourceNotFound::kTooLong,
       {}},
  };
}

TEST(Folder, SaysWhyNoSourceWasFound) {
  for (const WhyCase& c : whyCases()) {
    SCOPED_TRACE(c.what);
    // A new folder for each case, so that no file of an earlier one can be found by the next.
    ScopedTempDir scratch;
    const FoundSource found = findSourceFile(c.make(scratch.path()));
    EXPECT_EQ(found.whyNone, c.why);
    // The path is filled exactly when a source was found.
    EXPECT_EQ(found.shownPath.empty(), c.why != SourceNotFound::kNone);
    EXPECT_EQ(found.otherCaseNames, c.otherCaseNames);
    EXPECT_EQ(found.systemReason, "");
  }
}

TEST(Folder, AFolderThatCannotBeListedGivesTheSystemsReason) {
  ScopedTempDir scratch;
  const fs::path locked = scratch.path() / "locked";
  fs::create_directory(locked);
  writeFileBytes(locked / "model.dbs", "");
  fs::permissions(locked, fs::perms::none);
  std::error_code listed;
  // Tries the listing without throwing, only to learn whether the permissions hold: root, for one,
  // lists the folder all the same, and the test would then prove nothing.
  fs::directory_iterator probe(locked, listed);
  if (!listed) {
    GTEST_SKIP() << "a folder without permissions is still listed here (root, or a system "
                    "whose permissions are not the POSIX modes)";
  }
  const FoundSource found = findSourceFile(locked.string());
  // The folder does hold a source, so kNoSourceFile would be a false answer here.
  EXPECT_EQ(found.whyNone, SourceNotFound::kCannotList);
  EXPECT_TRUE(found.shownPath.empty());
  EXPECT_FALSE(found.systemReason.empty());
  if (!kOnWindows) {
    EXPECT_EQ(found.systemReason, std::strerror(EACCES));
  }
}

// A file named without a folder is in the working folder.
TEST(Folder, AFilesFolderIsTheTextBeforeItsLastSeparator) {
  const struct {
    const char* file;
    const char* folder;
  } cases[] = {{"model.dbs", "."}, {"a/model.dbs", "a"}, {"a/b/model.dbs", "a/b"}};
  for (const auto& c : cases) {
    EXPECT_EQ(folderOfFile(c.file), c.folder) << c.file;
    EXPECT_EQ(fileNameOf(c.file), "model.dbs") << c.file;
  }
  // Directly below the root the separator itself is the folder; the text before it is empty and
  // would name nothing.
  EXPECT_EQ(folderOfFile(kOnWindows ? "\\model.dbs" : "/model.dbs"), kOnWindows ? "\\" : "/");
}

}  // namespace
