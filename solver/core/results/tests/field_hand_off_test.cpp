#include "solver/core/results/field_hand_off.h"

#include <gtest/gtest.h>

#include "solver/core/host/tests/recording_host.h"

using kor::core::testing::RecordingHost;

namespace {

// A frame that waits for the viewer says so in pane 1 at every wait step,
// and the run's own answer still decides whether the wait goes on.
TEST(FieldHandOff, AWaitForTheViewerIsShownInPaneOne) {
  for (bool goOn : {true, false}) {
    RecordingHost host;
    RunSettings settings;
    FieldHandOff handOff = MakeFieldHandOff(settings, host, true, [goOn] { return goOn; });
    EXPECT_TRUE(handOff.waitForViewer);
    EXPECT_TRUE(host.pane1.empty());
    EXPECT_EQ(handOff.keepWaiting(), goOn);
    EXPECT_EQ(handOff.keepWaiting(), goOn);
    EXPECT_EQ(host.pane1, std::vector<std::string>(2, kWaitingForFieldViewer));
  }
}

TEST(FieldHandOff, BatchRunsAndRunsWithoutSynchronisationNeverWait) {
  RecordingHost host;
  RunSettings batch;
  batch.autoRun = true;
  EXPECT_FALSE(MakeFieldHandOff(batch, host, true, nullptr).waitForViewer);
  EXPECT_FALSE(MakeFieldHandOff(RunSettings{}, host, false, nullptr).waitForViewer);
  EXPECT_TRUE(host.pane1.empty());
}

}  // namespace
