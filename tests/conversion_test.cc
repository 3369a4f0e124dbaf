/*
 * Converts a path with no file behind it, then checks both the returned flag and the folder's
 * contents.
 */
#include "app/conversion.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/test_support.h"

namespace {

TEST(Conversion, AFileThatCannotBeOpenedIsReportedNotExported) {
  ScopedTempDir folder(true);
  const ConversionResult result = convertSourceFile((folder.path() / "missing.dbs").string());
  EXPECT_FALSE(result.sourceRead);
  // Existence alone is tested, so even an empty output left behind fails.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "prestress.dat"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "TextRec.dat"));
}

}  // namespace
