// The melody pages without widgets: their values from the services, the
// note-length check, and what OK stores.

#include "solver/app/melody_sheet_values.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::app;

namespace {

class MelodySheet : public ::testing::Test {
 protected:
  // The reset gives every test the default melodies: lengths 20 and 100, with notes rising and
  // falling.
  void SetUp() override { ResetServicesForTest(); }
  void TearDown() override { ResetServicesForTest(); }
};

// ParseNoteLength accepts only whole numbers from 1 to 60000, allowing surrounding spaces; zero,
// negatives, empty text, trailing letters, decimals and numbers too large for an int all give
// nullopt.
TEST_F(MelodySheet, NoteLengthTexts) {
  struct {
    const char* text;
    std::optional<int> length;
  } cases[] = {{"1", 1},
               {"60000", 60000},
               {" 250 ", 250},
               {"0", std::nullopt},
               {"60001", std::nullopt},
               {"-5", std::nullopt},
               {"", std::nullopt},
               {"12a", std::nullopt},
               {"99999999999999999999", std::nullopt},
               {"1.5", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ParseNoteLength(c.text), c.length) << c.text;
}

TEST_F(MelodySheet, PagesShowTheServicesMelodies) {
  // CurrentMelodies reads both pages from the services, so it mirrors the defaults set by the
  // reset.
  const MelodySheetValues values = CurrentMelodies();
  EXPECT_EQ(values.step.description, "Step finish calculation");
  EXPECT_EQ(values.step.noteLength, 20);
  EXPECT_EQ(values.step.notes, (std::array<int, 12>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  EXPECT_EQ(values.final.description, "All finish calculation");
  EXPECT_EQ(values.final.noteLength, 100);
  EXPECT_EQ(values.final.notes, (std::array<int, 12>{11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  // A page that was never filled: length 1, every note "End".
  const MelodyPageValues fresh;
  EXPECT_EQ(fresh.noteLength, 1);
  for (int n : fresh.notes) EXPECT_EQ(n, kEndNote);
}

// ScriptedSheet stands for the dialog: it records what it was shown, hands back the scripted
// answer and reports OK or cancel.
class ScriptedSheet : public MelodySheetUi {
 public:
  ScriptedSheet(bool ok, MelodySheetValues answer) : ok_(ok), answer_(std::move(answer)) {}
  bool Show(MelodySheetValues& values) override {
    shown = values;
    values = answer_;
    return ok_;
  }
  MelodySheetValues shown;

 private:
  bool ok_;
  MelodySheetValues answer_;
};

TEST_F(MelodySheet, OkStoresBothMelodiesAndSaves) {
  MelodySheetValues answer = CurrentMelodies();
  answer.step.noteLength = 40;
  answer.step.notes = {4, 7, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  answer.final.noteLength = 500;
  answer.final.notes = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  ScriptedSheet sheet(true, answer);
  int saves = 0;
  // On OK the save callback runs exactly once, after both melodies are stored.
  RunMelodyCommand(sheet, [&] { ++saves; });
  EXPECT_EQ(saves, 1);
  // The sheet was shown the values from before the change, not the scripted answer.
  EXPECT_EQ(sheet.shown.step.noteLength, 20);
  std::vector<int> step(kMelodyLength, 0), final_melody(kMelodyLength, 0);
  // A record holds the negated note length first, then one frequency per note: 4 is 330 and 7 is
  // 392.
  step[0] = -40, step[1] = 330, step[2] = 392;
  // 0 ends the melody at the third note; the rest of the record stays.
  const int rest[] = {0, 311, 330, 349, 370, 392, 415, 440, 466, 494, 523};
  for (int i = 0; i < 11; ++i) step[3 + i] = rest[i];
  final_melody[0] = -500;
  // Note 9 is stored as 440 in all twelve places, with no end note among them.
  for (int i = 1; i <= 12; ++i) final_melody[i] = 440;
  EXPECT_EQ(GetMelodyRecord(0), step);
  EXPECT_EQ(GetMelodyRecord(1), final_melody);
}

TEST_F(MelodySheet, CancelChangesNothing) {
  MelodySheetValues answer = CurrentMelodies();
  answer.step.noteLength = 999;
  answer.final.notes.fill(0);
  ScriptedSheet sheet(false, answer);
  int saves = 0;
  RunMelodyCommand(sheet, [&] { ++saves; });
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(GetStepMelodyInterval(), 20);
  // After a cancel the final melody still starts with note 11, stored as 494, and the step length
  // is still 20.
  EXPECT_EQ(GetMelodyRecord(1)[1], 494);
}

}  // namespace
