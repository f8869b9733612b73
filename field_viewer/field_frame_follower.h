#pragma once
// The timer side of the frame hand-off for one document: every 50 ms tick of
// any of its views runs the update step of all of them. After a view has
// shown an error, the ticks of the next second are skipped (the window
// stays responsive; the solver meanwhile gets no acknowledgement and keeps
// waiting or writes on).
//
// Time comes from the caller (monotonic milliseconds), so the logic runs
// without a clock of its own.

#include <cstdint>
#include <limits>
#include <vector>

#include "field_viewer/field_view_steps.h"

namespace kor {

inline constexpr int kFrameTimerMs = 50;
inline constexpr int64_t kErrorBackOffMs = 1000;

class FieldFrameFollower {
 public:
  // Runs the view's initial update and includes it in the ticks. The view
  // is borrowed until RemoveView.
  void AddView(FieldViewSteps& view, int64_t nowMs);
  // Closes the view and leaves it out of the ticks.
  void RemoveView(FieldViewSteps& view);
  // One timer tick.
  void Tick(int64_t nowMs);
  // True while ticks are skipped after an error.
  bool IsPaused(int64_t nowMs) const { return nowMs < resumeAtMs_; }

 private:
  void Note(UpdateOutcome outcome, int64_t nowMs);

  std::vector<FieldViewSteps*> views_;
  int64_t resumeAtMs_ = std::numeric_limits<int64_t>::min();
};

}  // namespace kor
