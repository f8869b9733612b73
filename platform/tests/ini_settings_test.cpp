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

// The form in which the Qt programs write their profile.
TEST(IniSettings, ReadsEscapedNamesAndQuotedValues) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/qt_profile.ini";
  ASSERT_TRUE(platform::WriteFileAtomically(
      path, "[Solvix_H%20Config]\nOutputFormatnT=%9d\nOutputFormatdT=\"%8.3f; \"\n"
            "Quoted=\"a \\\"b\\\" c\\\\\"\nKey%3Dx=1\nBad%2=2\n"));
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "OutputFormatnT").value(), "%9d");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "OutputFormatdT").value(), "%8.3f; ");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Quoted").value(), "a \"b\" c\\");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Key=x").value(), "1");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Bad%2").value(), "2");
}

TEST(IniSettings, FolderFollowsXdgConfigHome) {
  setenv("XDG_CONFIG_HOME", "/x/y", 1);
  EXPECT_EQ(platform::SettingsFilePath("Solvixar_X"), "/x/y/KOR Zedud/Solvixar_X.ini");
  unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
