/*
 * Checks that valid numbers pass and echo their values, that each bad value gets its own error
 * text while the checks before it pass, and the exact limits of the step count and of the ten-cell
 * rule.
 */
#include "solver/core/grid/step_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "solver/core/host/tests/recording_host.h"

using namespace kor;
using namespace kor::core;

namespace kor::core {
namespace {

// A passing step: 11 cells across X (0.011 / 0.001) and 20 across Y, with nX 12 and nY 21 giving
// 252 nodes.
StepParameters Good() {
  StepParameters p;
  p.nTmax = 100;
  p.dT = 1e-12;
  p.dDelta = 1e-3;
  p.xMin = 0;
  p.xMax = 0.011;
  p.yMin = 0;
  p.yMax = 0.02;
  p.nX = 12;
  p.nY = 21;
  return p;
}

TEST(CheckStepDiscretisation, AcceptsAndReportsValues) {
  testing::RecordingHost messages;
  CKorLibError error;
  EXPECT_TRUE(CheckStepDiscretisation(Good(), messages, error));
  EXPECT_TRUE(messages.Pane1Has("nTmax 100"));
  EXPECT_TRUE(messages.Pane1Has("nX:(12); nY:(21)"));
  EXPECT_EQ(messages.pane1.back(), "nNumNode:(252);");
}

// Each case changes one field of Good(), so only the check it names fails, and the error text must
// match that check's text exactly.
TEST(CheckStepDiscretisation, FailuresInOrder) {
  struct Case {
    const char* what;
    void (*change)(StepParameters&);
    const char* text;
  } cases[] = {
      {"nTmax", [](StepParameters& p) { p.nTmax = 0; },
       "Error : very long time interval ( Tmax-Tmin ) in #PARM section"},
      // The loop runs up to three steps of time past nTmax: nT must stay an int.
      {"nTmax near the int limit", [](StepParameters& p) { p.nTmax = 2147483645; },
       "Error : very long time interval ( Tmax-Tmin ) in #PARM section"},
      {"dT", [](StepParameters& p) { p.dT = 0; }, "Error : time discret dT(0) <= 0 "},
      {"delta", [](StepParameters& p) { p.dDelta = -1; }, "Error : space discret dDelta(-1) <= 0 "},
      {"x cells", [](StepParameters& p) { p.xMax = 0.00999; },
       "Error : space discret dDelta(0.001) > (X_max-X_min)/10 - the box must be at least 10 "
       "cells across in X "},
      {"y cells", [](StepParameters& p) { p.yMax = 0.009; },
       "Error : space discret dDelta(0.001) > (Y_max-Y_min)/10 - the box must be at least 10 "
       "cells across in Y "},
      {"x size", [](StepParameters& p) { p.xMax = 1e7; },
       "Error : very long X-size ( Xmax-Xmin ) in #PARM section"},
      {"y size", [](StepParameters& p) { p.yMax = 1e7; },
       "Error : very long Y-size ( Ymax-Ymin ) in #PARM section"},
      {"nX", [](StepParameters& p) { p.nX = 1; },
       "Error : very long X-size ( Xmax-Xmin ) in #PARM section"},
      {"nY", [](StepParameters& p) { p.nY = 0; },
       "Error : very long Y-size ( Ymax-Ymin ) in #PARM section"},
      {"nodes",
       [](StepParameters& p) {
         // Gives 4e18 nodes, over 2^60, while each count alone passes the nX and nY checks.
         p.nX = 2000000000;
         p.nY = 2000000000;
       },
       "Error : very dimension XY-size ( X*Y ) in #PARM section"},
  };
  // A fresh host and error for each case, since an error left set would make the next call return
  // false before any check.
  for (const Case& c : cases) {
    StepParameters p = Good();
    c.change(p);
    testing::RecordingHost messages;
    CKorLibError error;
    EXPECT_FALSE(CheckStepDiscretisation(p, messages, error)) << c.what;
    EXPECT_EQ(error.GetText(), c.text) << c.what;
  }
}

TEST(CheckStepDiscretisation, LargestStepCountWithinTheCounterPasses) {
  StepParameters p = Good();
  // This equals INT_MAX - 3, the largest count accepted; 2147483645 fails.
  p.nTmax = 2147483644;  // whole turns of four end at 2147483644
  testing::RecordingHost messages;
  CKorLibError error;
  EXPECT_TRUE(CheckStepDiscretisation(p, messages, error)) << error.GetText();
}

TEST(CheckStepDiscretisation, TenCellsExactlyPasses) {
  StepParameters p = Good();
  p.dDelta = 0.5;
  p.xMin = 0;
  p.xMax = 5.0;  // exactly 10 cells
  p.yMin = 0;
  p.yMax = 5.0;
  testing::RecordingHost messages;
  CKorLibError error;
  EXPECT_TRUE(CheckStepDiscretisation(p, messages, error)) << error.GetText();
  // Just below five the box is under ten cells across. The error is still clear after the passing
  // call, so this call reaches the X check.
  p.xMax = std::nextafter(5.0, 0.0);
  EXPECT_FALSE(CheckStepDiscretisation(p, messages, error));
}

}  // namespace
}  // namespace kor::core
