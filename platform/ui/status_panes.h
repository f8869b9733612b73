#pragma once
// The status bar's panes: permanent labels that show only what the program
// writes. Pane 0 takes the free width. Nothing else writes them: the main
// frame swallows Qt's status tips, and no "Ready" text exists.

#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <vector>

namespace platform::ui {

class StatusPanes {
 public:
  // Adds paneCount labels to bar. Requires: paneCount > 0.
  StatusPanes(QStatusBar& bar, int paneCount);

  int count() const { return static_cast<int>(labels_.size()); }
  // Panes outside 0 .. count() - 1 are ignored. GUI thread only.
  void SetText(int pane, const QString& text);
  QString Text(int pane) const;

 private:
  std::vector<QLabel*> labels_;  // owned by the bar
};

}  // namespace platform::ui
