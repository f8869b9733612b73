/*
 * Checks that IniFileSettingsStore reads values from an existing ini file, answers nothing for a
 * missing file or section, and changes nothing: writes report false and removals leave the value
 * readable.
 */
#include "platform/ini_file_settings_store.h"

#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"

namespace {

TEST(IniFileSettingsStore, ReadsSectionsAndLeavesTheFileAlone) {
  const std::string path = std::string(KOR_TEST_TMP_DIR) + "/read_only_store.ini";
  const std::string text = "[Solvix_H Config]\nOutputFormatdT=\"%8.3f; \"\nSoundEffectsFlag=0 7\n";
  ASSERT_TRUE(kor_test::WriteTestFile(path, text));
  platform::IniFileSettingsStore store(path);
  EXPECT_EQ(store.ReadString("Solvix_H Config", "OutputFormatdT"), "%8.3f; ");
  // The stored text is "0 7" and the result is 0, not the default 1, so the leading number is
  // taken.
  EXPECT_EQ(platform::ReadSettingInt(store, "Solvix_H Config", "SoundEffectsFlag", 1), 0);
  EXPECT_FALSE(store.ReadString("Other", "SoundEffectsFlag").has_value());

  EXPECT_FALSE(store.WriteString("Solvix_H Config", "SoundEffectsFlag", "1"));
  store.Remove("Solvix_H Config", "OutputFormatdT");
  // Reading again after Remove still finds the value, so Remove had no effect on what is read.
  EXPECT_EQ(store.ReadString("Solvix_H Config", "OutputFormatdT"), "%8.3f; ");
  EXPECT_EQ(platform::ReadSettingInt(store, "Solvix_H Config", "SoundEffectsFlag", 1), 0);
}

TEST(IniFileSettingsStore, AMissingFileHoldsNoValues) {
  platform::IniFileSettingsStore store(std::string(KOR_TEST_TMP_DIR) + "/no_such_store.ini");
  EXPECT_FALSE(store.ReadString("Solvix_H Config", "SoundEffectsFlag").has_value());
}

}  // namespace
