// The loop of a step on the card or the processor, around the card
// decision: what pane 0 shows, a grid that is not ready, and an exception
// thrown inside the loop. Runs on the fake entry points of fake_opencl.h.

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/tests/fake_opencl.h"
#include "solver/core/card/gpu_time_step.h"
#include "solver/core/loop/tests/test_support.h"

using namespace kor;

namespace {

using namespace kor::core;
using kor::core::testing::TestGrid;

// Each test starts from a reset fake, so counters such as contextsCreated and buffersLive count
// only that test's calls. There is one platform with the single card "Card A", card 0 is asked
// for, and minNodes 0 puts even a 20 x 20 grid above the threshold.
class GpuLoopStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_opencl::Reset();
    fake_opencl::Fake().platforms = {{"P", {fake_opencl::Device{"Card A"}}}};
    settings_.requestedCard = 0;
    settings_.minNodes = 0;
  }
  // FillApi is the loader, so the context runs on the fake entry points with no OpenCL library.
  GpuContext context_{fake_opencl::FillApi};
  GpuSettings settings_;
};

// A 20 x 20 grid whose medium sums (1.5) are already converted. Both panes are cleared afterwards,
// so a test sees only the messages of its own run.
struct ConvertedGrid : TestGrid<XModeTraits> {
  ConvertedGrid() : TestGrid<XModeTraits>(20, 20) {
    FillSum(0, 1.5);
    EXPECT_TRUE(Convert()) << error.GetText();
    messages.pane0.clear();
    messages.pane1.clear();
  }
  LoopEnd Run(GpuContext& context, const GpuSettings& settings, const std::vector<XHook*>& hooks,
              std::string& status) {
    // The loop shares the grid's state, medium and messages. RunTimeLoopOnCardOrProcessor then
    // takes the card or the processor and leaves its decision text in status.
    TimeLoop<XModeTraits> loop(state, medium, params, running, error, messages);
    return RunTimeLoopOnCardOrProcessor(loop, state, medium, params, hooks, context, settings,
                                        messages, error, status);
  }
};

TEST_F(GpuLoopStartTest, DecisionTextFollowsTheRunStepText) {
  struct Case {
    bool cpuSwitch;
    const char* statusStart;
  } cases[] = {{true, "CPU (key /CPU)"}, {false, "GPU 0: Card A"}};
  for (const Case& c : cases) {
    ConvertedGrid grid;
    GpuSettings settings = settings_;
    settings.cpuSwitch = c.cpuSwitch;
    std::string status;
    EXPECT_EQ(grid.Run(context_, settings, {}, status), LoopEnd::kCompleted)
        << grid.error.GetText();
    // rfind with position 0 returns 0 only when status begins with the expected text.
    EXPECT_EQ(status.rfind(c.statusStart, 0), 0u) << status;
    // Pane 0 shows the run-step text first and the decision text right after it, in both the CPU
    // and the GPU case.
    ASSERT_EQ(grid.messages.pane0.size(), 2u) << c.statusStart;
    EXPECT_EQ(grid.messages.pane0[0], "Run Step 1");
    EXPECT_EQ(grid.messages.pane0[1], status);
  }
}

TEST_F(GpuLoopStartTest, PlainProcessorRunShowsNoDecisionText) {
  ConvertedGrid grid;
  std::string status;
  // Default settings ask for no card, so status is the bare "CPU" and pane 0 gets no decision
  // line.
  EXPECT_EQ(grid.Run(context_, GpuSettings{}, {}, status), LoopEnd::kCompleted);
  EXPECT_EQ(status, "CPU");
  EXPECT_EQ(grid.messages.pane0, std::vector<std::string>{"Run Step 1"});
}

TEST_F(GpuLoopStartTest, GridWithoutAdmittancesIsNotSentToTheCard) {
  // The medium sums were never converted (a stop during the set-up).
  TestGrid<XModeTraits> grid(20, 20);
  grid.FillSum(0, 1.5);
  TimeLoop<XModeTraits> loop(grid.state, grid.medium, grid.params, grid.running, grid.error,
                             grid.messages);
  std::string status;
  // The run fails before a context is made, so no context or buffer is ever created on the fake.
  EXPECT_EQ(RunTimeLoopOnCardOrProcessor(loop, grid.state, grid.medium, grid.params, {}, context_,
                                         settings_, grid.messages, grid.error, status),
            LoopEnd::kFailed);
  EXPECT_EQ(grid.error.GetText(), "InitDielArray isn't initial");
  EXPECT_EQ(fake_opencl::Fake().contextsCreated, 0);
  EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
}

TEST_F(GpuLoopStartTest, ExceptionInTheLoopFreesTheCard) {
  // This hook takes part only in the output step and throws there. The test checks that the
  // exception leaving the loop frees every card buffer, and that the same context starts the card
  // again for the next grid.
  class ThrowingOutput : public XHook {
   public:
    unsigned Methods() const override { return kHookWriteOutput; }
    void WriteOutput(const XPhaseContext&) override { throw std::runtime_error("disk full"); }
  } throwing;
  {
    ConvertedGrid grid;
    std::string status;
    EXPECT_THROW(grid.Run(context_, settings_, {&throwing}, status), std::runtime_error);
    EXPECT_EQ(status.rfind("GPU 0:", 0), 0u) << status;
  }
  EXPECT_EQ(fake_opencl::Fake().buffersLive, 0);
  ConvertedGrid next;
  std::string status;
  EXPECT_EQ(next.Run(context_, settings_, {}, status), LoopEnd::kCompleted);
  EXPECT_EQ(status.rfind("GPU 0:", 0), 0u) << status;
}

}  // namespace
