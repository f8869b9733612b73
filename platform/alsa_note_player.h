#pragma once
// Notes on an ALSA playback device, 16-bit mono at kToneSampleRate. The
// device is opened for each melody, the notes are written one after the
// other, and the device is drained and closed. Melodies of several threads
// play one after the other.

#include <mutex>
#include <string>

#include "platform/note_player.h"

namespace platform {

class AlsaNotePlayer final : public NotePlayer {
 public:
  // device: an ALSA PCM name ("default"; tests use "null").
  explicit AlsaNotePlayer(std::string device);
  bool Available() override;
  bool Play(const std::vector<Note>& notes) override;

 private:
  std::string device_;
  std::mutex playing_;
};

}  // namespace platform
