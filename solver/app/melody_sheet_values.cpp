/*
 * Moves the two melodies between the services and the sheet's values. CurrentMelodies fills both
 * pages, the sheet edits them, and on OK ApplyMelodies stores them before saveSettings runs.
 */
#include "solver/app/melody_sheet_values.h"

#include "foundation/services/solver_services.h"
#include "platform/ui/field_checks/field_checks.h"

namespace kor::app {

std::optional<int> ParseNoteLength(const std::string& text) {
  int value = 0;
  // ReadIntField returns an empty text on success and a message otherwise; value is used only in
  // the success case.
  if (!ReadIntField(text, kMinNoteLength, kMaxNoteLength, value).empty()) return std::nullopt;
  return value;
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
  // An empty saveSettings means the melodies are stored in the services but not saved.
  if (saveSettings) saveSettings();
}

}  // namespace kor::app
