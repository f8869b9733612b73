#pragma once
// CSolvix_HDoc: the document of one task file. It owns the calculation
// object and drives it on a worker thread: counts and loads steps, runs all
// remaining steps or the loaded one, reports each step on the console and in
// the status bar, turns a failed step into zero S-matrix columns and goes on,
// and sets the process result code. Stopping is cooperative: a stop only
// clears flags that the worker and the calculation loops test.

#include <atomic>
#include <functional>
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
  // The name of a document without a file ("SolvixX1").
  void SetUntitledName(const std::string& name) { untitledName_ = name; }
  // The file name without its folder, or the untitled name.
  std::string GetTitle() const;

  // External programs (solvix_doc_programs.cpp); each returns non-zero when
  // the program was started. The program gets exactly the arguments
  // {its file, file}, in the task's folder (the current folder when the path
  // has none). In "D" mode the started program is kept (replacing the one
  // kept before) until EndKeptViewerProcess; otherwise it is reaped when it
  // ends.
  int StartProgram(const std::string& program, const std::string& file);
  // file empty: the title.
  int StartViewer(const std::string& viewer, const std::string& file);
  // The task file (the title when there is no path).
  int StartEditor(const std::string& editor);
  int OpenInViewer(const std::string& viewer, const std::string& file) {
    return StartViewer(viewer, file);
  }
  int OpenInEditor(const std::string& editor) { return StartEditor(editor); }
  // The step's result file (created empty when absent) in its viewer.
  int OpenSignalViewer(const std::string& viewer);
  int OpenFieldsViewer(const std::string& viewer);
  int OpenSmatrixViewer(const std::string& viewer);
  int OpenPatternViewer(const std::string& viewer);

  // Worker starts (the view's Run and Run Step). A start while the document
  // is busy or calculating runs nothing. A stop that comes after the start
  // stops that run, also before its worker has begun.
  void StartRunAll();
  void StartRunStep();
  // Called on the starting thread when a worker has started and on the
  // worker's thread when it ends (the window refreshes its commands).
  void SetWorkerNotice(std::function<void()> notice) { workerNotice_ = std::move(notice); }
  // Waits until the last worker has ended.
  void WaitForWorker();
  // A worker body is still running (the window program waits for its end
  // while it keeps dispatching events).
  bool IsWorkerActive() const { return workerActive_.load(); }

  // Worker bodies (also callable on the current thread).
  void RunAll();
  void RunStep();

  // The whole of a stop request: busy flag and the solver's running flag.
  // It holds for the run going or asked for until the next start.
  void ClearBusy();
  // The stop request once more while the stopped run's worker lives: one
  // that came between the worker's last test and the solver's start of the
  // step is lost to the solver, which sets its running flag then.
  void RepeatStop();
  // Stop request, then wait for the worker.
  friend void StopCalculation(CSolvix_HDoc& doc);

  // A count that moves while a run goes on and while it winds down (its
  // calculation's turns, each stage of its end): a stop's watch ends the
  // process only when it stands still.
  uint64_t Progress() const { return stages_.load() + solver_->Progress(); }

  // Busy also from a start until its worker has ended.
  int IsBusy() const { return busy_.load() || solver_->IsRunning() || workerActive_.load(); }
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
  // The worker takes the document: false when it is busy already; a stop
  // asked for before leaves it stopped.
  bool ClaimBusy();
  void StartWorker(void (CSolvix_HDoc::*body)());
  // "Error at step %d (frequency unit): error text" of the loaded step.
  std::string StepErrorText(int step) const;
  // Reports a failed step: zero columns, console line, pane text, list entry.
  // True when its zero columns were written to the .s.
  bool ReportFailedStep(int step, int count, std::string& firstError, std::string& failedList,
                        int errorCount);

  std::unique_ptr<kor::core::StepCalculation> solver_;
  int OpenResultInViewer(const std::string& viewer, const std::string& file);

  std::string path_;
  std::string untitledName_;
  std::atomic<int> busy_{0};
  std::atomic<int> currentStep_{1};
  std::atomic<bool> workerActive_{false};
  std::atomic<bool> stopAsked_{false};  // since the last start
  std::atomic<uint64_t> stages_{0};
  std::function<void()> workerNotice_;
  std::thread worker_;
};

void StopCalculation(CSolvix_HDoc& doc);

}  // namespace kor::app
