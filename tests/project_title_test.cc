#include "readback/project_title.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(ProjectTitle, TheProjectLineBeforeTheFirstTendonNamesTheProject) {
  const struct {
    const char* head;
    const char* title;
  } cases[] = {
      {"[TALMOR]\r\nVersion = 3.2\r\nProject = \"\xCA\xBE\xC0\xFD\xC7\xC5\xC1\xBA\"\r\n",
       "示例桥梁"},  // GBK
      {"Project = \"Bridge 1\";\n", "Bridge 1"},
      {"  Project=Bridge 2 \n", "Bridge 2"},
      {"Project = \"\"\n", ""},
      {"Project = \"Bridge 3\n", "\"Bridge 3"},             // a quote not closed is part of it
      {"ProjectX = 1\nProject.Name = 2\n", ""},             // other keys
      {"TDN[1].Name = \"N1\";\nProject = \"late\"\n", ""},  // after the tendons
      {"Version = 3.2\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(projectTitleOfText(c.head), c.title) << c.head;
  // A title is a heading: a long one is cut, a zero byte ends it.
  EXPECT_LE(projectTitleOfText("Project = " + std::string(5000, 'x') + "\n").size(), 170u);
  EXPECT_EQ(projectTitleOfText(std::string("Project = ab\0cd\n", 16)), "ab");
}

}  // namespace
