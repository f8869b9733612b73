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

class RunSettingsStartUp : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    unsetenv("KOR_GPU");
    unsetenv("KOR_GPU_MIN_NODES");
    ResetServicesForTest();
  }
  static kor::core::RunSettings Of(std::vector<std::string> args) {
    return RunSettingsAtStartUp(ParseCommandLine(args));
  }
};

TEST_F(RunSettingsStartUp, KorGpuWinsOverTheSwitch) {
  EXPECT_EQ(Of({"/GPU:0"}).gpu.requestedCard, 0);
  EXPECT_EQ(Of({"a.tpl"}).gpu.requestedCard, std::nullopt);
  setenv("KOR_GPU", "2", 1);
  ResetServicesForTest();
  EXPECT_EQ(Of({"/GPU:0"}).gpu.requestedCard, 1);
  EXPECT_EQ(Of({"a.tpl"}).gpu.requestedCard, 1);
  const kor::core::RunSettings cpu = Of({"/cpu"});
  EXPECT_TRUE(cpu.gpu.cpuSwitch);
  setenv("KOR_GPU", "0", 1);
  ResetServicesForTest();
  EXPECT_EQ(Of({"/GPU:3"}).gpu.requestedCard, 3);
}

TEST_F(RunSettingsStartUp, MinimumNodesFromTheEnvironment) {
  EXPECT_EQ(Of({}).gpu.minNodes, std::nullopt);  // the mode's threshold holds
  setenv("KOR_GPU_MIN_NODES", "123", 1);
  EXPECT_EQ(Of({}).gpu.minNodes, 123);
}

TEST_F(RunSettingsStartUp, BatchFlagsFormatsAndMelodiesAreCopied) {
  SetFormatnT("%5d");
  SetFormatdOutField("%12.5e");
  SetStepMelodyInterval(250);
  const kor::core::RunSettings s = Of({"/D", "-time", "a.tpl"});
  EXPECT_TRUE(s.autoRun && s.closeAlways && s.viewerSync && s.timeReport);
  EXPECT_EQ(s.signalFormats.stepNumber, "%5d");
  EXPECT_EQ(s.signalFormats.time, "%15.7g");
  EXPECT_EQ(s.fieldFormat, "%12.5e");
  ASSERT_EQ(s.stepMelody.size(), static_cast<size_t>(kMelodyLength));
  EXPECT_EQ(s.stepMelody[0], -250);
  EXPECT_EQ(s.finalMelody, GetMelodyRecord(1));

  // Later changes of the process defaults do not reach settings already made.
  SetFormatnT("%7d");
  EXPECT_EQ(s.signalFormats.stepNumber, "%5d");
}

}  // namespace
