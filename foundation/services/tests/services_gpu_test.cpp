#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/services/tests/services_test_fixture.h"

namespace {

// Sets KOR_GPU for one test (before InitGpuEnvironment, like start-up does)
// and puts the caller's value back afterwards.
class GpuEnvironment : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    if (const char* v = std::getenv("KOR_GPU")) saved_ = v;
  }
  void TearDown() override {
    if (saved_)
      setenv("KOR_GPU", saved_->c_str(), 1);
    else
      unsetenv("KOR_GPU");
    ServicesTest::TearDown();
  }
  static void StartWith(const char* value, int computeGpu) {
    if (value)
      setenv("KOR_GPU", value, 1);
    else
      unsetenv("KOR_GPU");
    InitGpuEnvironment(computeGpu);
  }
  static std::optional<std::string> Environment() {
    const char* v = std::getenv("KOR_GPU");
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  std::optional<std::string> saved_;
};

TEST_F(GpuEnvironment, UnsetAtStartUpSwitchingOnGivesOne) {
  StartWith(nullptr, 0);
  EXPECT_EQ(IsGpuRequested(), 0);
  EXPECT_EQ(GetGpuEnvironmentValue(), "");
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(IsGpuRequested(), 1);
  EXPECT_EQ(GetGpuCardIndex(), 0);
  // After start-up only the process's own value changes.
  EXPECT_EQ(Environment(), std::nullopt);
}

TEST_F(GpuEnvironment, StartUpValueComesBackWhenSwitchedOnAgain) {
  StartWith("3", 0);
  EXPECT_EQ(IsGpuRequested(), 1);
  EXPECT_EQ(GetGpuCardIndex(), 2);
  SetGpuEnvironment(0);
  EXPECT_EQ(GetGpuEnvironmentValue(), "0");
  EXPECT_EQ(IsGpuRequested(), 0);
  EXPECT_EQ(GetGpuCardIndex(), 2);  // always from the start-up text
  SetGpuEnvironment(1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "3");
  EXPECT_EQ(GetGpuCardIndex(), 2);
}

TEST_F(GpuEnvironment, ComputeGpuAtStartUpSetsTheEnvironment) {
  StartWith(nullptr, 1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(Environment(), std::optional<std::string>("1"));
  EXPECT_EQ(IsGpuRequested(), 1);
}

TEST_F(GpuEnvironment, ComputeGpuKeepsARequestedCard) {
  StartWith("2", 1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "2");
  EXPECT_EQ(GetGpuCardIndex(), 1);
}

TEST_F(GpuEnvironment, ComputeGpuReplacesZero) {
  StartWith("0", 1);
  EXPECT_EQ(GetGpuEnvironmentValue(), "1");
  EXPECT_EQ(Environment(), std::optional<std::string>("1"));
  EXPECT_EQ(GetGpuCardIndex(), 0);
}

TEST_F(GpuEnvironment, TextThatIsNoNumberCountsAsOff) {
  StartWith("abc", 0);
  EXPECT_EQ(IsGpuRequested(), 0);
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

TEST_F(GpuEnvironment, WithoutInitTheEnvironmentIsReadAtFirstUse) {
  setenv("KOR_GPU", "4", 1);
  EXPECT_EQ(IsGpuRequested(), 1);
  EXPECT_EQ(GetGpuCardIndex(), 3);
}

}  // namespace
