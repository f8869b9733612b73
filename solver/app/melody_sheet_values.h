#pragma once
// The melody command without its widgets: the values of the two "Melody"
// pages of the "Sound Effects" sheet, the page's check of the note length,
// and storing the pages in the services on OK.

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace kor::app {

inline constexpr int kMinNoteLength = 1;
inline constexpr int kMaxNoteLength = 60000;
inline constexpr int kMelodyNotes = 12;
inline constexpr int kEndNote = 12;  // the choice "End"
inline constexpr const char* kStepMelodyDescription = "Step finish calculation";
inline constexpr const char* kFinalMelodyDescription = "All finish calculation";
inline constexpr const char* kNoteLengthMessage =
    "Interval ms: Enter an integer between 1 and 60000.";

struct MelodyPageValues {
  std::string description;
  int noteLength = kMinNoteLength;  // ms
  std::array<int, kMelodyNotes> notes{kEndNote, kEndNote, kEndNote, kEndNote, kEndNote, kEndNote,
                                      kEndNote, kEndNote, kEndNote, kEndNote, kEndNote, kEndNote};
};

struct MelodySheetValues {
  MelodyPageValues step;   // played after each step
  MelodyPageValues final;  // played after the last step
};

// The note length typed into a page: a decimal integer (blanks around it
// allowed) within 1 to 60000; nullopt otherwise.
std::optional<int> ParseNoteLength(const std::string& text);

// Both pages filled from the services.
MelodySheetValues CurrentMelodies();
// Stores the final melody's notes and length, then the step melody's.
void ApplyMelodies(const MelodySheetValues& values);

class MelodySheetUi {
 public:
  virtual ~MelodySheetUi() = default;
  // Shows the sheet with the values; true when it closed with OK (the pages
  // have checked their note lengths then).
  virtual bool Show(MelodySheetValues& values) = 0;
};

// The whole command: show the sheet; on OK store the melodies and save.
void RunMelodyCommand(MelodySheetUi& ui, const std::function<void()>& saveSettings);

}  // namespace kor::app
