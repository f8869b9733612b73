#pragma once
// What the task document needs of a calculation object: count and load the
// steps of a task file, run the loaded step, and report. The calculation
// object of each solver mode (RectNodeCalculation<Mode>) implements it;
// tests drive the document with a scripted one.

#include <cstdint>
#include <string>

#include "foundation/sections/indan_param.h"
#include "foundation/task/indan_output.h"
#include "foundation/task/indan_topology.h"
#include "solver/core/grid/calc_time_log.h"
#include "solver/core/host/run_settings.h"

namespace kor::core {

class StepCalculation {
 public:
  virtual ~StepCalculation() = default;

  // Number of "#STEP" sections, or an error in the holder.
  virtual int CountSteps(const std::string& taskPath) = 0;
  // Reads step n (1-based); errors go to the holder.
  virtual void LoadStep(const std::string& taskPath, int step) = 0;
  // Calculates the loaded step; returns after it finished, stopped or failed.
  // Never lets an exception out.
  virtual void Run() = 0;

  virtual int HasError() const = 0;
  virtual std::string GetErrorText() const = 0;

  // Running flag: set while steps are counted or loaded and while the time
  // loop runs; clearing it is the stop request.
  virtual int IsRunning() const = 0;
  virtual void ClearRunning() = 0;
  // In-Run flag: set for the whole of Run.
  virtual int IsInRun() const = 0;
  // The last Run calculated the step to its end and wrote its results (its
  // S-matrix column among them): a stop that came after that leaves the
  // step calculated.
  virtual bool StepResultsComplete() const { return false; }
  // A count that moves while the calculation goes on (its host's progress).
  virtual uint64_t Progress() const { return 0; }

  // FREQ of the loaded step in the task's frequency unit, and that unit's name.
  virtual double StepFrequencyInUnit() const = 0;
  virtual std::string FrequencyUnitName() const = 0;

  // After a failed step: zero S-matrix columns for the step's inputs.
  // > 0 written, 0 nothing to write, < 0 writing failed.
  virtual int WriteZeroSMatrixColumns() = 0;

  virtual CalcTimeLog& TimeLog() = 0;

  // The loaded step's output record: its flags are the view's switches
  // (field and topology output until the next load; synchronisation and
  // step sound for good).
  virtual CKorVXH_IndanOutput* GetOutput() = 0;
  // The loaded step's parameters and topology, for the statistics; null
  // when the object keeps none.
  virtual const CKorVXH_IndanParam* GetParam() const { return nullptr; }
  virtual const CKorVXH_IndanTopology* GetTopology() const { return nullptr; }
  // View commands (GUI thread, never while Run executes): the topology
  // switch (files written while on), and the pattern files written again.
  virtual void ToggleTopologyOutput() = 0;
  virtual void ExportPattern() = 0;
  // Between runs (never while Run executes): the output formats and the
  // melodies of settings become those of the next run. Nothing for an object
  // that keeps none.
  virtual void TakeOutputSettings(const RunSettings& /*settings*/) {}
};

}  // namespace kor::core
