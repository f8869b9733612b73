#include "solver/app/melody_sheet_values.h"

#include <cerrno>
#include <cstdlib>

#include "foundation/services/solver_services.h"

namespace kor::app {

std::optional<int> ParseNoteLength(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + begin;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(start, &end, 10);
  if (end == start || errno == ERANGE) return std::nullopt;
  for (const char* p = end; *p; ++p)
    if (*p != ' ' && *p != '\t') return std::nullopt;
  if (value < kMinNoteLength || value > kMaxNoteLength) return std::nullopt;
  return static_cast<int>(value);
}

MelodySheetValues CurrentMelodies() {
  MelodySheetValues values;
  values.step.description = kStepMelodyDescription;
  values.step.noteLength = GetStepMelodyInterval();
  GetStepMelodyNotes(values.step.notes.data());
  values.final.description = kFinalMelodyDescription;
  values.final.noteLength = GetFinalMelodyInterval();
  GetFinalMelodyNotes(values.final.notes.data());
  return values;
}

void ApplyMelodies(const MelodySheetValues& values) {
  SetFinalMelodyNotes(values.final.notes.data());
  SetFinalMelodyInterval(values.final.noteLength);
  SetStepMelodyNotes(values.step.notes.data());
  SetStepMelodyInterval(values.step.noteLength);
}

void RunMelodyCommand(MelodySheetUi& ui, const std::function<void()>& saveSettings) {
  MelodySheetValues values = CurrentMelodies();
  if (!ui.Show(values)) return;
  ApplyMelodies(values);
  if (saveSettings) saveSettings();
}

}  // namespace kor::app
