#include <array>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/services/tests/services_test_fixture.h"

namespace {

class Melodies : public ServicesTest {};

// The two default records, padded with zeros to 20 entries.
std::vector<int> Record(std::vector<int> entries) {
  entries.resize(kMelodyLength, 0);
  return entries;
}

TEST_F(Melodies, DefaultRecords) {
  EXPECT_EQ(GetMelodyRecord(0),
            Record({-20, 262, 277, 294, 311, 330, 349, 370, 392, 415, 440, 466, 494, 523, 0}));
  EXPECT_EQ(GetMelodyRecord(1),
            Record({-100, 494, 466, 440, 415, 392, 370, 349, 330, 311, 294, 277, 262, 0}));
  EXPECT_TRUE(GetMelodyRecord(2).empty());
  EXPECT_EQ(GetStepMelodyInterval(), 20);
  EXPECT_EQ(GetFinalMelodyInterval(), 100);
}

TEST_F(Melodies, DefaultNoteIndices) {
  std::array<int, 12> step{}, final_notes{};
  GetStepMelodyNotes(step.data());
  GetFinalMelodyNotes(final_notes.data());
  EXPECT_EQ(step, (std::array<int, 12>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  // The final melody's twelfth note is followed by its end mark.
  EXPECT_EQ(final_notes, (std::array<int, 12>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
}

TEST_F(Melodies, EndIndexEndsTheMelodyAndLeavesTheRest) {
  const int notes[12] = {0, 4, 7, 12, 0, 0, 0, 0, 0, 0, 0, 0};
  SetStepMelodyNotes(notes);
  EXPECT_EQ(GetMelodyRecord(0),
            Record({-20, 262, 330, 392, 0, 330, 349, 370, 392, 415, 440, 466, 494, 523, 0}));
  std::array<int, 12> read{};
  GetStepMelodyNotes(read.data());
  // Entries 5 to 12 still hold 330 .. 494.
  EXPECT_EQ(read, (std::array<int, 12>{0, 4, 7, 12, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST_F(Melodies, TwelveValidIndicesDropTheThirteenthNote) {
  const int notes[12] = {11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11, 11};
  SetStepMelodyNotes(notes);
  std::vector<int> expected(kMelodyLength, 0);
  expected[0] = -20;
  for (int i = 1; i <= 12; ++i) expected[i] = 494;
  EXPECT_EQ(GetMelodyRecord(0), expected);
}

TEST_F(Melodies, IndexOutsideTheNotesEndsTheMelody) {
  const int negative[12] = {-1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  SetFinalMelodyNotes(negative);
  EXPECT_EQ(GetMelodyRecord(1)[1], 0);
  EXPECT_EQ(GetMelodyRecord(1)[2], 466);  // untouched
  const int large[12] = {2, 13, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  SetFinalMelodyNotes(large);
  EXPECT_EQ(GetMelodyRecord(1)[1], 294);
  EXPECT_EQ(GetMelodyRecord(1)[2], 0);
}

TEST_F(Melodies, NullNotesDoNothing) {
  SetStepMelodyNotes(nullptr);
  GetStepMelodyNotes(nullptr);
  SetFinalMelodyNotes(nullptr);
  GetFinalMelodyNotes(nullptr);
  EXPECT_EQ(GetMelodyRecord(0)[1], 262);
}

TEST_F(Melodies, IntervalIsClampedAndStoredNegated) {
  struct {
    int in, kept;
  } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {500, 500}, {60000, 60000}, {70000, 60000}};
  for (const auto& c : cases) {
    SetFinalMelodyInterval(c.in);
    EXPECT_EQ(GetFinalMelodyInterval(), c.kept) << c.in;
    EXPECT_EQ(GetMelodyRecord(1)[0], -c.kept) << c.in;
    SetStepMelodyInterval(c.in);
    EXPECT_EQ(GetStepMelodyInterval(), c.kept) << c.in;
  }
}

// ALSA is pointed at a configuration of our own, so that the test neither
// depends on nor sounds through the machine's sound card.
void UseAlsaDefaultDevice(const std::string& name, const std::string& definition) {
  std::string path = std::string(KOR_TEST_TMP_DIR) + "/" + name + ".conf";
  std::ofstream(path) << "pcm.!default " << definition << "\n";
  setenv("ALSA_CONFIG_PATH", path.c_str(), 1);
}

TEST_F(Melodies, SoundIsAllowedExactlyWhenADeviceOpens) {
  UseAlsaDefaultDevice("missing_card", "{ type hw card 97 }");
  DetectSoundSupport();
  EXPECT_EQ(IsSoundAllowed(), 0);
  PlayStepMelody();  // nothing to play on

  UseAlsaDefaultDevice("null_device", "{ type null }");
  DetectSoundSupport();
  // Plays through the silent device and returns.
  if (IsSoundAllowed()) PlayStepMelody();
  unsetenv("ALSA_CONFIG_PATH");
  if (!IsSoundAllowed()) GTEST_SKIP() << "no ALSA library to load";
}

}  // namespace
