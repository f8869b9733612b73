/*
 * Holds the borrowed views of one document and runs all their update steps on each tick. An error
 * from any view moves one shared resume time a back-off ahead, and Tick does nothing before that
 * time.
 */
#include "field_viewer/field_frame_follower.h"

#include <algorithm>

namespace kor {

void FieldFrameFollower::Note(UpdateOutcome outcome, int64_t nowMs) {
  // Only errors move the resume time: an error at 5000 ms skips the ticks until 6000 ms.
  if (outcome == UpdateOutcome::kError) resumeAtMs_ = nowMs + kErrorBackOffMs;
}

void FieldFrameFollower::AddView(FieldViewSteps& view, int64_t nowMs) {
  views_.push_back(&view);
  Note(view.InitialUpdate(), nowMs);
}

void FieldFrameFollower::RemoveView(FieldViewSteps& view) {
  view.Close();
  views_.erase(std::remove(views_.begin(), views_.end(), &view), views_.end());
}

void FieldFrameFollower::Tick(int64_t nowMs) {
  if (IsPaused(nowMs)) return;
  for (FieldViewSteps* view : views_) Note(view->UpdateStep(), nowMs);
}

}  // namespace kor
