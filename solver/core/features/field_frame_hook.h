#pragma once
// FieldFrameHook: the field frame (".ex") of every step of time while the
// step's field output is on: the field-file header of the grid with nT and
// t of the step of time being made, then the level slot it has just written.
// The output flags are re-read at every call, so switching field output or
// the synchronisation during a run takes effect at the next step of time.
//
// Contract (WriteOutput): reads the finished new level, writes nothing into
// the state; a frame that cannot be written fails the step with the
// system's text. FieldFrameHookOf<Mode> is the hook without card role;
// FieldFrameCardHook<Mode> (FieldFrameHook in the X-mode) also runs on the
// card path, where it asks for the state only while field output is on.

#include <atomic>
#include <string>

#include "foundation/fields/field_file_header.h"
#include "solver/core/card/gpu_time_step.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/host/calculation_host.h"
#include "solver/core/host/run_settings.h"
#include "solver/core/loop/time_step_hook.h"

namespace kor {
class CKorVXH_IndanOutput;
}  // namespace kor

namespace kor::core {

template <class Mode>
class FieldFrameHookOf : public TimeStepHook<Mode> {
 public:
  using Context = typename TimeStepHook<Mode>::Context;
  // output, running, settings and host are borrowed and must outlive the
  // hook; grid holds the step's grid and units (its nT and time are set per
  // frame).
  FieldFrameHookOf(const CKorVXH_IndanOutput& output, const FieldFileHeader& grid,
                   const std::atomic<int>& running, const RunSettings& settings,
                   CalculationHost& host);

  unsigned Methods() const override { return kHookWriteOutput; }
  void WriteOutput(const Context& ctx) override;

 protected:
  const CKorVXH_IndanOutput& output_;
  FieldFileHeader grid_;
  const std::atomic<int>& running_;
  const RunSettings& settings_;
  CalculationHost& host_;
  std::string path_;
};

extern template class FieldFrameHookOf<XModeTraits>;
extern template class FieldFrameHookOf<HModeTraits>;

template <class Mode>
class FieldFrameCardHook final : public FieldFrameHookOf<Mode>, public GpuCardHookOf<Mode> {
 public:
  using FieldFrameHookOf<Mode>::FieldFrameHookOf;
  std::string AddCardRecords(GpuStepRecords&) const override { return {}; }
  bool NeedsHostState(const TimePhaseContext<Mode>& ctx) const override;
};

extern template class FieldFrameCardHook<XModeTraits>;
extern template class FieldFrameCardHook<HModeTraits>;
using FieldFrameHook = FieldFrameCardHook<XModeTraits>;

}  // namespace kor::core
