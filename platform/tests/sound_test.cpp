#include "platform/sound.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// Points ALSA at a configuration of our own whose default device is the one
// given, so the test neither depends on nor sounds through the machine's
// sound card.
void UseAlsaDefaultDevice(const std::string& name, const std::string& definition) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/" + name + ".conf";
  std::ofstream(path) << "pcm.!default " << definition << "\n";
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

TEST(Sound, ToneOnASilentDevice) {
  UseAlsaDefaultDevice("null_device", "{ type null }");
  if (!platform::SoundDeviceAvailable()) GTEST_SKIP() << "no ALSA library to load";
  EXPECT_TRUE(platform::PlayTone(440, 30));
  UseAlsaDefaultDevice("missing_card", "{ type hw card 97 }");
  EXPECT_FALSE(platform::SoundDeviceAvailable());
  EXPECT_FALSE(platform::PlayTone(440, 30));
  unsetenv("ALSA_CONFIG_PATH");
}

// Rejected before any device is looked for.
TEST(Sound, ToneNeedsPositiveFrequencyAndLength) {
  EXPECT_FALSE(platform::PlayTone(0, 100));
  EXPECT_FALSE(platform::PlayTone(-440, 100));
  EXPECT_FALSE(platform::PlayTone(440, 0));
}

}  // namespace
