#include "solver/app/solver_settings.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <optional>
#include <sstream>

#include "foundation/services/solver_services.h"
#include "solver/app/solver_startup.h"

namespace kor::app {

namespace {

constexpr int kNotes = 12;
constexpr int kSoundValues = 3 + 2 * kNotes;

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

struct FormatKey {
  const char* value;
  std::string (*get)();
  void (*set)(const std::string&);
};

constexpr FormatKey kFormatKeys[] = {
    {"OutputFormatnT", GetFormatnT, SetFormatnT},
    {"OutputFormatdT", GetFormatdT, SetFormatdT},
    {"OutputFormatnB", GetFormatnB, SetFormatnB},
    {"OutputFormatdInp", GetFormatdInp, SetFormatdInp},
    {"OutputFormatdOut", GetFormatdOut, SetFormatdOut},
    {"OutputFormatdOutField", GetFormatdOutField, SetFormatdOutField},
};

std::optional<std::string> NonEmpty(const platform::SettingsStore& store, const char* name) {
  std::optional<std::string> value = store.ReadString(kSolverConfigSection, name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

// All 27 numbers of "SoundEffectsFlag", or none.
std::optional<std::array<int, kSoundValues>> ReadSoundValues(const std::string& text) {
  std::array<int, kSoundValues> values{};
  const char* cursor = text.c_str();
  for (int& value : values) {
    int consumed = 0;
    if (std::sscanf(cursor, "%d%n", &value, &consumed) != 1) return std::nullopt;
    cursor += consumed;
  }
  return values;
}

}  // namespace

ProgramNames BuiltInProgramNames() {
  return {"xdg-open", "KORSIG", "Ornavux", "KORPLOT", "KORLOBE"};
}

std::string LinuxProgramName(const std::string& stored) {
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

void ReadStoredFormatsAndMelodies(const platform::SettingsStore& profile) {
  for (const FormatKey& key : kFormatKeys)
    if (std::optional<std::string> value = NonEmpty(profile, key.value)) key.set(*value);
  std::optional<std::string> sound = NonEmpty(profile, "SoundEffectsFlag");
  if (!sound) return;
  std::optional<std::array<int, kSoundValues>> values = ReadSoundValues(*sound);
  if (!values) return;
  SetStepMelodyInterval((*values)[1]);
  SetFinalMelodyInterval((*values)[2]);
  SetStepMelodyNotes(values->data() + 3);
  SetFinalMelodyNotes(values->data() + 3 + kNotes);
}

void ReadStoredViewValues(const platform::SettingsStore& profile, ViewSettings& settings) {
  if (NonEmpty(profile, "BackGroundColor"))
    settings.backgroundColor = static_cast<std::uint32_t>(
        platform::ReadSettingInt(profile, kSolverConfigSection, "BackGroundColor", 0));
  if (NonEmpty(profile, "OutputSinchrFlagdOutField"))
    settings.syncFlag =
        platform::ReadSettingInt(profile, kSolverConfigSection, "OutputSinchrFlagdOutField", 0);
  if (NonEmpty(profile, "OutputFlagdOutField"))
    settings.fieldOutputFlag =
        platform::ReadSettingInt(profile, kSolverConfigSection, "OutputFlagdOutField", 0);
  ReadStoredFormatsAndMelodies(profile);
  if (std::optional<std::string> sound = NonEmpty(profile, "SoundEffectsFlag"))
    if (std::optional<std::array<int, kSoundValues>> values = ReadSoundValues(*sound))
      settings.soundFlag = (*values)[0];
}

void SaveViewSettings(platform::SettingsStore& profile, const ViewSettings& settings) {
  for (const NameKey& key : kNameKeys)
    profile.WriteString(kSolverConfigSection, key.value, settings.programs.*key.member);
  platform::WriteSettingInt(profile, kSolverConfigSection, "BackGroundColor",
                            static_cast<int>(settings.backgroundColor));
  platform::WriteSettingInt(profile, kSolverConfigSection, "OutputSinchrFlagdOutField",
                            settings.syncFlag);
  platform::WriteSettingInt(profile, kSolverConfigSection, "OutputFlagdOutField",
                            settings.fieldOutputFlag);
  for (const FormatKey& key : kFormatKeys)
    profile.WriteString(kSolverConfigSection, key.value, key.get());
  int stepNotes[kNotes], finalNotes[kNotes];
  GetStepMelodyNotes(stepNotes);
  GetFinalMelodyNotes(finalNotes);
  std::ostringstream sound;
  sound << settings.soundFlag << ' ' << GetStepMelodyInterval() << ' ' << GetFinalMelodyInterval();
  for (int note : stepNotes) sound << ' ' << note;
  for (int note : finalNotes) sound << ' ' << note;
  profile.WriteString(kSolverConfigSection, "SoundEffectsFlag", sound.str());
}

}  // namespace kor::app
