#pragma once
// Where melodies sound. The ALSA player plays them on a device; tests put a
// recording player in its place.

#include <vector>

namespace platform {

struct Note {
  int hertz = 0;
  int milliseconds = 0;
};

class NotePlayer {
 public:
  virtual ~NotePlayer() = default;
  // True when the device opens (it is closed again at once, nothing sounds).
  virtual bool Available() = 0;
  // Plays the notes one after the other and returns when they have sounded.
  // False when the device does not open or fails: the notes not yet played
  // are dropped.
  virtual bool Play(const std::vector<Note>& notes) = 0;
};

}  // namespace platform
