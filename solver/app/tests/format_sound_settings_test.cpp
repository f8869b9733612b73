// The format and sound values of the settings: "SoundEffectsFlag" with its
// 27 numbers and the six "OutputFormat..." values.

#include "solver/app/format_sound_settings.h"

#include <gtest/gtest.h>

#include <map>

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::app;

namespace {

// Every override of MemorySettings checks its section against this name, so saving or loading
// under any other section fails the test.
const char* kSection = "Solvix_H Config";

// The values of one section by name, so a test sees every value written;
// a use of another section fails the test.
class MemorySettings : public platform::SettingsStore {
 public:
  // A name that was never written gives nullopt, which the loader must treat as absent and leave
  // the current value alone, as the LoadValidatesFormatsAndKeepsAbsentOnes test relies on.
  std::optional<std::string> ReadString(const std::string& section,
                                        const std::string& name) const override {
    EXPECT_EQ(section, kSection);
    auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  }
  // A second write of the same name replaces the first, and the write always reports success, so
  // no test here exercises a failing store.
  bool WriteString(const std::string& section, const std::string& name,
                   const std::string& value) override {
    EXPECT_EQ(section, kSection);
    values[name] = value;
    return true;
  }
  void Remove(const std::string& section, const std::string& name) override {
    EXPECT_EQ(section, kSection);
    values.erase(name);
  }
  // A std::map compares by content whatever the order of writes, so DefaultsAsStored checks all
  // seven names and nothing more.
  std::map<std::string, std::string> values;
};

class FormatSoundSettings : public ::testing::Test {
 protected:
  // Resetting before and after each test means every test starts from the default formats and
  // melodies, and setters such as SetFormatnB cannot leak into the next test.
  void SetUp() override { ResetServicesForTest(); }
  void TearDown() override { ResetServicesForTest(); }
};

// The default SoundEffectsFlag text is the flag, then the step and final note lengths 20 and 100,
// then 12 step notes 0..11 and 12 final notes 11..0: 3 + 24 = 27 numbers.
const char* kDefaultSound = "1 20 100 0 1 2 3 4 5 6 7 8 9 10 11 11 10 9 8 7 6 5 4 3 2 1 0";

TEST_F(FormatSoundSettings, DefaultsAsStored) {
  MemorySettings store;
  // The flag argument 1 becomes the first number of the stored sound text, and the empty dOutField
  // default is still written.
  SaveFormatAndSoundSettings(store, kSection, 1);
  EXPECT_EQ(store.values, (std::map<std::string, std::string>{
                              {"OutputFormatnT", "%9d"},
                              {"OutputFormatdT", "%15.7g"},
                              {"OutputFormatnB", "%4d"},
                              {"OutputFormatdInp", "%15.7g"},
                              {"OutputFormatdOut", "%15.7g"},
                              {"OutputFormatdOutField", ""},
                              {"SoundEffectsFlag", kDefaultSound},
                          }));
}

TEST_F(FormatSoundSettings, SoundEffectsFlagNeedsAll27Numbers) {
  struct {
    const char* text;
    bool used;
  } cases[] = {
      {"0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9 9", true},
      {"0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9 9 5 x", true},  // rest unread
      {"0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9", false},       // 26
      {"0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9 x", false},
      {"0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9 99999999999", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // Each case starts from defaults, so a refused text can be told from a used one by the
    // intervals still being 20 and 100.
    ResetServicesForTest();
    // The flag starts at 1, so a used text shows by setting it to its first number, 0.
    int flag = 1;
    EXPECT_EQ(ApplySoundEffectsFlag(c.text, flag), c.used) << c.text;
    EXPECT_EQ(flag, c.used ? 0 : 1) << c.text;
    EXPECT_EQ(GetStepMelodyInterval(), c.used ? 30 : 20) << c.text;
    EXPECT_EQ(GetFinalMelodyInterval(), c.used ? 400 : 100) << c.text;
  }
}

// Note lengths are kept within 1..60000: 0 becomes 1 and 70000 becomes 60000.
TEST_F(FormatSoundSettings, LengthsAreClampedAndNotesEndAtEnd) {
  int flag = 0;
  ASSERT_TRUE(
      ApplySoundEffectsFlag("1 0 70000 4 7 12 0 0 0 0 0 0 0 0 0 13 9 9 9 9 9 9 9 9 9 9 9", flag));
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(GetStepMelodyInterval(), 1);
  EXPECT_EQ(GetFinalMelodyInterval(), 60000);
  // Notes 4 and 7 are stored as 330 and 392, and note 12 is stored as 0, which ends the step
  // melody; a first final note of 13 also gives 0, so the final melody ends at once.
  EXPECT_EQ(GetMelodyRecord(0)[1], 330);
  EXPECT_EQ(GetMelodyRecord(0)[2], 392);
  EXPECT_EQ(GetMelodyRecord(0)[3], 0);
  EXPECT_EQ(GetMelodyRecord(1)[1], 0);
}

TEST_F(FormatSoundSettings, LoadValidatesFormatsAndKeepsAbsentOnes) {
  MemorySettings store;
  store.values = {
      {"OutputFormatnT", "%5d"},
      {"OutputFormatdT", "%15.7g%15.7g"},  // two conversions
      {"OutputFormatdOutField", "%10.4e"},
      {"SoundEffectsFlag", "0 30 400 4 7 12 0 0 0 0 0 0 0 0 0 9 9 9 9 9 9 9 9 9 9 9 9"}};
  // OutputFormatnB is absent from the store, so this value must survive the load.
  SetFormatnB("%3d");
  int flag = 1;
  LoadFormatAndSoundSettings(store, kSection, flag);
  EXPECT_EQ(GetFormatnT(), "%5d");
  // The stored "%15.7g%15.7g" has two conversions and is refused, so dT stays at its default.
  EXPECT_EQ(GetFormatdT(), "%15.7g");
  EXPECT_EQ(GetFormatnB(), "%3d");
  EXPECT_EQ(GetFormatdOutField(), "%10.4e");
  EXPECT_EQ(flag, 0);

  MemorySettings saved;
  SaveFormatAndSoundSettings(saved, kSection, flag);
  // Only the first three step notes came from the load; after the end note the record keeps the
  // defaults' frequencies, which save back as notes 3..11.
  EXPECT_EQ(saved.values["SoundEffectsFlag"],
            "0 30 400 4 7 12 3 4 5 6 7 8 9 10 11 9 9 9 9 9 9 9 9 9 9 9 9");
}

// Each stored format that its setter does not keep gets one line: the
// value's name, the reason (a control character shown as its escape, a
// number that does not read back, a width of three digits), the default
// kept. Kept and empty values get none.
TEST_F(FormatSoundSettings, LoadSaysWhichStoredFormatsWereRefused) {
  MemorySettings store;
  store.values = {{"OutputFormatnT", "%100d"},      {"OutputFormatdT", "%14.7e"},
                  {"OutputFormatnB", ""},           {"OutputFormatdInp", "%15.7ge5"},
                  {"OutputFormatdOut", "%15.7g\n"}, {"OutputFormatdOutField", "\t%12.5e"}};
  int flag = 1;
  std::vector<std::string> refusals;
  // The refusal list is optional; when given, one line is added per refused format.
  LoadFormatAndSoundSettings(store, kSection, flag, &refusals);
  EXPECT_EQ(refusals,
            (std::vector<std::string>{
                "OutputFormatnT: The format \"%100d\" of \"Time discret - int\" is refused: it "
                "has more than 99 characters, or a width or precision of more than 2 digits; the "
                "default \"%9d\" is used",
                "OutputFormatdInp: The format \"%15.7ge5\" of \"Falling - double\" is refused: "
                "0.0001 printed as \"         0.0001e5\" is read back as 10; the default "
                "\"%15.7g\" is used",
                "OutputFormatdOut: The format \"%15.7g\\n\" of \"Scattering - double\" is "
                "refused: it holds a control character; the default \"%15.7g\" is used",
                "OutputFormatdOutField: The format \"\\t%12.5e\" of \"Field\" is refused: it "
                "holds a control character; the default (raw 8-byte values) is used"}));
  // A kept format need not be the default: "%14.7e" is valid and produces no refusal line.
  EXPECT_EQ(GetFormatdT(), "%14.7e");
  // An empty stored nB is skipped rather than stored, so "%4d" stays and no refusal is reported.
  EXPECT_EQ(GetFormatnB(), "%4d");
}

}  // namespace
