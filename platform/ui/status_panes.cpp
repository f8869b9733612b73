#include "platform/ui/status_panes.h"

#include "platform/ui/shown_text_echo.h"

namespace platform::ui {
namespace {

// Minimum width of the panes after the first, so short texts do not make
// the bar jump.
constexpr int kMinimumPaneWidth = 120;

}  // namespace

StatusPanes::StatusPanes(QStatusBar& bar, int paneCount) {
  for (int i = 0; i < paneCount; ++i) {
    auto* label = new QLabel(&bar);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText);
    if (i > 0) label->setMinimumWidth(kMinimumPaneWidth);
    bar.addPermanentWidget(label, i == 0 ? 1 : 0);
    labels_.push_back(label);
  }
}

void StatusPanes::SetText(int pane, const QString& text) {
  if (pane < 0 || pane >= count()) return;
  labels_[pane]->setText(text);
  EchoPaneText(pane, text);
}

QString StatusPanes::Text(int pane) const {
  if (pane < 0 || pane >= count()) return QString();
  return labels_[pane]->text();
}

}  // namespace platform::ui
