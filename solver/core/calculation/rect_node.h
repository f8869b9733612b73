#pragma once
// RectNodeCalculation<Mode>: the calculation object of a solver mode;
// CKorVXHRectNode is the X-mode's. One lives in each task document for the
// document's whole life and calculates one step at a time: it loads the
// step through its task model, checks the discretisation, builds the blocks
// onto the grid, runs the time loop with the step's hooks, writes the
// signal, field and topology files, and after a completed loop has the
// output record compute the S-matrix column. What differs by mode comes
// from the traits (mode_traits.h), the hook list (mode_hooks.h) and the
// identity (mode_identity.h); the member definitions are in the _impl.h
// files, instantiated in mode_calculations.cpp for every mode that exists.
//
// Threads: the object is made and destroyed on the user-interface thread
// (the task model's set-up touches that thread's expression context).
// LoadStep and CountSteps run on the user-interface thread or, in a Run
// all, on the worker; Run runs on the worker. Every call evaluates in the
// object's own expression context. The running flag and the
// in-Run flag are atomics that other threads read (and clear, to stop). The
// timing log's lock guards its run fields, its list and the current
// record's step number, start time and state; the phase counters are added
// by the calculation thread alone.
//
// Stop and resume: a stopped step keeps its grid, blocks, hooks and loop;
// the next Run continues the loop from its nT. A stop during the
// preparation leaves no resumable step: the next Run prepares again.
//
// Errors: every failure is a text in the object's holder; an operation
// returns at once while it is set, so the first error of a step stands.
// Run never lets an exception out.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/errors/kor_lib_error.h"
#include "foundation/expression/expression_evaluator.h"
#include "foundation/task/indan.h"
#include "solver/core/calculation/step_calculation.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/grid/node_state.h"
#include "solver/core/grid/step_parameters.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"
#include "solver/core/loop/time_loop.h"
#include "solver/core/loop/time_step_hook.h"
#include "solver/core/results/signal_file_writer.h"

namespace kor::core {

struct StepBlocks;

template <class Mode>
class RectNodeCalculation final : public StepCalculation {
 public:
  // host (borrowed, must outlive the object) receives every text of the
  // calculation; settings are copied, and only their output formats and
  // melodies change afterwards (TakeOutputSettings, between runs).
  RectNodeCalculation(kor::core::CalculationHost& host, const kor::core::RunSettings& settings);
  ~RectNodeCalculation() override;
  RectNodeCalculation(const RectNodeCalculation&) = delete;
  RectNodeCalculation& operator=(const RectNodeCalculation&) = delete;

  // --- StepCalculation ---
  int CountSteps(const std::string& taskPath) override;
  void LoadStep(const std::string& taskPath, int step) override;
  void Run() override;
  int HasError() const override { return error_.IsError(); }
  std::string GetErrorText() const override { return error_.GetText(); }
  int IsRunning() const override { return running_.load(std::memory_order_relaxed); }
  uint64_t Progress() const override { return host_.Progress(); }
  void ClearRunning() override { running_.store(0, std::memory_order_relaxed); }
  int IsInRun() const override { return inRun_.load(); }
  bool StepResultsComplete() const override { return resultsComplete_.load(); }
  double StepFrequencyInUnit() const override;
  std::string FrequencyUnitName() const override;
  int WriteZeroSMatrixColumns() override;
  CalcTimeLog& TimeLog() override { return log_; }

  // --- Menu commands (user-interface thread; nothing while Run executes) ---
  // Writes the directional-pattern files of the step's field integration
  // again; on failure the error holder takes the error and status pane 0
  // shows "Export to Directional pattern error:%s".
  void ExportPattern() override;
  // Topology file written (while on), flag flipped, output flags shown,
  // topology file written again (while now on).
  void ToggleTopologyOutput() override;
  void TakeOutputSettings(const kor::core::RunSettings& settings) override;

  // --- Records of the loaded step (owned by the task model) ---
  CKorVXH_IndanOutput* GetOutput() override { return task_.GetOutput(); }
  const CKorVXH_IndanOutput* GetOutput() const { return task_.GetOutput(); }
  const CKorVXH_IndanParam* GetParam() const override { return task_.GetParam(); }
  const CKorVXH_IndanTopology* GetTopology() const override { return task_.GetTopology(); }
  int IsFieldOutputOn() const { return task_.GetOutput()->GetFieldOutput(); }
  int IsFieldWaitOn() const { return task_.GetOutput()->GetSynchronisation(); }
  int IsFinishSoundOn() const { return task_.GetOutput()->GetSound(); }
  int IsTopologyOutputOn() const { return task_.GetOutput()->GetTopologyOutput(); }

  // --- State of the step ---
  bool IsGridAllocated() const { return nodeCount_ != 0; }
  // Preparation finished: a further Run continues the loop.
  bool IsPrepared() const { return prepared_; }
  int GetCurrentStep() const { return currentStep_; }
  int GetNT() const;
  double GetT() const;
  int GetNTmax() const { return step_.nTmax; }
  int GetBlockCount() const;

  // Frees the step: counters, error, status panes 0 and 1, blocks, hooks,
  // loop and node arrays.
  void Reset();
  void FreeBlocks();
  void FreeNodeArrays();

 private:
  // Loading.
  void SetStep(int n);
  void ReadParam();
  void ReadTopology();
  void ReadLinkList();
  void ReadOutput();
  void TakeTaskError(const char* prefix);
  void ShowStepError();

  // Calculation.
  void CalculateStep();
  void InitCalculation();
  bool FillStepParameters();
  void SetupFieldIntegration();
  void InitNodeArray();
  void InitDielArray();
  void InitBlocksToDiel();
  void SetNodeAdmittance();
  void BuildHooks();
  void RunTimeLoop();
  void CopyLoopTicks();
  void FinishRun();
  void AutoExportPattern();
  void WritePatternFiles();
  void NotifyFinish();
  void FreePreparation();

  // Result files.
  void CreateSignalFile();
  void WriteSignalHeaderPorts();
  // Empty, or why a topology file could not be written whole.
  std::string WriteTopologyFile();

  void Pane0(const std::string& text);
  void Pane1(const std::string& text);

  kor::core::CalculationHost& host_;
  kor::core::RunSettings settings_;
  // Variables and angle mode of this calculation's expressions, bound to the
  // calling thread by every entry point (a copy of the constructing
  // thread's context, once the task model is set up).
  ExpressionContext expressions_;

  CKorVXH_IndanParam param_;  // the step's #PARM, copied at load and preparation
  std::atomic<int> inRun_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> resultsComplete_{false};
  CKorVXH_Indan task_;
  CKorLibError error_;
  int currentStep_ = 0;

  // Grid model of the step, built once by the preparation.
  kor::core::StepParameters step_;
  std::unique_ptr<kor::core::StepBlocks> blocks_;  // null until built
  kor::core::NodeStateArrays<Mode> state_;
  kor::core::NodeMedium<Mode> medium_;
  int64_t nodeCount_ = 0;
  bool prepared_ = false;
  // The step's signal file was held by another calculation of the same
  // output: that one computes the step's columns, so a failure here must
  // not put zeros over them.
  bool signalFileHeldElsewhere_ = false;

  // Stepper and its hooks, in calling order.
  std::vector<std::unique_ptr<kor::core::TimeStepHook<Mode>>> hooks_;
  std::unique_ptr<kor::core::TimeLoop<Mode>> loop_;

  CalcTimeLog log_;
};

// Defined and instantiated in mode_calculations.cpp only.
extern template class RectNodeCalculation<XModeTraits>;
extern template class RectNodeCalculation<HModeTraits>;

// The X-mode's calculation object keeps its name.
using CKorVXHRectNode = RectNodeCalculation<XModeTraits>;

// The H-mode's.
using CKorVXHRectNodeH = RectNodeCalculation<HModeTraits>;

// The calculation object of each mode, as its solver program creates it.
std::unique_ptr<StepCalculation> MakeXModeCalculation(kor::core::CalculationHost& host,
                                                      const kor::core::RunSettings& settings);
std::unique_ptr<StepCalculation> MakeHModeCalculation(kor::core::CalculationHost& host,
                                                      const kor::core::RunSettings& settings);

}  // namespace kor::core
