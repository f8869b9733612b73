#pragma once
// The grid the time-loop benchmarks step: a square of side nodes at 1 mm,
// a time step at the scheme's limit, 10 GHz, with the medium sums given per
// node and the admittances set.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/core/grid/step_parameters.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/loop/init_node_array.h"
#include "solver/core/loop/node_admittance.h"

namespace kor::core {

class SilentMessages : public CalculationHost {
 public:
  void StatusPane0(const std::string&) override {}
  void StatusPane1(const std::string&) override {}
  void StatusPane2(const std::string&) override {}
  void ConsoleLine(const std::string&) override {}
  void SetLastRunMessage(const std::string&) override {}
  void PlayMelody(const std::vector<int>&) override {}
  void StartFieldViewer() override {}
};

inline StepParameters BenchStepParameters(int side) {
  StepParameters params;
  params.stepNumber = 1;
  params.nX = params.nY = side;
  params.dDelta = 1e-3;
  params.dT = params.dDelta * 2.358654336633344e-9;
  params.freqHz = 1e10;
  params.timeUnitFactor = 1e-12;
  return params;
}

// Allocates the grid, fills the permittivity sum with epsOf(n) and sets the
// admittances. False (and the benchmark skipped) on an error. The flag,
// messages and error are the ones the loop will borrow.
template <class Mode, class EpsOf>
bool SetUpBenchGrid(benchmark::State& state, const StepParameters& params,
                    NodeStateArrays<Mode>& grid, NodeMedium<Mode>& medium, EpsOf epsOf,
                    const std::atomic<int>& running, CalculationHost& messages,
                    CKorLibError& error) {
  if (!InitNodeArray(params.nX, params.nY, grid, medium, error)) {
    state.SkipWithError(error.GetText().c_str());
    return false;
  }
  double* g = medium.SumColumn(0);
  for (int64_t n = 0; n < medium.NodeCount(); ++n) g[n] = epsOf(n);
  AdmittanceSetup setup{params.freqHz, params.dT, params.dDelta, 1};
  if (!SetNodeAdmittance(medium, setup, running, messages, error)) {
    state.SkipWithError(error.GetText().c_str());
    return false;
  }
  return true;
}

}  // namespace kor::core
