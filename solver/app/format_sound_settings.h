#pragma once
// The settings of the output formats and the melodies: the six values
// "OutputFormat..." and "SoundEffectsFlag" (the step-sound flag, the note
// lengths of the step and the final melody, then the 12 note indices of
// each), read into and written from the solver services.

#include <string>
#include <vector>

#include "platform/settings_store.h"

namespace kor::app {

// The 27 numbers of "SoundEffectsFlag" from the services and soundFlag,
// "%d" each, separated by one blank.
std::string FormatSoundEffectsFlag(int soundFlag);
// Applies the value only when all 27 numbers can be read: soundFlag, the
// note lengths (kept within 1 to 60000 ms) and the notes (an index outside
// 0 to 11 ends its melody). False, and nothing changed, otherwise.
bool ApplySoundEffectsFlag(const std::string& text, int& soundFlag);

// Reads the six formats (each through its validating setter; an absent one
// keeps its current value) and "SoundEffectsFlag" into soundFlag and the
// melodies. The values live in section of store (kSolverConfigSection).
// refusals (when not null) receives a line for each stored format that the
// setter refused: which, why, and the default used instead.
void LoadFormatAndSoundSettings(const platform::SettingsStore& store, const std::string& section,
                                int& soundFlag, std::vector<std::string>* refusals = nullptr);
void SaveFormatAndSoundSettings(platform::SettingsStore& store, const std::string& section,
                                int soundFlag);

}  // namespace kor::app
