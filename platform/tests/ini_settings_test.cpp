/*
 * Tests the ini readers and SettingsFilePath. Values are looked up only within their section, with
 * blanks around names and values and CR line ends ignored; names take percent escapes, quoted
 * values lose their quotes and backslash escapes, and a leading @@ reads as one @.
 * SettingsFilePath is checked under XDG_CONFIG_HOME and with no home variable at all.
 */
#include "platform/ini_settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

namespace {

TEST(IniSettings, ReadsValuesOfTheirOwnSection) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/profile.ini";
  ASSERT_TRUE(kor_test::WriteTestFile(
      path, "[Other]\r\nComputeGPU=5\r\n[Solvix_H Config]\r\n ComputeGPU = 1 \r\nName=a b\n"));
  EXPECT_EQ(platform::ReadIniInt(path, "Solvix_H Config", "ComputeGPU", 0), 1);
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Name").value(), "a b");
  EXPECT_FALSE(platform::ReadIniValue(path, "Solvix_H Config", "Missing").has_value());
  // A file that does not exist gives the default 7.
  EXPECT_EQ(platform::ReadIniInt(path + ".none", "Solvix_H Config", "ComputeGPU", 7), 7);
}

// The form in which the Qt programs write their profile.
TEST(IniSettings, ReadsEscapedNamesAndQuotedValues) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/qt_profile.ini";
  ASSERT_TRUE(kor_test::WriteTestFile(
      path,
      "[Solvix_H%20Config]\nOutputFormatnT=%9d\nOutputFormatdT=\"%8.3f; \"\n"
      "Quoted=\"a \\\"b\\\" c\\\\\"\nKey%3Dx=1\nBad%2=2\n"));
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "OutputFormatnT").value(), "%9d");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "OutputFormatdT").value(), "%8.3f; ");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Quoted").value(), "a \"b\" c\\");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Key=x").value(), "1");
  EXPECT_EQ(platform::ReadIniValue(path, "Solvix_H Config", "Bad%2").value(), "2");
}

TEST(IniSettings, FolderFollowsXdgConfigHome) {
  // The expected path is XDG_CONFIG_HOME, then a fixed folder, then the program name with .ini.
  setenv("XDG_CONFIG_HOME", "/x/y", 1);
  EXPECT_EQ(platform::SettingsFilePath("Solvixar_X"), "/x/y/KOR Zedud/Solvixar_X.ini");
  unsetenv("XDG_CONFIG_HOME");
}

// Without HOME and XDG_CONFIG_HOME the settings stay in the user's own home
// of the password database, never in a folder shared by all users.
TEST(IniSettings, WithoutHomeTheUsersHomeOfThePasswordDatabase) {
  // HOME is saved and put back at the end, since environment changes stay for the rest of the
  // process.
  const char* savedHome = std::getenv("HOME");
  const std::string home = savedHome ? savedHome : "";
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("HOME");
  const passwd* entry = getpwuid(getuid());
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(platform::SettingsFilePath("Solvixar_X"),
            std::string(entry->pw_dir) + "/.config/KOR Zedud/Solvixar_X.ini");
  if (savedHome) setenv("HOME", home.c_str(), 1);
}

}  // namespace

namespace {

// Names and values as QSettings writes them in the Qt programs.
TEST(IniSettings, ReadsTheEscapesOfQtSettingsFiles) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/qt_profile.ini";
  ASSERT_TRUE(kor_test::WriteTestFile(
      path,
      "[General]\nTop=1\n"
      "[Solvix_H%20Config]\nMainFrameSizeAndPlace__1=10 810 20 620\n"
      "Format=\"%15.7g, %15.7g\"\nBlanks=\"  a \"\nAt=@@home\nEsc=a\\\\b\\tc\\\"d\\x41\n"
      "[%23KOR_GraphicsOutputFieldFile]\n%23INIWND=1 2 3 4\n%U0416=cyr\n"));
  struct Case {
    const char* section;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"General", "Top", "1"},
      {"Solvix_H Config", "MainFrameSizeAndPlace__1", "10 810 20 620"},
      {"Solvix_H Config", "Format", "%15.7g, %15.7g"},
      {"Solvix_H Config", "Blanks", "  a "},
      {"Solvix_H Config", "At", "@home"},
      {"Solvix_H Config", "Esc", "a\\b\tc\"dA"},
      {"#KOR_GraphicsOutputFieldFile", "#INIWND", "1 2 3 4"},
      {"#KOR_GraphicsOutputFieldFile", "\xD0\x96", "cyr"},
  };
  // value_or turns a missing key into "<missing>" so a failed lookup shows in the message instead
  // of throwing from value().
  for (const Case& c : cases)
    EXPECT_EQ(platform::ReadIniValue(path, c.section, c.name).value_or("<missing>"), c.value)
        << c.section << " / " << c.name;
}

}  // namespace
