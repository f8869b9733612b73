// The run settings a document gets at start-up: the card choice of the
// command line against KOR_GPU, the environment, formats and melodies.

#include "solver/app/run_settings_startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/services/solver_services.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

constexpr const char* kVariables[] = {"KOR_GPU",         "KOR_GPU_MIN_NODES", "KOR_EPS_FAST",
                                      "KOR_EPS_THREADS", "KOR_EPS_SMALL",     "KOR_AUTO_DN",
                                      "KOR_FORCE_BORDER"};

class RunSettingsStartUp : public ::testing::Test {
 protected:
  // SetUp and TearDown both call Clean, so a test neither sees nor leaves behind environment
  // variables or process defaults.
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const char* name : kVariables) unsetenv(name);
    ResetServicesForTest();
  }
  // Each call parses args afresh and reads the environment and process defaults as they stand
  // then, so calls on either side of a setenv or Set call give different settings.
  static kor::core::RunSettings Of(std::vector<std::string> args) {
    return RunSettingsAtStartUp(ParseCommandLine(args));
  }
};

TEST_F(RunSettingsStartUp, KorGpuWinsOverTheSwitch) {
  EXPECT_EQ(Of({"/GPU:0"}).gpu.requestedCard, 0);
  EXPECT_EQ(Of({"a.tpl"}).gpu.requestedCard, std::nullopt);
  // With InitGpuEnvironment given "2", the card is 1 whether or not /GPU: appears, and /cpu still
  // sets cpuSwitch.
  InitGpuEnvironment("2", 0);
  EXPECT_EQ(Of({"/GPU:0"}).gpu.requestedCard, 1);
  EXPECT_EQ(Of({"a.tpl"}).gpu.requestedCard, 1);
  const kor::core::RunSettings cpu = Of({"/cpu"});
  EXPECT_TRUE(cpu.gpu.cpuSwitch);
  // Given "0" instead, the switch is in force again: /GPU:3 gives card 3.
  InitGpuEnvironment("0", 0);
  EXPECT_EQ(Of({"/GPU:3"}).gpu.requestedCard, 3);
}

TEST_F(RunSettingsStartUp, MinimumNodesFromTheEnvironment) {
  EXPECT_EQ(Of({}).gpu.minNodes, std::nullopt);  // the mode's threshold holds
  setenv("KOR_GPU_MIN_NODES", "123", 1);
  EXPECT_EQ(Of({}).gpu.minNodes, 123);
}

TEST_F(RunSettingsStartUp, EngineSwitchesFromTheEnvironment) {
  // Unset, the defaults are fast on, threads 0, small threshold 1000.0, and the two flags off.
  const kor::core::RunSettings unset = Of({});
  EXPECT_TRUE(unset.epsFill.fast);
  EXPECT_EQ(unset.epsFill.threads, 0);
  EXPECT_EQ(unset.epsFill.smallThreshold, 1000.0);
  EXPECT_FALSE(unset.autoPatternExport);
  EXPECT_FALSE(unset.forceBorder);

  setenv("KOR_EPS_FAST", "0", 1);
  setenv("KOR_EPS_THREADS", "3", 1);
  setenv("KOR_EPS_SMALL", "250.5", 1);
  setenv("KOR_AUTO_DN", "1", 1);
  setenv("KOR_FORCE_BORDER", "1", 1);
  // The command line names no engine switch, so every changed value here comes from the
  // environment.
  const kor::core::RunSettings set = Of({"/Ar", "a.tpl"});
  EXPECT_FALSE(set.epsFill.fast);
  EXPECT_EQ(set.epsFill.threads, 3);
  EXPECT_EQ(set.epsFill.smallThreshold, 250.5);
  EXPECT_TRUE(set.autoPatternExport);
  EXPECT_TRUE(set.forceBorder);
}

TEST_F(RunSettingsStartUp, BatchFlagsFormatsAndMelodiesAreCopied) {
  SetFormatnT("%5d");
  SetFormatdOutField("%12.5e");
  SetStepMelodyInterval(250);
  // "/D" with "-time" turns on all four flags; no time format was set, so it keeps "%15.7g".
  const kor::core::RunSettings s = Of({"/D", "-time", "a.tpl"});
  EXPECT_TRUE(s.autoRun && s.closeAlways && s.viewerSync && s.timeReport);
  EXPECT_EQ(s.signalFormats.stepNumber, "%5d");
  EXPECT_EQ(s.signalFormats.time, "%15.7g");
  EXPECT_EQ(s.fieldFormat, "%12.5e");
  ASSERT_EQ(s.stepMelody.size(), static_cast<size_t>(kMelodyLength));
  // An interval of 250 shows up negated as the first of kMelodyLength entries.
  EXPECT_EQ(s.stepMelody[0], -250);
  EXPECT_EQ(s.finalMelody, GetMelodyRecord(1));

  // Later changes of the process defaults do not reach settings already made.
  SetFormatnT("%7d");
  EXPECT_EQ(s.signalFormats.stepNumber, "%5d");
}

}  // namespace
