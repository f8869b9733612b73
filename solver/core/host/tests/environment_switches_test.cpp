// The environment switches' texts as the start-up reads them into the run
// settings.

#include "solver/core/host/environment_switches.h"

#include <gtest/gtest.h>

using namespace kor::core;

namespace {

TEST(EnvironmentSwitches, EpsThreadsAreTheLeadingNumberWithinOneToSixtyFour) {
  const struct {
    const char* text;
    int threads;
  } cases[] = {{nullptr, 0},
               {"", 0},
               {"abc", 0},
               {"0", 0},
               {"-3", 0},
               {"3", 3},
               {" 5x", 5},
               {"64", 64},
               {"65", 64},
               {"200", 64},
               {"99999999999999999999", 64}};
  for (const auto& c : cases)
    EXPECT_EQ(EpsThreadsFromText(c.text), c.threads) << (c.text ? c.text : "unset");
}

TEST(EnvironmentSwitches, EpsSmallThresholdIsTheLeadingNumberOrAThousand) {
  EXPECT_EQ(EpsSmallThresholdFromText(nullptr), 1000.0);
  EXPECT_EQ(EpsSmallThresholdFromText("250.5x"), 250.5);
  EXPECT_EQ(EpsSmallThresholdFromText("0"), 0.0);
  EXPECT_EQ(EpsSmallThresholdFromText("none"), 0.0);
}

// Each flag looks at the first character only: the fast fill is on unless
// it is '0'; the pattern export and the forced border are on when it is '1'.
TEST(EnvironmentSwitches, FlagsLookAtTheFirstCharacter) {
  const struct {
    const char* text;
    bool fast, on;
  } cases[] = {{nullptr, true, false}, {"", true, false},   {"0", false, false},
               {"0abc", false, false}, {"1", true, true},   {"10", true, true},
               {"2", true, false},     {" 1", true, false}, {"yes", true, false},
               {"01", false, false},   {"1x", true, true}};
  for (const auto& c : cases) {
    const char* shown = c.text ? c.text : "unset";
    EXPECT_EQ(EpsFastFromText(c.text), c.fast) << shown;
    EXPECT_EQ(IsAutoPatternExportRequested(c.text), c.on) << shown;
    EXPECT_EQ(ForceBorderFromText(c.text), c.on) << shown;
  }
}

}  // namespace
