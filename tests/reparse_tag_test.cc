#include "platform/reparse_tag.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace {

// Tags as the system's documentation lists them. Only a name surrogate
// points the write elsewhere; a placeholder of files kept in the cloud
// (what 文档 and 桌面 become with on-demand cloud files) is the file.
TEST(ReparseTag, OnlyNameSurrogatesStandForAnotherName) {
  struct Case {
    const char* what;
    std::uint32_t tag;
    bool surrogate;
  };
  const Case cases[] = {
      {"junction or mount point", 0xA0000003u, true},
      {"symbolic link", 0xA000000Cu, true},
      {"symbolic link of the Linux subsystem", 0xA000001Du, true},
      {"global link", 0xA0000019u, true},
      {"container link", 0xA0000027u, true},
      {"cloud placeholder", 0x9000001Au, false},
      {"cloud placeholder, first sub-tag", 0x9000101Au, false},
      {"cloud placeholder, last sub-tag", 0x9000F01Au, false},
      {"tiered file of a file sync", 0x8000001Eu, false},
      {"deduplicated file", 0x80000013u, false},
      {"system-compressed file", 0x80000017u, false},
      {"hierarchical storage", 0xC0000004u, false},
      {"single-instance store", 0x80000007u, false},
      {"projected file", 0x9000001Cu, false},
      {"replicated file", 0x80000012u, false},
      {"no tag", 0u, false},
      {"only the surrogate bit", 0x20000000u, true},
      {"every bit but it", 0xDFFFFFFFu, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reparseTagIsNameSurrogate(c.tag), c.surrogate) << c.what;
  }
}

}  // namespace
