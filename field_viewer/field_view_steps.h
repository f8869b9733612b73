#pragma once
// The hand-off steps of one field view, free of any window: the update step
// that a 50 ms timer runs and the reload step that reads a new frame. The
// window (and a test) supplies what drawing means through FieldViewSink.
//
// Update step: nothing while the frame on disk is marked shown; otherwise
// reload, then either draw and count the frame as shown, or, when the
// view's error is set, redraw the error text at once, count the frame as
// shown and ask the caller to pause (FieldFrameFollower skips the ticks of
// the next second instead of blocking). A reload that read no frame (the
// file missing, unreadable or bad) keeps the picture as drawn: it is
// counted but not drawn again, so a file gone for a while costs no
// redraws.
// Reload step: the document reads the frame; a bad or missing frame keeps
// the last good picture (and the view's error as it was); a good one
// replaces the scene. A frame refused after its header was read (rows of
// text, a grid that does not fit the file) is told (FrameRefused). Until
// the view has built a picture there is none to keep, and the document's
// error becomes the view's; a document without a file (File > New) has
// nothing to read and its view shows nothing.

#include "field_viewer/ornavu_doc.h"
#include "foundation/errors/kor_lib_error.h"

namespace kor {

class FieldViewSink {
 public:
  virtual ~FieldViewSink() = default;
  // The view's own error holder: topology and scene errors, shown as
  // "Error : %s".
  virtual CKorLibError& ViewError() = 0;
  // Frees the scene of the previous frame.
  virtual void FreeScene() = 0;
  // Builds the scene of the document's new frame (topology load, field
  // mesh, time text); errors go to ViewError.
  virtual void BuildScene() = 0;
  // Draws the scene.
  virtual void DrawScene() = 0;
  // Redraws the window now, which shows the error text.
  virtual void RedrawNow() = 0;
  // A frame was refused (its header read, its grid or rows not usable)
  // while the picture of an earlier one stays: the view tells why (its
  // error screen tells it when there is no picture yet).
  virtual void FrameRefused(const CKorLibError& /*documentError*/) {}
};

enum class UpdateOutcome {
  kNothingNew,  // the frame on disk was already shown, or none was read
  kShown,       // a frame was handled and drawn
  kError,       // the error screen was shown: pause the ticks
};

class FieldViewSteps {
 public:
  // doc and sink are borrowed and must outlive this object.
  FieldViewSteps(COrnavuDoc& doc, FieldViewSink& sink) : doc_(doc), sink_(sink) {}

  // The view's first update: one update step (before the view is counted,
  // so a new frame is read and marked at once), then the view counts
  // itself and reloads once more.
  UpdateOutcome InitialUpdate();
  UpdateOutcome UpdateStep();
  // True when a frame was read and its scene built (also when the build
  // failed).
  bool ReloadStep();
  // The view's window goes: it no longer takes part (once).
  void Close();

  COrnavuDoc& GetDocument() { return doc_; }

 private:
  COrnavuDoc& doc_;
  FieldViewSink& sink_;
  bool reloadBusy_ = false;
  bool counted_ = false;
  bool hasPicture_ = false;
};

}  // namespace kor
