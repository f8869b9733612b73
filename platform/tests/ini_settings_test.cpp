#include "platform/ini_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/atomic_file.h"

namespace {

TEST(IniSettings, ReadsValuesOfTheirOwnSection) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/profile.ini";
  ASSERT_TRUE(platform::WriteFileAtomically(
      path, "[Other]\r\nComputeGPU=5\r\n[Solvix_H Config]\r\n ComputeGPU = 1 \r\nName=a b\n"));
  EXPECT_EQ(platform::ReadIniInt(path, "Solvix_H Config", "ComputeGPU", 0), 1);
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Name").value(), "a b");
  EXPECT_FALSE(platform::ReadIniValue(path, "Solvix_H Config", "Missing").has_value());
  EXPECT_EQ(platform::ReadIniInt(path + ".none", "Solvix_H Config", "ComputeGPU", 7), 7);
}

TEST(IniSettings, FolderFollowsXdgConfigHome) {
  setenv("XDG_CONFIG_HOME", "/x/y", 1);
  EXPECT_EQ(platform::SettingsFilePath("Solvixar_X"), "/x/y/KOR Zedud/Solvixar_X.ini");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
