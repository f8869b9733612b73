#pragma once
// The grid of the wall tests, in either mode: 7 x 7 nodes whose chosen
// slot holds v(c, r) = scale * (1 + c + 10 r), every neighbour of a node a
// different value; phases are driven one at a time.

#include "solver/core/loop/tests/test_support.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor::core::testing {

template <class Mode>
struct WallFixtureOf {
  explicit WallFixtureOf(double epsAddition = 0) : grid(7, 7) {
    grid.FillSum(0, epsAddition);
    ok = grid.Convert();
    st = grid.state.View();
  }
  static double U(int c, int r) { return 1 + c + 10 * r; }
  void FillLevel(int slot, double scale) {
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 7; ++c) st.level[slot][grid.Node(c, r)] = scale * U(c, r);
  }
  void Run(TimeStepHook<Mode>& hook, int k) {
    TimePhaseContext<Mode> ctx;
    ctx.phase = k;
    ctx.state = &st;
    ctx.medium = &grid.medium;
    ctx.params = &grid.params;
    ctx.error = &grid.error;
    hook.UpdateBoundaries(ctx);
  }
  double At(int slot, int c, int r) const { return st.level[slot][grid.Node(c, r)]; }

  TestGrid<Mode> grid;
  SNodeState st;
  bool ok = false;
};

}  // namespace kor::core::testing
