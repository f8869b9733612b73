#pragma once
// The solver view's stored settings in the profile section "Solvix_H
// Config": the five program names (the Windows profile file first, then a
// non-empty profile value), the background colour, the field-output and
// synchronisation flags, the six output formats and the sound values. Every
// change is written back at once, the whole section in one go.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace kor::app {

// The Windows profile file's key: "KOR Zedud/win.ini".
inline constexpr const char* kWindowsProfileKey = "win";

struct ProgramNames {
  std::string editor;
  std::string signalViewer;
  std::string fieldViewer;
  std::string smatrixViewer;
  std::string patternViewer;
  bool operator==(const ProgramNames&) const = default;
};

// "xdg-open", "KORSIG", "Ornavux", "KORPLOT", "KORLOBE".
ProgramNames BuiltInProgramNames();
// A stored Windows built-in name ("NOTEPAD.EXE", "ORNAVU.EXE", ... in any
// case) as its Linux one; any other name unchanged.
std::string LinuxProgramName(const std::string& stored);

// The "Setup" command: each name from the Windows profile file with the
// current name as its default; an empty result gives the built-in name.
ProgramNames ReadSetupData(const platform::SettingsStore& windowsProfile,
                           const ProgramNames& current);
// Non-empty profile values replace the names.
void ApplyStoredProgramNames(const platform::SettingsStore& profile, ProgramNames& names);

// What the view keeps besides the process's formats and melodies.
struct ViewSettings {
  ProgramNames programs;
  std::uint32_t backgroundColor = 0;  // 0x00BBGGRR
  int syncFlag = 0;
  int fieldOutputFlag = 0;
  int soundFlag = 1;
  // What ReadStoredViewValues says about stored formats it did not keep.
  std::vector<std::string> refusedFormats;
};

// The stored values other than the names: the background colour and the two
// flags when stored; the formats and melodies as a batch run reads them
// (LoadFormatAndSoundSettings: the sound flag into settings, the rest into
// the process).
void ReadStoredViewValues(const platform::SettingsStore& profile, ViewSettings& settings);
// Writes the whole section except "ComputeGPU" and the window placement.
void SaveViewSettings(platform::SettingsStore& profile, const ViewSettings& settings);

}  // namespace kor::app
