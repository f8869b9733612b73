/*
 * Checks the two melody records and how they are played. Record 0 is the step melody and record 1
 * the final melody. Entry 0 of a record holds the note length negated, and the frequencies in Hz
 * follow up to a zero end mark. Note indices 0 to 11 choose 262 to 494 Hz. Setting indices
 * rewrites a record up to its end mark and leaves the entries after it. Playing passes the notes
 * to the player registered by DetectSoundSupport, and only while sound is allowed.
 */
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/tests/services_test_fixture.h"
#include "platform/alsa_note_player.h"

namespace {

class Melodies : public ServicesTest {};

// The two default records, padded with zeros to 20 entries.
std::vector<int> Record(std::vector<int> entries) {
  // Pads the entries with zeros up to kMelodyLength so they compare equal to a whole record.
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
  // The default step record holds thirteen notes, but only its first twelve are read back as
  // indices.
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
  // Twelve valid indices fill entries 1 to 12, and the end mark then replaces the default
  // thirteenth note 523 in entry 13.
  for (int i = 1; i <= 12; ++i) expected[i] = 494;
  EXPECT_EQ(GetMelodyRecord(0), expected);
}

TEST_F(Melodies, IndexOutsideTheNotesEndsTheMelody) {
  const int negative[12] = {-1, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  SetFinalMelodyNotes(negative);
  // Index -1 ends the melody at its first entry and leaves entry 2 as it was.
  EXPECT_EQ(GetMelodyRecord(1)[1], 0);
  EXPECT_EQ(GetMelodyRecord(1)[2], 466);  // untouched
  const int large[12] = {2, 13, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3};
  SetFinalMelodyNotes(large);
  EXPECT_EQ(GetMelodyRecord(1)[1], 294);
  // Index 2 gives 294 Hz and index 13 ends the melody in entry 2.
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
    // Entry 0 of the final record holds the kept interval negated, for example -500 for 500.
    EXPECT_EQ(GetMelodyRecord(1)[0], -c.kept) << c.in;
    SetStepMelodyInterval(c.in);
    EXPECT_EQ(GetStepMelodyInterval(), c.kept) << c.in;
  }
}

// Keeps the notes instead of sounding them.
class RecordingPlayer : public platform::NotePlayer {
 public:
  explicit RecordingPlayer(bool available = true) : available_(available) {}
  // Returning false makes IsSoundAllowed report 0, so nothing reaches Play.
  bool Available() override { return available_; }
  bool Play(const std::vector<platform::Note>& notes) override {
    // Each played melody is kept as one list of notes.
    melodies.push_back(notes);
    return true;
  }
  std::vector<std::vector<platform::Note>> melodies;

 private:
  bool available_;
};

std::vector<std::pair<int, int>> Pairs(const std::vector<platform::Note>& notes) {
  std::vector<std::pair<int, int>> out;
  for (const auto& n : notes) out.emplace_back(n.hertz, n.milliseconds);
  return out;
}

TEST_F(Melodies, ThirdNoteEndPlaysTwoNotes) {
  auto player = std::make_shared<RecordingPlayer>();
  DetectSoundSupport(player);
  ASSERT_EQ(IsSoundAllowed(), 1);
  const int notes[12] = {9, 11, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  SetFinalMelodyNotes(notes);
  SetFinalMelodyInterval(250);
  PlayFinalMelody();
  ASSERT_EQ(player->melodies.size(), 1u);
  // Indices 9 and 11 give 440 and 494 Hz and index 12 ends the melody, so two notes of 250 ms are
  // played.
  EXPECT_EQ(Pairs(player->melodies[0]), (std::vector<std::pair<int, int>>{{440, 250}, {494, 250}}));
}

TEST_F(Melodies, DefaultStepMelodyPlaysItsThirteenNotes) {
  auto player = std::make_shared<RecordingPlayer>();
  DetectSoundSupport(player);
  PlayStepMelody();
  ASSERT_EQ(player->melodies.size(), 1u);
  const auto& melody = player->melodies[0];
  ASSERT_EQ(melody.size(), 13u);
  EXPECT_EQ(melody.front().hertz, 262);
  EXPECT_EQ(melody.back().hertz, 523);
  // Each note takes the step interval of 20 ms from entry 0 of the default record.
  for (const auto& n : melody) EXPECT_EQ(n.milliseconds, 20);
}

// Lengths given in the record change for the notes after them; lengths set
// through the service stay within 1 to 60000 ms.
TEST_F(Melodies, NoteLengthsFollowTheRecord) {
  auto player = std::make_shared<RecordingPlayer>();
  DetectSoundSupport(player);
  // -30 sets 30 ms for 262 Hz, -70000 sets 70000 ms for 294 Hz without clamping, and the 0 stops
  // the melody before 330.
  const int record[kMelodyLength] = {-30, 262, -70000, 294, 0, 330};
  PlayMelody(record);
  // 60001 is kept as 60000, and 0 is kept as 1 in the next call.
  SetStepMelodyInterval(60001);
  PlayStepMelody();
  SetStepMelodyInterval(0);
  PlayStepMelody();
  ASSERT_EQ(player->melodies.size(), 3u);
  EXPECT_EQ(Pairs(player->melodies[0]),
            (std::vector<std::pair<int, int>>{{262, 30}, {294, 70000}}));
  EXPECT_EQ(player->melodies[1][0].milliseconds, 60000);
  EXPECT_EQ(player->melodies[2][0].milliseconds, 1);
}

TEST_F(Melodies, NothingSoundsWithoutAPlayer) {
  auto player = std::make_shared<RecordingPlayer>(false);
  DetectSoundSupport(player);
  EXPECT_EQ(IsSoundAllowed(), 0);
  PlayStepMelody();
  PlayFinalMelody();
  BeepNote(440, 10);
  EXPECT_TRUE(player->melodies.empty());
  // A null player also leaves sound not allowed.
  DetectSoundSupport(nullptr);
  EXPECT_EQ(IsSoundAllowed(), 0);
}

TEST_F(Melodies, MissingDeviceReturnsAtOnce) {
  DetectSoundSupport(std::make_shared<platform::AlsaNotePlayer>("hw:97,0"));
  // Sound is not allowed with this player, so the next call must return without playing.
  EXPECT_EQ(IsSoundAllowed(), 0);
  SetFinalMelodyInterval(60000);
  PlayFinalMelody();  // twelve minutes if anything played
}

TEST_F(Melodies, NullDevicePlaysToTheEnd) {
  DetectSoundSupport(std::make_shared<platform::AlsaNotePlayer>("null"));
  // Sound is allowed with this player, so both melodies and the beep are passed to it and must run
  // to their end.
  ASSERT_EQ(IsSoundAllowed(), 1);
  PlayStepMelody();
  PlayFinalMelody();
  BeepNote(440, 10);
}

}  // namespace
