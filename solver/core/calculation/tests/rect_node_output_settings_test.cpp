// The calculation object keeps a copy of its settings; the output formats
// and melodies taken between runs are those of the next run.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/c_locale.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/calculation/tests/calculation_test_support.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace {

namespace fs = std::filesystem;
using kor::core::testing::ReadAll;

class RectNodeOutputSettings : public kor::core::testing::CalculationFolderTest {};

// The incident value of port block 1 in the last time-step line (nT with
// %9d, t and the block number with %4d before it).
std::string LastIncidentText(const fs::path& signalFile, size_t timeWidth) {
  const std::string text = ReadAll(signalFile);
  const std::string last = text.substr(text.rfind('\n') + 1);
  return last.size() < 9 + timeWidth + 4 + 15 ? last : last.substr(9 + timeWidth + 4, 15);
}

TEST_F(RectNodeOutputSettings, FormatsAndMelodiesTakenBetweenRunsAreThoseOfTheNextRun) {
  fs::create_directories(root_);
  const fs::path task = root_ / "matched_line.tpl";
  fs::copy_file(fs::path(KOR_SOLVER_TASKS_DIR) / "matched_line.tpl", task);
  kor::core::testing::RecordingHost host;
  RunSettings settings;
  settings.stepMelody = {-10, 440, 0};
  settings.finalMelody = {-20, 880, 0};
  CKorVXHRectNode calc(host, settings);

  auto run = [&] {
    calc.LoadStep(task.string(), 1);
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
    calc.GetOutput()->SetSound(1);
    calc.Run();
    ASSERT_FALSE(calc.HasError()) << calc.GetErrorText();
  };
  run();
  const std::string before = LastIncidentText(root_ / "matched_line.t", 15);
  EXPECT_EQ(before, platform::FormatC("%15.7g", std::strtod(before.c_str(), nullptr)));
  ASSERT_FALSE(host.melodies.empty());
  EXPECT_EQ(host.melodies.back(), settings.finalMelody);

  RunSettings changed = settings;
  changed.signalFormats.time = "%12.4e";
  changed.signalFormats.incident = "%15.3e";
  changed.finalMelody = {-30, 220, 0};
  changed.loopThreads = 3;  // not an output setting: not taken
  calc.TakeOutputSettings(changed);
  run();
  const std::string after = LastIncidentText(root_ / "matched_line.t", 12);
  EXPECT_EQ(after, platform::FormatC("%15.3e", std::strtod(after.c_str(), nullptr)));
  EXPECT_EQ(host.melodies.back(), changed.finalMelody);
}

}  // namespace
