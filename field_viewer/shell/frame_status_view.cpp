/*
 * A status label that acts as a field view: it registers its steps with the document's follower
 * and ticks the follower from its own timer. On each built frame it shows the frame-time text and
 * forwards it to the pane callback, or shows the error text while the view's error is set.
 */
#include "field_viewer/shell/frame_status_view.h"

#include "field_viewer/display_text.h"
#include "field_viewer/frame_time_text.h"

namespace kor {
namespace {

QString ForDisplay(const std::string& text) {
  return QString::fromStdString(DisplayTextUtf8(text));
}

}  // namespace

FrameStatusView::FrameStatusView(FieldDocument& document,
                                 std::function<void(const QString&)> showTimeStatus)
    : document_(document),
      showTimeStatus_(std::move(showTimeStatus)),
      steps_(document.frame(), *this) {
  setAlignment(Qt::AlignCenter);
  setAutoFillBackground(true);
  clock_.start();
  // The clock starts before registering, so AddView and every later Tick get times from the same
  // clock.
  document_.follower().AddView(steps_, NowMs());
  connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
  timer_.start(kFrameTimerMs);
}

FrameStatusView::~FrameStatusView() {
  // The timer stops first, so no tick reaches the follower after this view has left it.
  timer_.stop();
  document_.follower().RemoveView(steps_);
}

void FrameStatusView::Tick() {
  document_.follower().Tick(NowMs());
}

void FrameStatusView::BuildScene() {
  frameText_ = ForDisplay(FrameTimeText(document_.frame()));
  if (showTimeStatus_) showTimeStatus_(frameText_);
  // What a paint of the window would draw.
  ShowCurrent();
}

void FrameStatusView::DrawScene() {
  ShowCurrent();
}

void FrameStatusView::RedrawNow() {
  ShowCurrent();
  repaint();
}

void FrameStatusView::ShowCurrent() {
  setText(error_.IsError() ? QStringLiteral("Error : ") + ForDisplay(error_.GetText())
                           : frameText_);
}

}  // namespace kor
