/*
 * Tests that QtSettingsStore stores profile values in the INI form QSettings reads and writes, and
 * that the Qt-free readers ReadIniValue and ReadIniInt read back the same texts. Each test takes a
 * profile path from ProfilePath, writes through a store or by hand, then reads through a fresh
 * store, QSettings or the Qt-free reader and compares. Section names with spaces appear in
 * hand-written files as %20, the way QSettings writes them. Integer reads with fallbacks, a write
 * that cannot be stored and a leading byte-order mark are covered as well.
 */
#include "platform/ui/qt_settings_store.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/ini_settings.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "ui_test_app.h"

namespace {

// One stored value: section and name form the QSettings key "section/name", and text must come
// back byte for byte after a round trip.
struct Value {
  const char* section;
  const char* name;
  const char* text;
};

// Values the programs store, among them texts QSettings must quote or escape.
const Value kValues[] = {
    {"Solvix_H Config", "MainFrameSizeAndPlace__1", "10 810 20 620"},
    {"Solvix_H Config", "OutputFormatdT", "%15.7g, %15.7g"},
    {"Solvix_H Config", "Editor", "xdg-open"},
    {"Solvix_H Config", "Blanks", "  both sides  "},
    {"Solvix_H Config", "Specials", "a;b=c\\d\"e\tf"},
    {"Solvix_H Config", "At", "@ByteArray(x)"},
    {"#KOR_GraphicsOutputFieldFile", "#INIWND", "1 801 2 602"},
    {"Recent File List", "File1", "/home/user/задача 1.tpl"},
    {"Solvix_H Config", "Empty", ""},
    {"Solvix_H Config", "Control",
     "a\x01"
     "1b\x7f\n"},
    {"Größen", "Zeile/Spalte", "ä=ö"},
};

TEST(QtSettingsStore, StoresTextsThatTheQtFreeReaderReadsBack) {
  EnsureTestApplication();
  const std::string path = platform::ui::QtSettingsStore::ProfilePath("ui_store");
  // Removed first so values left by an earlier run cannot make a read pass; the writing store
  // lives in its own scope, so it is gone before the reopened store and the Qt-free reader look at
  // the file.
  std::filesystem::remove(path);
  {
    platform::ui::QtSettingsStore store(path);
    for (const Value& v : kValues) EXPECT_TRUE(store.WriteString(v.section, v.name, v.text));
  }
  // The settings folder is the running test's own.
  EXPECT_EQ(path, std::string(KOR_TEST_TMP_DIR) +
                      "/xdg_config_QtSettingsStore_StoresTextsThatTheQtFreeReaderReadsBack/"
                      "KOR Zedud/ui_store.ini");
  platform::ui::QtSettingsStore reopened(path);
  for (const Value& v : kValues) {
    // Each value is read twice, by a new store and by the Qt-free reader straight from the file;
    // "<missing>" is in no expected text, so an absent key fails with a readable message.
    EXPECT_EQ(reopened.ReadString(v.section, v.name).value_or("<missing>"), v.text) << v.name;
    EXPECT_EQ(platform::ReadIniValue(path, v.section, v.name).value_or("<missing>"), v.text)
        << v.name;
  }
  EXPECT_FALSE(reopened.ReadString("Solvix_H Config", "Missing").has_value());
  // Remove reaches the file while the store is still open, as the Qt-free read right after it
  // requires.
  reopened.Remove("Solvix_H Config", "Editor");
  EXPECT_FALSE(platform::ReadIniValue(path, "Solvix_H Config", "Editor").has_value());
}

// The form of the profiles stays the one QSettings reads and writes: old
// profiles read as before, and a profile written now reads the same in Qt.
TEST(QtSettingsStore, TheFormIsTheOneQSettingsReadsAndWrites) {
  EnsureTestApplication();
  const std::string ours = platform::ui::QtSettingsStore::ProfilePath("ours");
  const std::string theirs = platform::ui::QtSettingsStore::ProfilePath("theirs");
  {
    // Cross check: ours is written by the store and theirs by QSettings itself, then each file is
    // read by the other side.
    platform::ui::QtSettingsStore store(ours);
    for (const Value& v : kValues) EXPECT_TRUE(store.WriteString(v.section, v.name, v.text));
    QSettings qt(QString::fromStdString(theirs), QSettings::IniFormat);
    for (const Value& v : kValues)
      qt.setValue(QString::fromUtf8(v.section) + '/' + QString::fromUtf8(v.name),
                  QString::fromUtf8(v.text));
    // sync writes QSettings' file now and status says whether that worked, so a failed write stops
    // the test instead of showing up as wrong reads.
    qt.sync();
    ASSERT_EQ(qt.status(), QSettings::NoError);
  }
  // Opened after the inner scope has ended both writers.
  QSettings qt(QString::fromStdString(ours), QSettings::IniFormat);
  platform::ui::QtSettingsStore store(theirs);
  for (const Value& v : kValues) {
    const QString key = QString::fromUtf8(v.section) + '/' + QString::fromUtf8(v.name);
    EXPECT_EQ(qt.value(key).toString().toStdString(), v.text) << v.name;
    EXPECT_EQ(store.ReadString(v.section, v.name).value_or("<missing>"), v.text) << v.name;
  }
}

TEST(QtSettingsStore, IntegersAndHandWrittenLists) {
  EnsureTestApplication();
  const std::string path = platform::ui::QtSettingsStore::ProfilePath("ui_store_ints");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // Written by hand in QSettings' layout, with the section's space as %20 in the group header.
  ASSERT_TRUE(
      kor_test::WriteTestFile(path, "[Solvix_H%20Config]\nComputeGPU=1\nSound=x\nList=a, b\n"));
  platform::ui::QtSettingsStore store(path);
  EXPECT_EQ(platform::ReadSettingInt(store, "Solvix_H Config", "ComputeGPU", 0), 1);
  // "x" is no number, so the fallback 7 comes back, as -2 does for the absent key below.
  EXPECT_EQ(platform::ReadSettingInt(store, "Solvix_H Config", "Sound", 7), 7);
  EXPECT_EQ(platform::ReadSettingInt(store, "Solvix_H Config", "Missing", -2), -2);
  // "a, b" reads back as one text, not split into a list.
  EXPECT_EQ(store.ReadString("Solvix_H Config", "List").value(), "a, b");
  platform::WriteSettingInt(store, "Solvix_H Config", "ComputeGPU", 0);
  // The integer written through the store is read by the Qt-free ReadIniInt; the fallback 5 would
  // show if it never reached the file.
  EXPECT_EQ(platform::ReadIniInt(path, "Solvix_H Config", "ComputeGPU", 5), 0);
}

}  // namespace

namespace {

TEST(QtSettingsStore, AWriteThatCannotBeStoredSaysSo) {
  EnsureTestApplication();
  // The profile's folder is a file: nothing can be created below it.
  const std::string blocker = TestScratch() + "/not_a_folder";
  ASSERT_TRUE(kor_test::WriteTestFile(blocker, "x"));
  // The store is given a path below a regular file; WriteString reports the failure by returning
  // false.
  platform::ui::QtSettingsStore store(blocker + "/profile.ini");
  EXPECT_FALSE(store.WriteString("Solvix_H Config", "ComputeGPU", "1"));
}

}  // namespace

namespace {

// A profile that starts with a UTF-8 byte-order mark reads as QSettings
// reads it, and stays one section with the mark after a stored value.
TEST(QtSettingsStore, AByteOrderMarkReadsAsInQSettings) {
  EnsureTestApplication();
  const std::string path = platform::ui::QtSettingsStore::ProfilePath("ui_store_mark");
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  ASSERT_TRUE(kor_test::WriteTestFile(path, "\xEF\xBB\xBF[Solvix_H%20Config]\nEditor=vi\n"));
  const QString file = QString::fromStdString(path);
  // QSettings itself skips the mark and finds the section, which is what the store is measured
  // against.
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value("Solvix_H Config/Editor").toString(), "vi");
  platform::ui::QtSettingsStore store(path);
  EXPECT_EQ(store.ReadString("Solvix_H Config", "Editor").value_or("<missing>"), "vi");
  EXPECT_TRUE(store.WriteString("Solvix_H Config", "Editor", "nano"));
  QSettings qt(file, QSettings::IniFormat);
  // Only one group listed means the write went into the marked section rather than adding another.
  EXPECT_EQ(qt.childGroups(), QStringList{"Solvix_H Config"});
  EXPECT_EQ(qt.value("Solvix_H Config/Editor").toString(), "nano");
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(path, text));
  // The rewrite keeps the mark as the file's first three bytes.
  EXPECT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
}

}  // namespace
