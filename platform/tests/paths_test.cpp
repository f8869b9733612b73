/*
 * Checks the path helpers: backslashes become slashes, only a leading slash makes a path absolute,
 * names are resolved within a folder, and the running program's path ends in its own name under
 * ProgramFolder.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

TEST(Paths, WindowsNamesAndFolders) {
  EXPECT_EQ(platform::ForwardSlashes("a\\b\\c.t"), "a/b/c.t");
  EXPECT_TRUE(platform::IsAbsolutePath("/x"));
  EXPECT_FALSE(platform::IsAbsolutePath("x/y"));
  EXPECT_FALSE(platform::IsAbsolutePath(""));
  EXPECT_EQ(platform::ResolveInFolder("/task", "in.sig"), "/task/in.sig");
  EXPECT_EQ(platform::ResolveInFolder("/task", "/abs/in.sig"), "/abs/in.sig");
  // With no folder a relative name stays relative (never a name under "/").
  EXPECT_EQ(platform::ResolveInFolder("", "in.sig"), "in.sig");
}

TEST(Paths, TheProgramsOwnFolder) {
  const std::string exe = platform::ExecutablePath();
  ASSERT_FALSE(exe.empty());
  EXPECT_EQ(exe.substr(exe.rfind('/') + 1), "platform_tests");
  // ProgramFolder carries no trailing slash, since adding "/platform_tests" must give exactly the
  // executable's path.
  EXPECT_EQ(platform::ProgramFolder() + "/platform_tests", exe);
}
