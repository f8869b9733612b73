#include "platform/tone.h"

#include <algorithm>

namespace platform {

std::vector<int16_t> MakeTone(int hertz, int milliseconds, unsigned sampleRate) {
  if (hertz <= 0 || milliseconds <= 0 || sampleRate == 0) return {};
  milliseconds = std::min(milliseconds, kMaxToneMilliseconds);
  const uint64_t count = uint64_t{sampleRate} * static_cast<uint64_t>(milliseconds) / 1000;
  std::vector<int16_t> samples(count);
  // Sample i lies in the first half of its period when 2·hertz·i / rate is
  // even; integer arithmetic keeps the half periods exact.
  for (uint64_t i = 0; i < count; ++i) {
    const uint64_t halfPeriods = 2 * static_cast<uint64_t>(hertz) * i / sampleRate;
    samples[i] = halfPeriods % 2 == 0 ? kToneAmplitude : static_cast<int16_t>(-kToneAmplitude);
  }
  return samples;
}

}  // namespace platform
