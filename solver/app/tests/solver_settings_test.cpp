/*
 * Tests reading and writing the "Solvix_H Config" section through in-memory settings stores.
 * Program names are resolved in a fixed order: built-ins, then the Windows-profile store via
 * ReadSetupData, then the profile store via ApplyStoredProgramNames. Stored Windows built-in names
 * come back as Linux programs. ReadStoredViewValues checks output formats and melody numbers
 * before setting the process-wide values. A full SaveViewSettings must read back through the same
 * path. Output formats and melody values outlive a test, so the fixture resets the formats and the
 * sound test restores the melody by hand.
 */
#include "solver/app/solver_settings.h"

#include <gtest/gtest.h>

#include "foundation/services/solver_services.h"
#include "solver/app/solver_startup.h"

namespace {

using kor::app::ProgramNames;
using platform::MemorySettingsStore;

// Every key in these tests is written to and read from this one section.
constexpr const char* kSection = "Solvix_H Config";

class SolverSettingsTest : public ::testing::Test {
 protected:
  // Formats set by ReadStoredViewValues are process-wide; resetting before and after keeps the
  // "%15.7g" default that later expectations rely on.
  void SetUp() override { kor::ResetOutputFormats(); }
  void TearDown() override { kor::ResetOutputFormats(); }
};

// Both stores empty: the Linux built-ins.
TEST_F(SolverSettingsTest, EmptyStoresGiveTheBuiltIns) {
  MemorySettingsStore windowsProfile, profile;
  // With an empty store and empty current names, ReadSetupData yields the built-ins, and an empty
  // profile then changes nothing.
  ProgramNames names = kor::app::ReadSetupData(windowsProfile, ProgramNames{});
  kor::app::ApplyStoredProgramNames(profile, names);
  const ProgramNames expected{"xdg-open", "KORSIG", "Ornavux", "KORPLOT", "KORLOBE"};
  EXPECT_EQ(names, expected);
}

// An empty Windows-profile value falls back to the built-in even over a
// current name; an absent one keeps the current name; a non-empty profile
// value wins over both.
TEST_F(SolverSettingsTest, WindowsProfileThenProfile) {
  MemorySettingsStore windowsProfile, profile;
  // The value is present but empty, so the editor becomes the built-in "xdg-open" even though the
  // current name is "ed".
  windowsProfile.WriteString(kSection, "ExternEditorName", "");
  windowsProfile.WriteString(kSection, "ExternViewerName", "/opt/sig/view");
  const ProgramNames current{"ed", "sig", "fields", "smat", "pattern"};
  ProgramNames names = kor::app::ReadSetupData(windowsProfile, current);
  EXPECT_EQ(names.editor, "xdg-open");
  EXPECT_EQ(names.signalViewer, "/opt/sig/view");
  EXPECT_EQ(names.fieldViewer, "fields");

  profile.WriteString(kSection, "ExternViewerName", "mysig");
  // An empty profile value is skipped, so fieldViewer keeps "fields" from the current names.
  profile.WriteString(kSection, "ExternOrnavuxerName", "");  // empty: not taken
  kor::app::ApplyStoredProgramNames(profile, names);
  EXPECT_EQ(names.signalViewer, "mysig");
  EXPECT_EQ(names.fieldViewer, "fields");
}

// Stored Windows built-ins, in any case, read as their Linux programs.
TEST_F(SolverSettingsTest, WindowsBuiltInsReadAsLinuxOnes) {
  // Only a full Windows name with ".exe" maps, in any letter case; "NOTEPAD" without the extension
  // and a path pass through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"NOTEPAD.EXE", "xdg-open"}, {"notepad.exe", "xdg-open"},         {"KorSig.Exe", "KORSIG"},
      {"ORNAVU.EXE", "Ornavux"},   {"korplot.exe", "KORPLOT"},          {"KORLOBE.EXE", "KORLOBE"},
      {"NOTEPAD", "NOTEPAD"},      {"/usr/bin/gedit", "/usr/bin/gedit"}};
  for (const auto& [stored, expected] : cases)
    EXPECT_EQ(kor::app::LinuxProgramName(stored), expected) << stored;
  MemorySettingsStore profile;
  // The same mapping applies on the profile path: "Notepad.exe" replaces the current "other" with
  // "xdg-open".
  profile.WriteString(kSection, "ExternEditorName", "Notepad.exe");
  ProgramNames names = kor::app::BuiltInProgramNames();
  names.editor = "other";
  kor::app::ApplyStoredProgramNames(profile, names);
  EXPECT_EQ(names.editor, "xdg-open");
}

// A format with two conversions is refused by its setter: the default stays.
TEST_F(SolverSettingsTest, InvalidFormatFallsBackToItsDefault) {
  MemorySettingsStore profile;
  // "%g %g" holds two conversions, so it is refused; "%7d" holds one and is taken.
  profile.WriteString(kSection, "OutputFormatdT", "%g %g");
  profile.WriteString(kSection, "OutputFormatnT", "%7d");
  kor::app::ViewSettings settings;
  kor::app::ReadStoredViewValues(profile, settings);
  EXPECT_EQ(kor::GetFormatdT(), "%15.7g");
  EXPECT_EQ(kor::GetFormatnT(), "%7d");
}

// "SoundEffectsFlag" needs all 27 numbers; 26 leave everything as it was.
TEST_F(SolverSettingsTest, SoundValuesNeedAllTwentySevenNumbers) {
  int stepBefore[12], finalBefore[12];
  kor::GetStepMelodyNotes(stepBefore);
  kor::GetFinalMelodyNotes(finalBefore);
  const int intervalBefore = kor::GetStepMelodyInterval();
  // Three numbers plus 23 more make 26, one short of the 27 required.
  std::string text26 = "0 111 222";
  for (int i = 0; i < 23; ++i) text26 += " 3";
  MemorySettingsStore profile;
  profile.WriteString(kSection, "SoundEffectsFlag", text26);
  kor::app::ViewSettings settings;
  kor::app::ReadStoredViewValues(profile, settings);
  // The leading 0 is not taken either, so soundFlag stays at 1.
  EXPECT_EQ(settings.soundFlag, 1);
  EXPECT_EQ(kor::GetStepMelodyInterval(), intervalBefore);
  int step[12], final[12];
  kor::GetStepMelodyNotes(step);
  kor::GetFinalMelodyNotes(final);
  EXPECT_TRUE(std::equal(step, step + 12, stepBefore));
  EXPECT_TRUE(std::equal(final, final + 12, finalBefore));

  // With the 27th number everything is taken: C D E then the end mark; B twelve times.
  std::string text27 = "0 150 250 0 2 4 12 12 12 12 12 12 12 12 12";
  // Fifteen numbers plus twelve make 27: flag, step interval, final interval, then twelve step
  // notes and twelve final notes.
  for (int i = 0; i < 12; ++i) text27 += " 11";
  profile.WriteString(kSection, "SoundEffectsFlag", text27);
  kor::app::ReadStoredViewValues(profile, settings);
  EXPECT_EQ(settings.soundFlag, 0);
  EXPECT_EQ(kor::GetStepMelodyInterval(), 150);
  EXPECT_EQ(kor::GetFinalMelodyInterval(), 250);
  kor::GetStepMelodyNotes(step);
  kor::GetFinalMelodyNotes(final);
  // Only the step notes up to and including the first 12 (the end mark) are compared.
  EXPECT_EQ(std::vector<int>(step, step + 4), (std::vector<int>{0, 2, 4, 12}));
  EXPECT_EQ(std::vector<int>(final, final + 12), std::vector<int>(12, 11));
  // Put back what the other tests of the process expect.
  kor::SetStepMelodyInterval(intervalBefore);
  kor::SetStepMelodyNotes(stepBefore);
  kor::SetFinalMelodyNotes(finalBefore);
}

// The whole section is written, and reads back to the same values.
TEST_F(SolverSettingsTest, SaveWritesTheSectionThatReadsBack) {
  MemorySettingsStore profile;
  kor::app::ViewSettings saved;
  saved.programs = {"ed", "sig", "fields", "smat", "pattern"};
  saved.backgroundColor = 0x00102030;
  saved.syncFlag = 1;
  saved.fieldOutputFlag = 1;
  saved.soundFlag = 0;
  // SaveViewSettings writes every key of the section that it handles.
  kor::app::SaveViewSettings(profile, saved);
  EXPECT_EQ(profile.ReadString(kSection, "ExternDirectPatViewerName"), "pattern");
  EXPECT_EQ(profile.ReadString(kSection, "ExternSmatrixViewerName"), "smat");
  EXPECT_EQ(profile.ReadString(kSection, "BackGroundColor"), std::to_string(0x00102030));
  EXPECT_EQ(profile.ReadString(kSection, "OutputFormatdT"), "%15.7g");
  // A format with no stored value is still written, as an empty string.
  EXPECT_EQ(profile.ReadString(kSection, "OutputFormatdOutField"), "");
  // The GPU switch and the window geometry are not part of this save.
  EXPECT_FALSE(profile.ReadString(kSection, "ComputeGPU").has_value());
  EXPECT_FALSE(profile.ReadString(kSection, "MainFrameSizeAndPlace__1").has_value());
  std::string sound = *profile.ReadString(kSection, "SoundEffectsFlag");
  // 26 spaces separate the 27 sound numbers.
  EXPECT_EQ(std::count(sound.begin(), sound.end(), ' '), 26);

  kor::app::ViewSettings read;
  // The read-back repeats the start-up order: an empty Windows profile, then the profile names,
  // then the view values.
  read.programs = kor::app::ReadSetupData(MemorySettingsStore{}, read.programs);
  kor::app::ApplyStoredProgramNames(profile, read.programs);
  kor::app::ReadStoredViewValues(profile, read);
  EXPECT_EQ(read.programs, saved.programs);
  EXPECT_EQ(read.backgroundColor, saved.backgroundColor);
  EXPECT_EQ(read.syncFlag, 1);
  EXPECT_EQ(read.fieldOutputFlag, 1);
  EXPECT_EQ(read.soundFlag, 0);
}

}  // namespace
