// The command line parsed once: batch, time and card switches, and the task
// file as the first argument that is no switch.

#include "solver/app/command_line.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

using namespace kor::app;

namespace {

struct BatchCase {
  std::vector<std::string> args;
  bool autoRun, closeAlways, viewerSync, timeReport;
  const char* taskFile;
};

TEST(CommandLineTest, BatchAndTimeSwitchTable) {
  const BatchCase cases[] = {
      {{}, 0, 0, 0, 0, ""},
      {{"a.tpl"}, 0, 0, 0, 0, "a.tpl"},
      {{"/ar"}, 1, 0, 0, 0, ""},
      {{"-AR"}, 1, 0, 0, 0, ""},
      {{"\\Ar"}, 1, 0, 0, 0, ""},
      {{"/Arb"}, 1, 1, 0, 0, ""},
      {{"\\ARB"}, 1, 1, 0, 0, ""},
      {{"-d"}, 1, 1, 1, 0, ""},
      {{"/D", "a.tpl"}, 1, 1, 1, 0, "a.tpl"},
      {{"/Arx"}, 0, 0, 0, 0, "/Arx"},
      {{"x/Ar"}, 0, 0, 0, 0, "x/Ar"},
      // The shell removes quotes; an argument that still holds them was
      // quoted inside quotes and is no switch.
      {{"\"/Ar\""}, 0, 0, 0, 0, "\"/Ar\""},
      // One argument holding a blank is not exactly the switch.
      {{"/Ar x"}, 0, 0, 0, 0, "/Ar x"},
      {{"/d.tpl"}, 0, 0, 0, 0, "/d.tpl"},
      {{"/home/user/a.tpl", "/Ar"}, 1, 0, 0, 0, "/home/user/a.tpl"},
      {{"/", "-", "\\"}, 0, 0, 0, 0, "/"},
      {{"-time"}, 0, 0, 0, 1, ""},
      {{"/TIME"}, 0, 0, 0, 1, ""},
      {{"\\Time"}, 0, 0, 0, 0, "\\Time"},  // no backslash for the time report
      {{"-Timex"}, 0, 0, 0, 0, "-Timex"},
      {{"a.tpl", "/Arb", "-time", "b.tpl"}, 1, 1, 0, 1, "a.tpl"},
      {{"/GPU:2", "/cpu", "b.tpl"}, 0, 0, 0, 0, "b.tpl"},
      {{"\\GPU", "b.tpl"}, 0, 0, 0, 0, "\\GPU"},
  };
  for (const BatchCase& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.autoRun, c.autoRun) << what;
    EXPECT_EQ(line.closeAlways, c.closeAlways) << what;
    EXPECT_EQ(line.viewerSync, c.viewerSync) << what;
    EXPECT_EQ(line.timeReport, c.timeReport) << what;
    EXPECT_EQ(line.taskFile, c.taskFile) << what;
  }
}

TEST(CommandLineTest, CardSwitchTable) {
  struct {
    const char* arg;
    bool cpu;
    std::optional<int> card;
  } cases[] = {
      {"/GPU:1", false, 1},
      {"-GPU=2", false, 2},
      {"/gpu", false, 0},
      {"/GPU:", false, 0},  // no number: card 0
      {"/GPU:x", false, 0},
      {"/GPU:99999999999", false, INT_MAX},
      {"-cpu", true, std::nullopt},
      {"/Cpu", true, std::nullopt},
      {"/GPUx", false, std::nullopt},
      {"/GPUS", false, std::nullopt},
      {"/CPU:1", false, std::nullopt},
      {"-CPUX", false, std::nullopt},
      {"\\GPU", false, std::nullopt},
      {"x/GPU", false, std::nullopt},
      {"GPU", false, std::nullopt},
      {"/GPU 1", false, std::nullopt},
      {"\"/GPU\"", false, std::nullopt},
      {"/usr/GPU", false, std::nullopt},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(std::vector<std::string>{"a.tpl", c.arg});
    EXPECT_EQ(line.cpuSwitch, c.cpu) << c.arg;
    EXPECT_EQ(line.gpuCard, c.card) << c.arg;
    EXPECT_EQ(line.HasCardSwitch(), c.cpu || c.card.has_value()) << c.arg;
    EXPECT_EQ(line.taskFile, "a.tpl") << c.arg;
  }
}

// The window toolkit's options are taken out wherever they stand, before
// the switches and the file are read, and kept for the toolkit in the form
// it reads them.
TEST(CommandLineTest, ToolkitOptionsAreTakenOutWhereverTheyStand) {
  struct Case {
    std::vector<std::string> args;
    bool autoRun;
    const char* taskFile;
    std::vector<std::string> toolkit;
  };
  const Case cases[] = {
      {{"-display", ":5", "/Ar", "a.tpl"}, 1, "a.tpl", {"-display", ":5"}},
      {{"/Ar", "-display", ":5", "a.tpl"}, 1, "a.tpl", {"-display", ":5"}},
      {{"/Ar", "a.tpl", "--display", ":5"}, 1, "a.tpl", {"-display", ":5"}},
      {{"--display=:5", "/Arb", "a.tpl"}, 1, "a.tpl", {"-display", ":5"}},
      {{"-platform", "xcb", "a.tpl", "-display=:1.0"},
       0,
       "a.tpl",
       {"-platform", "xcb", "-display", ":1.0"}},
      {{"--platform=offscreen", "-Ar", "b.tpl"}, 1, "b.tpl", {"-platform", "offscreen"}},
      // A value is the option's own, also one that looks like a switch.
      {{"-title", "/Ar", "a.tpl"}, 0, "a.tpl", {"-title", "/Ar"}},
      {{"-style=fusion", "-reverse", "/D", "a.tpl"}, 1, "a.tpl", {"-style=fusion", "-reverse"}},
      // A value missing at the end is no file.
      {{"/Ar", "-display"}, 1, "", {"-display"}},
      // Words that only look like options are the task file.
      {{"/Ar", "-displays", "a.tpl"}, 1, "-displays", {}},
      {{"/Ar", "---display=:1"}, 1, "---display=:1", {}},
      {{"/Ar", "-reverse=a.tpl"}, 1, "-reverse=a.tpl", {}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.autoRun, c.autoRun) << what;
    EXPECT_EQ(line.taskFile, c.taskFile) << what;
    EXPECT_EQ(line.toolkitArguments, c.toolkit) << what;
  }
}

// "--" ends the switches and the toolkit's options: every argument after
// it is a file, also one that reads as a switch or an option.
TEST(CommandLineTest, DoubleDashEndsTheSwitches) {
  struct Case {
    std::vector<std::string> args;
    bool autoRun, timeReport;
    const char* taskFile;
    std::vector<std::string> toolkit;
  };
  const Case cases[] = {
      {{"--", "task.tpl"}, 0, 0, "task.tpl", {}},
      {{"/Ar", "--", "-t.tpl"}, 1, 0, "-t.tpl", {}},
      {{"-Ar", "--", "/t.tpl"}, 1, 0, "/t.tpl", {}},
      {{"/Ar", "/Time", "--", "-Time"}, 1, 1, "-Time", {}},
      {{"--", "/Ar", "a.tpl"}, 0, 0, "/Ar", {}},
      {{"/Ar", "--", "-display"}, 1, 0, "-display", {}},
      {{"/Ar", "--", "--display=:1"}, 1, 0, "--display=:1", {}},
      {{"-display", ":5", "/Ar", "--", "-display", ":6"}, 1, 0, "-display", {"-display", ":5"}},
      {{"/Ar", "--", "--"}, 1, 0, "--", {}},
      {{"/Ar", "--"}, 1, 0, "", {}},
      // The first file stays the task.
      {{"a.tpl", "--", "-b.tpl"}, 0, 0, "a.tpl", {}},
      // An option's value is its own, "--" too.
      {{"-title", "--", "/Ar", "a.tpl"}, 1, 0, "a.tpl", {"-title", "--"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    const std::string what = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.autoRun, c.autoRun) << what;
    EXPECT_EQ(line.timeReport, c.timeReport) << what;
    EXPECT_EQ(line.taskFile, c.taskFile) << what;
    EXPECT_EQ(line.toolkitArguments, c.toolkit) << what;
  }
}

TEST(CommandLineTest, FirstGpuSwitchGivesTheCard) {
  EXPECT_EQ(ParseCommandLine(std::vector<std::string>{"/GPUS", "/GPU:2", "/GPU:3"}).gpuCard, 2);
}

TEST(CommandLineTest, ProgramPathIsKeptApartFromTheArguments) {
  const char* argv[] = {"/usr/bin/kor_vxx", "a.tpl", "-GPU:2"};
  const CommandLine line = ParseCommandLine(3, argv);
  EXPECT_EQ(line.programPath, "/usr/bin/kor_vxx");
  EXPECT_EQ(line.taskFile, "a.tpl");
  EXPECT_EQ(line.gpuCard, 2);
  EXPECT_EQ(ParseCommandLine(0, argv).programPath, "");
}

}  // namespace
