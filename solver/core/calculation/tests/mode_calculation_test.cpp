// The calculation object takes its names from its mode's identity.
#include <gtest/gtest.h>

#include <string>

#include "solver/core/calculation/rect_node.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor::core;

namespace {

TEST(RectNodeCalculation, TakesItsKernelNameFromTheModeIdentity) {
  kor::core::testing::RecordingHost host;
  const RunSettings settings;
  CKorVXHRectNode calculation(host, settings);
  EXPECT_EQ(calculation.TimeLog().kernelName, "Solvixar_X (kor_vxx)");
}

}  // namespace
