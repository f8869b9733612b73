#pragma once
// A calculation for the window tests: its steps do nothing but, when told
// to, calculate until they are stopped, and it counts what it was asked.

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "solver/core/calculation/step_calculation.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"

struct FakeCalculationScript {
  int steps = 1;
  bool runUntilStopped = false;
  std::atomic<int> loads{0};
  std::atomic<int> runs{0};
  std::atomic<bool> stoppedInRun{false};
  // Runs started and not yet told to stop, of every calculation of the
  // script; set when a stopped run saw others still untold for a second
  // after its own stop (its worker was waited for before they were told).
  std::atomic<int> untoldRuns{0};
  std::atomic<bool> stoppedAloneForASecond{false};
  int topologySwitches = 0;
  // Result files: the base name (absolute) of the step's "FILE" line; the
  // field frames each run writes, each followed by the field viewer request.
  std::string resultBase;
  int fieldFrames = 0;
  // What the last run was told: the incident values' format and the step melody.
  std::string incidentFormatAtRun;
  std::vector<int> stepMelodyAtRun;
};

class FakeCalculation : public kor::core::StepCalculation {
 public:
  FakeCalculation(FakeCalculationScript& script, kor::core::CalculationHost& host,
                  const kor::core::RunSettings& settings)
      : script_(script), host_(host), settings_(settings) {}

  int CountSteps(const std::string&) override { return script_.steps; }
  void LoadStep(const std::string&, int) override {
    ++script_.loads;
    kor::CKorLibError error;
    if (!script_.resultBase.empty()) output_.ParseLine("FILE " + script_.resultBase + ";", error);
  }
  void Run() override {
    inRun_ = 1;
    running_ = 1;
    ++script_.untoldRuns;
    ++script_.runs;
    script_.incidentFormatAtRun = settings_.signalFormats.incident;
    script_.stepMelodyAtRun = settings_.stepMelody;
    host_.StatusPane1("progress");
    for (int frame = 1; frame <= script_.fieldFrames; ++frame) {
      std::ofstream(output_.GetFieldFileName()) << "frame " << frame << "\n";
      host_.StartFieldViewer();
    }
    // Bounded, so that a broken stop fails the test instead of hanging it.
    for (int i = 0; script_.runUntilStopped && running_ && i < 20000; ++i) {
      host_.StatusPane1("progress " + std::to_string(i));
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!running_) {
      script_.stoppedInRun = true;
      for (int i = 0; script_.untoldRuns > 0 && i < 1000; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (script_.untoldRuns > 0) script_.stoppedAloneForASecond = true;
    }
    if (running_.exchange(0)) --script_.untoldRuns;
    inRun_ = 0;
  }
  int HasError() const override { return 0; }
  std::string GetErrorText() const override { return "Error:no"; }
  int IsRunning() const override { return running_; }
  void ClearRunning() override {
    if (running_.exchange(0)) --script_.untoldRuns;
  }
  int IsInRun() const override { return inRun_; }
  double StepFrequencyInUnit() const override { return 1; }
  std::string FrequencyUnitName() const override { return "GHz"; }
  int WriteZeroSMatrixColumns() override { return 0; }
  kor::core::CalcTimeLog& TimeLog() override { return log_; }
  kor::CKorVXH_IndanOutput* GetOutput() override { return &output_; }
  void ToggleTopologyOutput() override {
    ++script_.topologySwitches;
    output_.SetTopologyOutput(!output_.GetTopologyOutput());
  }
  void ExportPattern() override {}
  void TakeOutputSettings(const kor::core::RunSettings& settings) override {
    settings_.signalFormats = settings.signalFormats;
    settings_.stepMelody = settings.stepMelody;
  }

 private:
  FakeCalculationScript& script_;
  kor::core::CalculationHost& host_;
  kor::core::RunSettings settings_;  // a copy, as the real calculation keeps
  std::atomic<int> running_{0};
  std::atomic<int> inRun_{0};
  kor::core::CalcTimeLog log_;
  kor::CKorVXH_IndanOutput output_;
};

// The factory of a document whose calculations follow script.
inline auto FakeCalculations(FakeCalculationScript& script) {
  return [&script](kor::core::CalculationHost& host, const kor::core::RunSettings& settings)
             -> std::unique_ptr<kor::core::StepCalculation> {
    return std::make_unique<FakeCalculation>(script, host, settings);
  };
}
