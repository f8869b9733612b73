#pragma once
// Shared fixtures of the solver-core tests: a recording host and a grid
// (state + medium) with helpers to fill medium sums and convert them.

#include <atomic>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/host/tests/recording_host.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"
#include "solver/core/loop/time_step_hook.h"

using namespace kor;
using namespace kor::core;

namespace kor::core::testing {

using RecordingMessages = RecordingHost;

// dT of the system for a space step (Courant number 1/sqrt(2)).
inline double CourantDt(double delta) {
  return delta * 2.358654336633344e-9;
}

template <class Mode>
struct TestGrid {
  TestGrid(int nX, int nY, double delta = 1e-3, double freqHz = 1e10) {
    params.stepNumber = 1;
    params.nX = nX;
    params.nY = nY;
    params.dDelta = delta;
    params.dT = CourantDt(delta);
    params.freqHz = freqHz;
    params.nTmax = 4;
    params.timeUnitName = "ps";
    params.timeUnitFactor = 1e-12;
    ok = InitNodeArray(nX, nY, state, medium, error);
  }
  int64_t Node(int ix, int iy) const { return ix + static_cast<int64_t>(params.nX) * iy; }
  void FillSum(int slot, double value) {
    double* c = medium.SumColumn(slot);
    for (int64_t n = 0; n < medium.NodeCount(); ++n) c[n] = value;
  }
  bool Convert() {
    AdmittanceSetup setup{params.freqHz, params.dT, params.dDelta, 1};
    return SetNodeAdmittance(medium, setup, running, messages, error);
  }

  StepParameters params;
  NodeStateArrays<Mode> state;
  NodeMedium<Mode> medium;
  std::atomic<int> running{1};
  CKorLibError error;
  RecordingMessages messages;
  bool ok = false;
};

// Clears the running flag in the step of time nT.
template <class Mode>
class StopAtHook : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  StopAtHook(std::atomic<int>& running, int nT) : running_(running), nT_(nT) {}
  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context& c) override {
    if (c.nT == nT_) running_ = 0;
  }

 private:
  std::atomic<int>& running_;
  int nT_;
};

}  // namespace kor::core::testing
