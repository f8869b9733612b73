// The display values through a real INI file.

#include "field_viewer/render/qsettings_store.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

#include "field_viewer/scene/view_settings_profile.h"

using namespace kor;

namespace {

// Saves settings with several non-default values into an INI file through QSettingsStore, then
// checks that each key reads back and that LoadViewSettings restores the values.
TEST(QSettingsStore, All34ValuesRoundTripThroughAnIniFile) {
  const QString path = QStringLiteral(KOR_TEST_TMP_DIR "/Ornavux.ini");
  QFile::remove(path);
  ViewSettings s;
  s.Xmin = 0.001234567;
  s.XAngle = -35.5f;
  s.ColorAxies = 0x00336699;
  s.FontAxies.faceName = "DejaVu Serif, Book";
  s.EpsType = 2;
  s.Topology3D = 1;
  s.ColorZField[5] = 0x00010203;
  // The memory store records every key SaveViewSettings writes, giving the list of names to read
  // back from the file.
  MemorySettingsStore written;
  SaveViewSettings(s, written);
  {
    // The scope ends this QSettings before the file is reopened below, so the reads come from what
    // it left on disk.
    QSettings ini(path, QSettings::IniFormat);
    QSettingsStore store(ini, kFieldViewSettingsSection);
    SaveViewSettings(s, store);
  }
  QSettings ini(path, QSettings::IniFormat);
  QSettingsStore store(ini, kFieldViewSettingsSection);
  MemorySettingsStore readBack;
  // Copies the file's value for each written name into a second memory store, so the two maps
  // compare as a whole.
  for (const auto& [name, value] : written.Values()) readBack.Write(name, store.Read(name));
  EXPECT_EQ(readBack.Values(), written.Values());
  EXPECT_EQ(readBack.Values().size(), 34u);
  ViewSettings loaded;
  LoadViewSettings(loaded, store);
  EXPECT_EQ(ReadStoredEpsType(store), 2);
  // 0.001234567 comes back as 0.00123457, rounded to six significant digits.
  EXPECT_EQ(loaded.Xmin, 0.00123457);
  EXPECT_EQ(loaded.FontAxies.faceName, "DejaVu Serif, Book");
  EXPECT_EQ(loaded.Topology3D, 1);
  EXPECT_EQ(loaded.ColorZField[5], 0x00010203u);
}

}  // namespace
