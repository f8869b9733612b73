// The plot view's keys and mouse: the accelerator table, the rubber band
// with the cursor read-out, and the double click.

#include <QKeyEvent>
#include <QMouseEvent>

#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/plot_view/plot_view.h"

namespace kor {

// Accepting the override makes Qt deliver the key as a KeyPress to keyPressEvent, which runs the
// same command; keys with no command go on to the base class.
bool PlotView::event(QEvent* event) {
  // The view's keys win over shortcuts of the windows around it.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (CommandForKey(key->key(), key->modifiers())) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void PlotView::keyPressEvent(QKeyEvent* event) {
  if (const auto command = CommandForKey(event->key(), event->modifiers())) {
    ExecuteCommand(*command);
    event->accept();
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void PlotView::mousePressEvent(QMouseEvent* event) {
  // Logical y grows negative downwards, so a point inside the plot has y between -PlotBottom and
  // -PlotTop.
  const QPoint at = Mapping().ToLogical(event->position().toPoint());
  // A right click opens the dialog of its place: the viewport dialog inside the plot, the
  // characteristics dialog outside.
  if (event->button() == Qt::RightButton) {
    RunDialog(IsInsidePlot(state_, at.x(), at.y()) ? PlotCommand::kViewport
                                                   : PlotCommand::kCharacteristics);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  // A press outside the plot still resets the box, but leaves ZoomBoxActive unset, so the move and
  // release handlers ignore the drag.
  state_.ZoomBox = {at.x(), at.y(), at.x(), at.y()};
  if (IsInsidePlot(state_, at.x(), at.y())) {
    ReadCursorAt(at);
    state_.ReadoutActive = 1;
    state_.ZoomBoxActive = 1;
  } else {
    state_.ReadoutActive = 0;
  }
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
  if (!state_.ZoomBoxActive) return;
  // The old band is invalidated before the corner moves and the new one after, so both areas
  // repaint.
  InvalidateLogicalRect(state_.ZoomBox);
  const QPoint at = Mapping().ToLogical(event->position().toPoint());
  // The corner is kept inside the plot; for example, with PlotTop 2000 and PlotBottom 18000, a y
  // of -500 becomes -2000.
  state_.ZoomBox.right = std::clamp(at.x(), state_.PlotLeft, state_.PlotRight);
  state_.ZoomBox.bottom = std::clamp(at.y(), -state_.PlotBottom, -state_.PlotTop);
  ReadCursorAt(at);
  InvalidateLogicalRect(state_.ZoomBox);
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
  // The flag is cleared first so that the repaint no longer draws the band.
  if (event->button() != Qt::LeftButton || !state_.ZoomBoxActive) return;
  state_.ZoomBoxActive = 0;
  InvalidateLogicalRect(state_.ZoomBox);
  // The state is copied before ApplyRubberBand changes state_, so FollowRangeCommand gets both the
  // old and the new ranges.
  const PlotState before = state_;
  FollowRangeCommand(ApplyRubberBand(state_), before);
}

void PlotView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint at = Mapping().ToLogical(event->position().toPoint());
  // A reload runs only while no worker is busy, so the resize below works on the files as they are
  // now.
  if (!CalcBusyFlag.load() && document_.UpdateFileTimes()) ReloadAndRescale();
  if (IsInsidePlot(state_, at.x(), at.y())) {
    ExecuteCommand(PlotCommand::kResizeWindow);
  } else {
    ExecuteCommand(PlotCommand::kResizeViewport);
    // Only the outside case stores the new plot size in the profile.
    SaveViewSettings();
  }
}

}  // namespace kor
