#include "platform/sparse_bytes.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(SparseBytes, HolesReadAsZerosAndWritesCrossPages) {
  SparseBytes file;
  file.write(5000, "abc", 3);
  file.write(1022, "wxyz", 4);  // across the first page boundary
  file.write(0, "Q", 1);        // before everything written so far
  EXPECT_EQ(file.size(), 5003u);
  const std::string bytes = file.range(0, 6000);
  ASSERT_EQ(bytes.size(), 5003u);
  std::string expected(5003, '\0');
  expected.replace(5000, 3, "abc");
  expected.replace(1022, 4, "wxyz");
  expected[0] = 'Q';
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(file.range(5001, 10), "bc");
  EXPECT_EQ(file.range(9000, 10), "");
}

TEST(SparseBytes, FilesAreTheSameWhenTheirBytesAreWhereverTheyWereWritten) {
  SparseBytes a;
  SparseBytes b;
  a.write(3000, "x", 1);
  b.write(3000, "x", 1);
  EXPECT_TRUE(a.sameBytes(b));
  // Zeros written into a page the other leaves a hole are still zeros.
  a.write(100, std::string(8, '\0').data(), 8);
  EXPECT_TRUE(a.sameBytes(b));
  EXPECT_TRUE(b.sameBytes(a));
  b.write(2047, "y", 1);
  EXPECT_FALSE(a.sameBytes(b));
  a.write(2047, "y", 1);
  EXPECT_TRUE(a.sameBytes(b));
  a.growTo(4000);
  EXPECT_FALSE(a.sameBytes(b));  // a longer file, even by zeros
}

}  // namespace
