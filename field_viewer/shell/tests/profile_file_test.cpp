// The display values through the program's real INI profile.

#include <gtest/gtest.h>

#include <QFile>

#include "field_viewer/scene/tests/section_test_store.h"
#include "field_viewer/scene/view_settings_profile.h"
#include "platform/ui/qt_settings_store.h"

using namespace kor;

namespace {

// The round trip saves the settings twice, once into an in-memory store and once into a real INI
// file, and compares what each holds, name by name.
TEST(ProfileFile, All34ValuesRoundTripThroughAnIniFile) {
  const std::string path = KOR_TEST_TMP_DIR "/profile_file_round_trip.ini";
  // Removing any earlier file means the read-back sees only what this run writes.
  QFile::remove(QString::fromStdString(path));
  ViewSettings s;
  s.Xmin = 0.001234567;
  s.XAngle = -35.5f;
  s.ColorAxies = 0x00336699;
  s.FontAxies.faceName = "DejaVu Serif, Book";
  s.EpsType = 2;
  s.Topology3D = 1;
  s.ColorZField[5] = 0x00010203;
  SectionTestStore written;
  SaveViewSettings(s, written);
  {
    // The inner scope destroys this writing store before a second store opens the same path for
    // reading.
    platform::ui::QtSettingsStore store(path);
    SaveViewSettings(s, store);
  }
  const platform::ui::QtSettingsStore store(path);
  SectionTestStore readBack;
  // Each name that the in-memory store received is looked up in the INI section; a name absent
  // from the file reads as "(missing)", and the comparison then fails.
  for (const auto& [name, value] : written.Values())
    readBack.Write(name, store.ReadString(kFieldViewSettingsSection, name).value_or("(missing)"));
  EXPECT_EQ(readBack.Values(), written.Values());
  EXPECT_EQ(readBack.Values().size(), 34u);
  ViewSettings loaded;
  LoadViewSettings(loaded, store);
  EXPECT_EQ(ReadStoredEpsType(store), 2);
  // Xmin was set to 0.001234567, but the test expects 0.00123457 after loading, so the stored text
  // carries fewer digits than the value had.
  EXPECT_EQ(loaded.Xmin, 0.00123457);
  EXPECT_EQ(loaded.FontAxies.faceName, "DejaVu Serif, Book");
  EXPECT_EQ(loaded.Topology3D, 1);
  EXPECT_EQ(loaded.ColorZField[5], 0x00010203u);
}

}  // namespace
