#include "platform/alsa_note_player.h"

#include <gtest/gtest.h>

namespace {

// ALSA's "null" device takes the samples and sounds nothing: the player runs
// its whole path without a sound card.
TEST(AlsaNotePlayer, PlaysAMelodyOnTheNullDevice) {
  platform::AlsaNotePlayer player("null");
  ASSERT_TRUE(player.Available());
  EXPECT_TRUE(player.Play({{262, 20}, {330, 20}, {392, 40}}));
  EXPECT_TRUE(player.Play({}));
}

TEST(AlsaNotePlayer, NoSoundWhereTheDeviceDoesNotOpen) {
  platform::AlsaNotePlayer player("hw:97,0");
  EXPECT_FALSE(player.Available());
  EXPECT_FALSE(player.Play({{440, 20}}));
}

}  // namespace
