#pragma once
// Tones on the default ALSA playback device. libasound is loaded at run time,
// so the programs build and run where it is missing; there, as where no
// playback device opens, there is no sound.

namespace platform {

// True when the default playback device opens (it is closed again at once,
// nothing is played).
bool SoundDeviceAvailable();

// Plays a square tone of hertz for milliseconds (at most kMaxToneMilliseconds)
// and returns when it has sounded. Tones of several threads play one after
// the other. False when no device opens or the arguments are not positive.
constexpr int kMaxToneMilliseconds = 60000;
bool PlayTone(int hertz, int milliseconds);

}  // namespace platform
