/*
 * Checks the command-line switch parsing of the services layer, whose flags live in shared state
 * and are cleared with ResetServicesForTest before each table case. ParseBatchSwitches reads batch
 * switches from an argument list. Switches match case-insensitively and only as whole arguments
 * after a leading /, - or backslash. Auto-run also sets the run result to 3. HasGpuCpuSwitch and
 * HasTimeSwitch inspect arguments that are either passed in or stored earlier by
 * SetProcessArguments.
 */
#include <string>
#include <vector>

#include "foundation/tests/services_test_fixture.h"

namespace {

class Switches : public ServicesTest {};

struct BatchCase {
  std::vector<std::string> args;
  int autoRun, closeAlways, viewerSync, timeReport;
};

// Longer switches imply shorter ones: /Arb adds close-always to auto-run, and -d adds viewer sync
// to both.
TEST_F(Switches, BatchSwitchTable) {
  const BatchCase cases[] = {
      {{}, 0, 0, 0, 0},
      {{"a.tpl"}, 0, 0, 0, 0},
      {{"/ar"}, 1, 0, 0, 0},
      {{"-AR"}, 1, 0, 0, 0},
      {{"\\Ar"}, 1, 0, 0, 0},
      {{"/Arb"}, 1, 1, 0, 0},
      {{"\\ARB"}, 1, 1, 0, 0},
      {{"-d"}, 1, 1, 1, 0},
      {{"/D", "a.tpl"}, 1, 1, 1, 0},
      {{"/Arx"}, 0, 0, 0, 0},
      {{"x/Ar"}, 0, 0, 0, 0},
      // The shell removes quotes; an argument that still holds them was
      // quoted inside quotes and is no switch.
      {{"\"/Ar\""}, 0, 0, 0, 0},
      // One argument holding a blank is not exactly the switch.
      {{"/Ar x"}, 0, 0, 0, 0},
      {{"/d.tpl"}, 0, 0, 0, 0},
      {{"/home/user/a.tpl"}, 0, 0, 0, 0},
      {{"/", "-", "\\"}, 0, 0, 0, 0},
      {{"-time"}, 0, 0, 0, 1},
      {{"/TIME"}, 0, 0, 0, 1},
      {{"\\Time"}, 0, 0, 0, 0},  // no backslash for the time report
      {{"-Timex"}, 0, 0, 0, 0},
      {{"a.tpl", "/Arb", "-time"}, 1, 1, 0, 1},
  };
  for (const BatchCase& c : cases) {
    // The flags are shared state, so each case starts from a cleared state rather than from the
    // previous case's result.
    ResetServicesForTest();
    ParseBatchSwitches(c.args);
    std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(IsAutoRun(), c.autoRun) << what;
    EXPECT_EQ(IsBatchCloseAlways(), c.closeAlways) << what;
    EXPECT_EQ(IsViewerSyncMode(), c.viewerSync) << what;
    EXPECT_EQ(IsTimeReportOn(), c.timeReport) << what;
    EXPECT_EQ(GetRunResult(), c.autoRun ? 3 : 0) << what;
    EXPECT_EQ(HasTimeSwitch(c.args), c.timeReport) << what;
  }
}

// The run result returns to 0 along with the other flags, since a.tpl carries no switch.
TEST_F(Switches, ParsingClearsEarlierFlagsButNotCloseAlways) {
  SetAutoRun();
  SetViewerSyncMode();
  SetTimeReport();
  SetBatchCloseAlways();
  SetRunResult(2);
  ParseBatchSwitches({"a.tpl"});
  EXPECT_EQ(IsAutoRun(), 0);
  EXPECT_EQ(IsViewerSyncMode(), 0);
  EXPECT_EQ(IsTimeReportOn(), 0);
  EXPECT_EQ(IsBatchCloseAlways(), 1);
  EXPECT_EQ(GetRunResult(), 0);
}

// GPU may carry any suffix after ':' or '=', even an empty one, while CPU must stand alone; a
// backslash prefix is not accepted for either.
TEST_F(Switches, GpuCpuSwitchTable) {
  struct {
    const char* arg;
    int found;
  } cases[] = {
      {"/GPU:1", 1}, {"-GPU=2", 1}, {"/gpu", 1},   {"-cpu", 1},     {"/Cpu", 1},
      {"/GPU:", 1},  {"/GPUx", 0},  {"/CPU:1", 0}, {"\\GPU", 0},    {"x/GPU", 0},
      {"GPU", 0},    {"/GPU 1", 0}, {"-CPUX", 0},  {"\"/GPU\"", 0}, {"/usr/GPU", 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(HasGpuCpuSwitch(std::vector<std::string>{"a.tpl", c.arg}), c.found) << c.arg;
}

TEST_F(Switches, ProcessArgumentsAreKeptWithoutTheProgramName) {
  const char* argv[] = {"/usr/bin/kor_vxx", "a.tpl", "-GPU:2"};
  // argv[0] is dropped, and the call to HasGpuCpuSwitch without arguments then checks the stored
  // list.
  SetProcessArguments(3, argv);
  EXPECT_EQ(GetProcessArguments(), (std::vector<std::string>{"a.tpl", "-GPU:2"}));
  EXPECT_EQ(HasGpuCpuSwitch(), 1);
  const char* plain[] = {"/usr/bin/kor_vxx", "/home/GPU"};
  SetProcessArguments(2, plain);
  // A path that merely contains GPU is not a switch.
  EXPECT_EQ(HasGpuCpuSwitch(), 0);
}

TEST_F(Switches, AutoRunCommandToggles) {
  ToggleAutoRun();
  EXPECT_EQ(IsAutoRun(), 1);
  ToggleAutoRun();
  EXPECT_EQ(IsAutoRun(), 0);
}

}  // namespace
