// The X-mode's hook list and identity, and the calculation object that
// follows them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "solver/core/calculation/mode_hooks.h"
#include "solver/core/calculation/rect_node.h"
#include "solver/core/grid/mode_identity.h"
#include "solver/core/host/tests/recording_host.h"

using namespace kor::core;

namespace {

TEST(ModeHooks, XModeStepCallsSignalLineBlocksFramesIntegrationInThisOrder) {
  const std::array expected{StepHookKind::kSignalLine, StepHookKind::kBlocks,
                            StepHookKind::kFieldFrames, StepHookKind::kFieldIntegration};
  EXPECT_EQ(ModeHooks<XModeTraits>::kStepHooks, expected);
  EXPECT_TRUE(ModeHooks<XModeTraits>::kCardPath);
  EXPECT_EQ(ModeHooks<XModeTraits>::kTopologyMapCount, 4);
}

TEST(ModeIdentity, XModeNamesItsProgramSettingsAndManual) {
  const ModeIdentity& x = ModeIdentityOf<XModeTraits>::kIdentity;
  EXPECT_STREQ(x.programName, "kor_vxx");
  EXPECT_STREQ(x.profileKey, "Solvixar_X");
  EXPECT_STREQ(x.manualPath, "kernels/solvix_ar_x.html");
  EXPECT_STREQ(x.windowTitle, "Solvix X analyzer");
  EXPECT_STREQ(x.versionLine, "Solvix X analyzer Version 1.0");
  // The timing report's file name takes "X_" from a kernel name holding "_X".
  EXPECT_NE(std::strstr(x.kernelName, "_X"), nullptr);
}

TEST(ModeHooks, HModeHasTheCardPathOneTopologyMapAndThePatternExport) {
  EXPECT_EQ(ModeHooks<HModeTraits>::kStepHooks, ModeHooks<XModeTraits>::kStepHooks);
  EXPECT_TRUE(ModeHooks<HModeTraits>::kCardPath);
  EXPECT_EQ(ModeHooks<HModeTraits>::kTopologyMapCount, 1);
  EXPECT_TRUE(ModeHooks<HModeTraits>::kAutoPatternExport);
  EXPECT_FALSE(ModeHooks<XModeTraits>::kAutoPatternExport);
}

TEST(ModeIdentity, HModeNamesItsProgramSettingsAndManual) {
  const ModeIdentity& h = ModeIdentityOf<HModeTraits>::kIdentity;
  EXPECT_STREQ(h.programName, "kor_vxh");
  EXPECT_STREQ(h.profileKey, "Solvixar_H");
  EXPECT_STREQ(h.manualPath, "kernels/solvix_ar_h.html");
  EXPECT_STREQ(h.windowTitle, "Solvix H analyzer");
  EXPECT_STREQ(h.versionLine, "Solvix H analyzer Version 4.1");
  EXPECT_NE(std::strstr(h.kernelName, "_H"), nullptr);
  EXPECT_STRNE(h.profileKey, ModeIdentityOf<XModeTraits>::kIdentity.profileKey);
}

TEST(RectNodeCalculation, TakesItsKernelNameFromTheModeIdentity) {
  kor::core::testing::RecordingHost host;
  const RunSettings settings;
  CKorVXHRectNode calculation(host, settings);
  EXPECT_EQ(calculation.TimeLog().kernelName, "Solvixar_X (kor_vxx)");
}

}  // namespace
