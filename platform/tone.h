#pragma once
// The samples of one note: a square tone, as a beeper sounds.

#include <cstdint>
#include <vector>

namespace platform {

constexpr unsigned kToneSampleRate = 48000;
constexpr int kMaxToneMilliseconds = 60000;
constexpr int16_t kToneAmplitude = 6000;  // a fifth of full scale: a gentle beep

// 16-bit mono samples of a tone of hertz for milliseconds at sampleRate:
// rate × milliseconds / 1000 samples, ±kToneAmplitude. Empty when an
// argument is not positive; milliseconds above kMaxToneMilliseconds are cut.
std::vector<int16_t> MakeTone(int hertz, int milliseconds, unsigned sampleRate);

}  // namespace platform
