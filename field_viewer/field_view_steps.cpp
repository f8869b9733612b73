/*
 * Runs a view's update and reload steps against its document's frame state. The update step reads
 * the frame through the reload step, then draws it, keeps the old picture or shows the error, and
 * marks the frame consumed in every case.
 */
#include "field_viewer/field_view_steps.h"

namespace kor {

UpdateOutcome FieldViewSteps::InitialUpdate() {
  const UpdateOutcome outcome = UpdateStep();
  // counted_ makes a repeated InitialUpdate add no second reference; Close releases the one
  // reference.
  if (!counted_) {
    doc_.AddViewRef();
    counted_ = true;
  }
  ReloadStep();
  return outcome;
}

UpdateOutcome FieldViewSteps::UpdateStep() {
  if (doc_.IsFrameConsumed()) return UpdateOutcome::kNothingNew;
  const bool built = ReloadStep();
  // No frame was read and no error is set: the frame is counted as shown without a redraw.
  if (!built && !sink_.ViewError().IsError()) {
    doc_.MarkFrameConsumed();
    return UpdateOutcome::kNothingNew;
  }
  if (!sink_.ViewError().IsError()) {
    sink_.DrawScene();
    doc_.MarkFrameConsumed();
    return UpdateOutcome::kShown;
  }
  sink_.RedrawNow();
  doc_.MarkFrameConsumed();
  return UpdateOutcome::kError;
}

bool FieldViewSteps::ReloadStep() {
  // A reload started while one is running reports that no frame was read.
  if (reloadBusy_) return false;
  reloadBusy_ = true;
  doc_.OpenFieldFile();
  const bool read = !doc_.GetError().IsError();
  if (read) {
    sink_.FreeScene();
    sink_.ViewError().CopyFrom(doc_.GetError());
    sink_.BuildScene();
    // hasPicture_ is set only after a build without error and is never cleared here.
    if (!sink_.ViewError().IsError()) hasPicture_ = true;
  } else if (hasPicture_ && doc_.FrameRefused()) {
    sink_.FrameRefused(doc_.GetError());
  } else if (!hasPicture_ && !doc_.GetPathName().empty()) {
    // No picture to keep yet: the view shows why the frame cannot be read.
    // A new document (File > New) has no file: its view stays empty.
    sink_.FreeScene();
    sink_.ViewError().CopyFrom(doc_.GetError());
  }
  reloadBusy_ = false;
  return read;
}

void FieldViewSteps::Close() {
  if (!counted_) return;
  doc_.ReleaseViewRef();
  counted_ = false;
}

}  // namespace kor
