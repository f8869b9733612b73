#include "platform/console.h"

#include <gtest/gtest.h>

namespace {

TEST(Console, BaseNameWithoutExtension) {
  struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"/usr/bin/kor_vxx", "kor_vxx"},
      {"kor_vxx", "kor_vxx"},
      {"./a.out", "a"},
      {"/opt/x.d/prog", "prog"},
      {"/opt/.hidden", ".hidden"},
      {"", ""},
      {"dir/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(platform::BaseNameWithoutExtension(c.path), c.name);
}

TEST(Console, ProgramNameFromArgvOrFromTheExecutable) {
  platform::SetProgramName("/some/where/kor_vxh");
  EXPECT_EQ(platform::ProgramName(), "kor_vxh");
  platform::SetProgramName(nullptr);
  EXPECT_EQ(platform::ProgramName(), "platform_tests");
}

TEST(Console, StandardOutputIsOpenInTests) {
  EXPECT_TRUE(platform::StandardOutputIsOpen());
}

}  // namespace
