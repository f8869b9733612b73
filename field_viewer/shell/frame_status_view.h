#pragma once
// The child window's view of a field document until the picture view is
// built: it shows the frame's nT and time (also in the second status pane)
// and takes part in the frame hand-off with its 50 ms timer, so the viewer
// already follows a running solver frame by frame.

#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <functional>

#include "field_viewer/field_view_steps.h"
#include "field_viewer/shell/field_document.h"

namespace kor {

class FrameStatusView : public QLabel, public FieldViewSink {
 public:
  // document is borrowed and outlives the view; showTimeStatus writes the
  // second status pane (may be empty).
  FrameStatusView(FieldDocument& document, std::function<void(const QString&)> showTimeStatus);
  ~FrameStatusView() override;

  // FieldViewSink: there is no scene yet, only the frame's texts.
  CKorLibError& ViewError() override { return error_; }
  void FreeScene() override {}
  void BuildScene() override;
  void DrawScene() override;
  void RedrawNow() override;

  // One tick of the hand-off timer (what the timer runs every 50 ms).
  void Tick();

 private:
  int64_t NowMs() const { return clock_.elapsed(); }
  // The frame's text, or the error screen while the view's error is set.
  void ShowCurrent();

  FieldDocument& document_;
  std::function<void(const QString&)> showTimeStatus_;
  CKorLibError error_;
  FieldViewSteps steps_;
  QString frameText_;  // the time text of the frame built last
  QTimer timer_;
  QElapsedTimer clock_;
};

}  // namespace kor
