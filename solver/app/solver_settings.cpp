/*
 * Reads and writes the solver section's program names, view values, output formats and sounds.
 * kNameKeys pairs each stored key with the ProgramNames member it fills, so reading, applying and
 * saving the names all walk one table. Stored Windows built-in names become Linux names through
 * LinuxProgramName. The Setup read falls back to the current name and then to the built-in one,
 * while the profile read keeps each name unless a non-empty value is stored.
 */
#include "solver/app/solver_settings.h"

#include <strings.h>

#include <optional>

#include "solver/app/format_sound_settings.h"
#include "solver/app/solver_startup.h"

namespace kor::app {

namespace {

struct NameKey {
  const char* value;
  std::string ProgramNames::*member;
};

// In the order the section lists them.
constexpr NameKey kNameKeys[] = {
    {"ExternEditorName", &ProgramNames::editor},
    {"ExternViewerName", &ProgramNames::signalViewer},
    {"ExternOrnavuxerName", &ProgramNames::fieldViewer},
    {"ExternDirectPatViewerName", &ProgramNames::patternViewer},
    {"ExternSmatrixViewerName", &ProgramNames::smatrixViewer},
};

// An empty stored value counts as absent.
std::optional<std::string> NonEmpty(const platform::SettingsStore& store, const char* name) {
  std::optional<std::string> value = store.ReadString(kSolverConfigSection, name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

}  // namespace

ProgramNames BuiltInProgramNames() {
  return {"xdg-open", "KORSIG", "Ornavux", "KORPLOT", "KORLOBE"};
}

std::string LinuxProgramName(const std::string& stored) {
  // Matching is case-insensitive through strcasecmp, so "korsig.exe" also becomes "KORSIG".
  static const std::pair<const char*, const char*> kWindowsBuiltIns[] = {
      {"NOTEPAD.EXE", "xdg-open"}, {"KORSIG.EXE", "KORSIG"},   {"ORNAVU.EXE", "Ornavux"},
      {"KORPLOT.EXE", "KORPLOT"},  {"KORLOBE.EXE", "KORLOBE"},
  };
  for (const auto& [windows, linux] : kWindowsBuiltIns)
    if (strcasecmp(stored.c_str(), windows) == 0) return linux;
  return stored;
}

ProgramNames ReadSetupData(const platform::SettingsStore& windowsProfile,
                           const ProgramNames& current) {
  const ProgramNames builtIn = BuiltInProgramNames();
  ProgramNames names;
  for (const NameKey& key : kNameKeys) {
    // An absent key yields the current name; a key stored empty yields the built-in name on the
    // next line.
    std::string value =
        windowsProfile.ReadString(kSolverConfigSection, key.value).value_or(current.*key.member);
    names.*key.member = value.empty() ? builtIn.*key.member : LinuxProgramName(value);
  }
  return names;
}

void ApplyStoredProgramNames(const platform::SettingsStore& profile, ProgramNames& names) {
  for (const NameKey& key : kNameKeys)
    if (std::optional<std::string> value = NonEmpty(profile, key.value))
      names.*key.member = LinuxProgramName(*value);
}

void ReadStoredViewValues(const platform::SettingsStore& profile, ViewSettings& settings) {
  // The NonEmpty checks leave each default untouched when its key is absent or empty.
  if (NonEmpty(profile, "BackGroundColor"))
    settings.backgroundColor = static_cast<std::uint32_t>(
        platform::ReadSettingInt(profile, kSolverConfigSection, "BackGroundColor", 0));
  if (NonEmpty(profile, "OutputSinchrFlagdOutField"))
    settings.syncFlag =
        platform::ReadSettingInt(profile, kSolverConfigSection, "OutputSinchrFlagdOutField", 0);
  if (NonEmpty(profile, "OutputFlagdOutField"))
    settings.fieldOutputFlag =
        platform::ReadSettingInt(profile, kSolverConfigSection, "OutputFlagdOutField", 0);
  // Refused formats are appended to settings.refusedFormats, not cleared first.
  LoadFormatAndSoundSettings(profile, kSolverConfigSection, settings.soundFlag,
                             &settings.refusedFormats);
}

void SaveViewSettings(platform::SettingsStore& profile, const ViewSettings& settings) {
  // All five names are written, even those equal to the built-in ones.
  for (const NameKey& key : kNameKeys)
    profile.WriteString(kSolverConfigSection, key.value, settings.programs.*key.member);
  platform::WriteSettingInt(profile, kSolverConfigSection, "BackGroundColor",
                            static_cast<int>(settings.backgroundColor));
  platform::WriteSettingInt(profile, kSolverConfigSection, "OutputSinchrFlagdOutField",
                            settings.syncFlag);
  platform::WriteSettingInt(profile, kSolverConfigSection, "OutputFlagdOutField",
                            settings.fieldOutputFlag);
  SaveFormatAndSoundSettings(profile, kSolverConfigSection, settings.soundFlag);
}

}  // namespace kor::app
