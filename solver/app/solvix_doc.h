#pragma once
// CSolvix_HDoc: the document of one task file. It owns the calculation
// object and drives it on a worker thread: counts and loads steps, runs all
// remaining steps or the loaded one, reports each step on the console and in
// the status bar, turns a failed step into zero S-matrix columns and goes on,
// and sets the process result code. Stopping is cooperative: a stop only
// clears flags that the worker and the calculation loops test.

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "solver/core/calculation/step_calculation.h"

namespace kor::app {

class CSolvix_HDoc {
 public:
  // Takes ownership of the calculation object.
  explicit CSolvix_HDoc(std::unique_ptr<kor::core::StepCalculation> solver);
  ~CSolvix_HDoc();  // stops and waits for the worker
  CSolvix_HDoc(const CSolvix_HDoc&) = delete;
  CSolvix_HDoc& operator=(const CSolvix_HDoc&) = delete;

  void SetPathName(const std::string& path) { path_ = path; }
  const std::string& GetPathName() const { return path_; }

  // Worker starts (the view's Run and Run Step). A start while the document
  // is busy or calculating runs nothing.
  void StartRunAll();
  void StartRunStep();
  // Waits until the last worker has ended.
  void WaitForWorker();
  // A worker body is still running (the window program waits for its end
  // while it keeps dispatching events).
  bool IsWorkerActive() const { return workerActive_.load(); }

  // Worker bodies (also callable on the current thread).
  void RunAll();
  void RunStep();

  // The whole of a stop request: busy flag and the solver's running flag.
  void ClearBusy();
  // Stop request, then wait for the worker.
  friend void StopCalculation(CSolvix_HDoc& doc);

  int IsBusy() const { return busy_.load() || solver_->IsRunning(); }
  int IsCalculating() const { return solver_->IsInRun(); }
  int CanCloseFrame() const { return !IsBusy() && !IsCalculating(); }
  void OnCloseDocument() { ClearBusy(); }

  void FirstStep();
  void BackStep();
  void SkipStep();
  void ReadStepData();
  int GetCurrentStep() const { return currentStep_; }

  kor::core::StepCalculation& GetSolver() { return *solver_; }
  std::string GetSolverMessage() const { return solver_->GetErrorText(); }

 private:
  void RunAllSteps();
  void StartWorker(void (CSolvix_HDoc::*body)());
  // Reports a failed step: zero columns, console line, pane text, list entry.
  void ReportFailedStep(int step, int count, std::string& firstError, std::string& failedList,
                        int& errorCount);

  std::unique_ptr<kor::core::StepCalculation> solver_;
  std::string path_;
  std::atomic<int> busy_{0};
  std::atomic<int> currentStep_{1};
  std::atomic<bool> workerActive_{false};
  std::thread worker_;
};

void StopCalculation(CSolvix_HDoc& doc);

}  // namespace kor::app
