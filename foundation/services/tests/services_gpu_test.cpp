/*
 * Checks how the process's GPU value is started from a start-up text and a compute flag, and what
 * switching it off and on later does to it. Starting with a compute flag of 1 turns the value on,
 * replacing an unset text or "0" with "1" but keeping a card number. After switching off ("0"),
 * switching on brings back the kept start-up text, or "1" when there was none. The card index is
 * always read from the kept start-up text and is one less than its number.
 */
#include <optional>
#include <string>

#include "foundation/services/tests/services_test_fixture.h"

namespace {

// Starts the process's GPU value from a start-up text (none: unset), as the
// program does with the KOR_GPU it finds.
class GpuEnvironment : public ServicesTest {
 protected:
  static void StartWith(const char* value, int computeGpu) {
    // A null text becomes std::nullopt, which is how the tests start from an unset value rather
    // than an empty one.
    InitGpuEnvironment(value ? std::optional<std::string>(value) : std::nullopt, computeGpu);
  }
};

TEST_F(GpuEnvironment, UnsetAtStartUpSwitchingOnGivesOne) {
  StartWith(nullptr, 0);
  EXPECT_EQ(IsGpuRequested(), 0);
  EXPECT_EQ(GetGpuEnvironmentValue(), "");
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(IsGpuRequested(), 1);
  // The value "1" selects card index 0, one less than the number.
  EXPECT_EQ(GetGpuCardIndex(), 0);
}

TEST_F(GpuEnvironment, StartUpValueComesBackWhenSwitchedOnAgain) {
  StartWith("3", 0);
  EXPECT_EQ(IsGpuRequested(), 1);
  // The start-up text "3" selects card index 2.
  EXPECT_EQ(GetGpuCardIndex(), 2);
  SetGpuEnvironment(0);
  EXPECT_EQ(GetGpuEnvironmentValue(), "0");
  EXPECT_EQ(IsGpuRequested(), 0);
  EXPECT_EQ(GetGpuCardIndex(), 2);  // always from the start-up text
  SetGpuEnvironment(1);
  // The kept start-up text comes back, not "1".
  EXPECT_EQ(GetGpuEnvironmentValue(), "3");
  EXPECT_EQ(GetGpuCardIndex(), 2);
}

TEST_F(GpuEnvironment, ComputeGpuAtStartUpSwitchesOn) {
  StartWith(nullptr, 1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(IsGpuRequested(), 1);
}

TEST_F(GpuEnvironment, ComputeGpuKeepsARequestedCard) {
  StartWith("2", 1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "2");
  EXPECT_EQ(GetGpuCardIndex(), 1);
}

TEST_F(GpuEnvironment, ComputeGpuReplacesZero) {
  StartWith("0", 1);
  // "0" counts as off, so the compute flag replaces it; the card index still reads 0.
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(GetGpuCardIndex(), 0);
}

TEST_F(GpuEnvironment, TextThatIsNoNumberCountsAsOff) {
  StartWith("abc", 0);
  EXPECT_EQ(IsGpuRequested(), 0);
  // A text that is not a number counts as off and as card index 0, and switching on then gives
  // "1".
  EXPECT_EQ(GetGpuCardIndex(), 0);
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
}

TEST_F(GpuEnvironment, OnlyTheFirst31CharactersAreKept) {
  // 30 zeros and "12": the kept text is 30 zeros and "1".
  std::string value = std::string(30, '0') + "12";
  StartWith(value.c_str(), 0);
  EXPECT_EQ(GetGpuEnvironmentValue(), value);
  EXPECT_EQ(IsGpuRequested(), 1);   // the current value reads 12
  EXPECT_EQ(GetGpuCardIndex(), 0);  // the kept text reads 1
  SetGpuEnvironment(0);
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), std::string(30, '0') + "1");
}

TEST_F(GpuEnvironment, WithoutInitTheValueIsUnset) {
  // With no start-up call the value is unset: off, card index 0 and an empty text.
  EXPECT_EQ(IsGpuRequested(), 0);
  EXPECT_EQ(GetGpuCardIndex(), 0);
  EXPECT_EQ(GetGpuEnvironmentValue(), "");
}

TEST_F(GpuEnvironment, AnEmptyStartUpTextIsSetButOff) {
  StartWith("", 0);
  EXPECT_EQ(IsGpuRequested(), 0);
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(GetGpuCardIndex(), 0);
}

}  // namespace
