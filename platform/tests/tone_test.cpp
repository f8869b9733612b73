/*
 * MakeTone's square wave is checked by counting sign changes, since each half period flips the
 * sign, together with its length of rate × milliseconds / 1000 samples, the cut at a minute and
 * the empty result for arguments that are not positive.
 */
#include "platform/tone.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Counts neighbouring samples on opposite sides of zero; no sample is zero, so each flip counts
// once.
int SignChanges(const std::vector<int16_t>& samples) {
  int changes = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    if ((samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
  return changes;
}

// A 440 Hz tone crosses zero twice per period: 44 periods in 100 ms.
TEST(Tone, FourHundredFortyHertzForATenthOfASecond) {
  std::vector<int16_t> tone = platform::MakeTone(440, 100, 48000);
  // 48000 × 100 / 1000 = 4800 samples.
  ASSERT_EQ(tone.size(), 4800u);
  EXPECT_NEAR(SignChanges(tone), 88, 1);
  // Sample 0 lies in the first half of its period, so it is positive.
  EXPECT_EQ(tone.front(), platform::kToneAmplitude);
  for (int16_t s : tone) EXPECT_EQ(std::abs(s), platform::kToneAmplitude);
}

TEST(Tone, LengthFollowsRateAndMilliseconds) {
  struct {
    int hertz, ms;
    unsigned rate;
    size_t samples;
    int crossings;  // 2 · hertz · ms / 1000, less the one at the very end
  } cases[] = {
      {262, 20, 48000, 960, 10},  // 5.24 periods
      {1000, 1, 8000, 8, 1},      // one period of 8 samples
      {494, 60000, 48000, 2880000, 59279},
      {494, 70000, 48000, 2880000, 59279},  // cut to 60 s
  };
  // The 70000 ms case is cut to 60000: 48000 × 60 = 2880000 samples, and 2 × 494 × 60 = 59280
  // crossings, less the one at the end.
  for (const auto& c : cases) {
    std::vector<int16_t> tone = platform::MakeTone(c.hertz, c.ms, c.rate);
    EXPECT_EQ(tone.size(), c.samples) << c.hertz << " Hz " << c.ms << " ms";
    EXPECT_NEAR(SignChanges(tone), c.crossings, 1) << c.hertz << " Hz " << c.ms << " ms";
  }
}

TEST(Tone, NothingForArgumentsThatAreNotPositive) {
  EXPECT_TRUE(platform::MakeTone(0, 100, 48000).empty());
  EXPECT_TRUE(platform::MakeTone(-440, 100, 48000).empty());
  EXPECT_TRUE(platform::MakeTone(440, 0, 48000).empty());
  EXPECT_TRUE(platform::MakeTone(440, 100, 0).empty());
}

}  // namespace
