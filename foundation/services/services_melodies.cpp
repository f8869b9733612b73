// The step and final melodies and their playing. The sound sheet and the
// settings change the records while a calculation thread may play one, so
// the records sit behind the value mutex; a melody is copied before it plays.

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <memory>
#include <vector>

#include "foundation/services/services_internal.h"
#include "foundation/services/solver_services.h"
#include "platform/alsa_note_player.h"

namespace kor {

namespace {

using MelodyRecord = std::array<int, kMelodyLength>;

constexpr int kNoteCount = 12;
// Note indices 0..11: C4 to B4 in hertz. Index 12 is "End".
constexpr std::array<int, kNoteCount> kNoteHertz = {262, 277, 294, 311, 330, 349,
                                                    370, 392, 415, 440, 466, 494};
constexpr int kEndIndex = 12;
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 60000;

// Thirteen notes rising by semitones from C4 to C5, 20 ms each.
constexpr MelodyRecord kDefaultStepMelody = {-20, 262, 277, 294, 311, 330, 349, 370,
                                             392, 415, 440, 466, 494, 523, 0};
// Twelve notes falling by semitones from B4 to C4, 100 ms each.
constexpr MelodyRecord kDefaultFinalMelody = {-100, 494, 466, 440, 415, 392, 370,
                                              349,  330, 311, 294, 277, 262, 0};

std::array<MelodyRecord, 2> g_Melodies = {kDefaultStepMelody, kDefaultFinalMelody};  // ValueMutex
std::atomic<int> g_SoundAllowed{1};
// Replaces the operating-system check before a beep: the player of the
// device that was found. Nothing sounds before DetectSoundSupport has found
// one, so that tests never wait for sound.
std::shared_ptr<platform::NotePlayer> g_Player;  // ValueMutex

enum Record { kStep = 0, kFinal = 1 };

MelodyRecord CopyRecord(Record record) {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_Melodies[record];
}

void GetNotes(Record record, int* notes12) {
  if (!notes12) return;
  MelodyRecord melody = CopyRecord(record);
  for (int i = 0; i < kNoteCount; ++i) {
    auto found = std::find(kNoteHertz.begin(), kNoteHertz.end(), melody[i + 1]);
    notes12[i] =
        found == kNoteHertz.end() ? kEndIndex : static_cast<int>(found - kNoteHertz.begin());
  }
}

void SetNotes(Record record, const int* notes12) {
  if (!notes12) return;
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  MelodyRecord& melody = g_Melodies[record];
  for (int i = 0; i < kNoteCount; ++i) {
    int index = notes12[i];
    if (index < 0 || index >= kNoteCount) {
      melody[i + 1] = 0;
      return;
    }
    melody[i + 1] = kNoteHertz[index];
  }
  melody[kNoteCount + 1] = 0;
}

int GetInterval(Record record) {
  return -CopyRecord(record)[0];
}

void SetInterval(Record record, int ms) {
  int clamped = std::clamp(ms, kMinInterval, kMaxInterval);
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  g_Melodies[record][0] = -clamped;
}

std::shared_ptr<platform::NotePlayer> CurrentPlayer() {
  std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
  return g_Player;
}

void PlayNotes(const std::vector<platform::Note>& notes) {
  if (notes.empty() || !g_SoundAllowed.load()) return;
  // Played outside the lock: a melody lasts, the settings must not wait.
  if (std::shared_ptr<platform::NotePlayer> player = CurrentPlayer()) player->Play(notes);
}

void PlayRecord(Record record) {
  if (!g_SoundAllowed.load()) return;
  MelodyRecord melody = CopyRecord(record);
  PlayMelody(melody.data());
}

}  // namespace

void PlayStepMelody() {
  PlayRecord(kStep);
}
void PlayFinalMelody() {
  PlayRecord(kFinal);
}

void PlayMelody(const int* melody) {
  if (!g_SoundAllowed.load() || !melody) return;
  int length_ms = 0;
  std::vector<platform::Note> notes;
  for (int i = 0; i < kMelodyLength && melody[i] != 0; ++i) {
    // A negative entry is the length of the notes that follow it.
    if (melody[i] < 0)
      length_ms = melody[i] == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                               : -melody[i];
    else
      notes.push_back({melody[i], length_ms});
  }
  PlayNotes(notes);
}

void BeepNote(int hertz, int milliseconds) {
  if (hertz != 0) PlayNotes({{hertz, milliseconds}});
}

void DetectSoundSupport() {
  DetectSoundSupport(std::make_shared<platform::AlsaNotePlayer>("default"));
}

void DetectSoundSupport(std::shared_ptr<platform::NotePlayer> player) {
  if (player && !player->Available()) player.reset();
  const int found = player ? 1 : 0;
  {
    std::lock_guard<std::mutex> lock(services_internal::ValueMutex());
    g_Player = std::move(player);
  }
  g_SoundAllowed.store(found);
}

int IsSoundAllowed() {
  return g_SoundAllowed.load();
}

void GetStepMelodyNotes(int* notes12) {
  GetNotes(kStep, notes12);
}
void GetFinalMelodyNotes(int* notes12) {
  GetNotes(kFinal, notes12);
}
void SetStepMelodyNotes(const int* notes12) {
  SetNotes(kStep, notes12);
}
void SetFinalMelodyNotes(const int* notes12) {
  SetNotes(kFinal, notes12);
}
int GetStepMelodyInterval() {
  return GetInterval(kStep);
}
int GetFinalMelodyInterval() {
  return GetInterval(kFinal);
}
void SetStepMelodyInterval(int ms) {
  SetInterval(kStep, ms);
}
void SetFinalMelodyInterval(int ms) {
  SetInterval(kFinal, ms);
}

std::vector<int> GetMelodyRecord(int record) {
  if (record != kStep && record != kFinal) return {};
  MelodyRecord melody = CopyRecord(static_cast<Record>(record));
  return std::vector<int>(melody.begin(), melody.end());
}

void services_internal::ResetMelodies() {
  g_SoundAllowed.store(1);
  std::lock_guard<std::mutex> lock(ValueMutex());
  g_Player.reset();
  g_Melodies = {kDefaultStepMelody, kDefaultFinalMelody};
}

}  // namespace kor
