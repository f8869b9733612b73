// Whole tasks with several node passes per block on several threads give
// the files of one pass at a time on one thread, byte for byte: ports along
// the sides, walls, absorbers, dielectric blocks, field frames and the
// S-matrix, in both modes.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "foundation/services/solver_services.h"
#include "solver/app/console_host.h"
#include "solver/app/solvix_doc.h"
#include "solver/app/tests/calculation_test_support.h"
#include "solver/core/calculation/rect_node.h"

using namespace kor;
using namespace kor::core;
using namespace kor::app;

namespace {

namespace fs = std::filesystem;
using kor::app::testing::ReadAll;

struct LoopChoice {
  int threads;
  int depth;
};

struct TaskCase {
  const char* folder;  // below the source tree
  const char* name;
  bool hMode;
};

class BlockedLoopEndToEnd : public ::testing::TestWithParam<TaskCase> {
 protected:
  void SetUp() override {
    ResetServicesForTest();
    SetConsoleOutputForTest(&console_);
    SetAutoRun();
    dir_ = fs::path(KOR_TEST_TMP_DIR) / "blocked_loop" / GetParam().name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetConsoleOutputForTest(nullptr);
    ResetServicesForTest();
  }

  // Runs the task in a fresh copy of its folder (the files name their own
  // path) and returns every file the run wrote, by name.
  std::map<std::string, std::string> Run(LoopChoice choice, int& passesPerBlock) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path source =
        (fs::path(KOR_TEST_DATA_DIR) / "../../../.." / GetParam().folder).lexically_normal();
    for (const auto& entry : fs::directory_iterator(source))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), dir_ / entry.path().filename());
    std::map<std::string, std::string> before;
    for (const auto& entry : fs::directory_iterator(dir_))
      before[entry.path().filename().string()] = ReadAll(entry.path());

    RunSettings settings;
    settings.autoRun = true;
    settings.loopThreads = choice.threads;
    settings.loopBlockDepth = choice.depth;
    CSolvix_HDoc doc(GetParam().hMode ? MakeHModeCalculation(host_, settings)
                                      : MakeXModeCalculation(host_, settings));
    doc.SetPathName((dir_ / GetParam().name).string());
    doc.RunAll();
    EXPECT_EQ(doc.GetSolverMessage(), "Error:no") << console_;
    passesPerBlock = doc.GetSolver().TimeLog().current.passesPerBlock;

    std::map<std::string, std::string> written;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().filename().string();
      const std::string bytes = ReadAll(entry.path());
      const auto old = before.find(name);
      if (old == before.end() || old->second != bytes) written[name] = bytes;
    }
    return written;
  }

  ConsoleHost host_;
  std::string console_;
  fs::path dir_;
};

TEST_P(BlockedLoopEndToEnd, FilesOfOnePassAtATimeOnOneThread) {
  int passes = 0;
  const std::map<std::string, std::string> plain = Run({1, 1}, passes);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(passes, 1);
  for (const LoopChoice choice : {LoopChoice{1, 4}, LoopChoice{3, 4}, LoopChoice{2, 2}}) {
    SCOPED_TRACE(::testing::Message() << choice.threads << " threads, depth " << choice.depth);
    const std::map<std::string, std::string> blocked = Run(choice, passes);
    EXPECT_GE(passes, 2) << "the last step ran one pass at a time";
    ASSERT_EQ(blocked.size(), plain.size());
    for (const auto& [name, bytes] : plain) {
      const auto other = blocked.find(name);
      ASSERT_NE(other, blocked.end()) << name;
      EXPECT_TRUE(other->second == bytes) << name << " differs";
    }
  }
}

// Ports along the sides, a dielectric insert, a METAL post and an
// ABSORBER strip or end; field frames, the S-matrix and (H) the field
// distribution. (The shipped examples' absorbers and walls cover too much
// of their small grids for blocks.)
INSTANTIATE_TEST_SUITE_P(
    Tasks, BlockedLoopEndToEnd,
    ::testing::Values(TaskCase{"solver/app/tests/data/blocked", "blocked_x.tpl", false},
                      TaskCase{"solver/app/tests/data/blocked", "blocked_h.tpl", true},
                      TaskCase{"examples", "shorted_stub.tpl", false},
                      TaskCase{"examples", "waveguide_two_ports.tpl", false}),
    [](const ::testing::TestParamInfo<TaskCase>& info) {
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

}  // namespace
