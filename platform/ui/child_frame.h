#pragma once
// The child window of one view. It opens maximised, shows its document's
// title, and asks its document before it closes.

#include <QMdiSubWindow>

#include "platform/ui/document.h"

namespace platform::ui {

class ChildFrame : public QMdiSubWindow {
 public:
  // Takes view; document is borrowed and outlives the window.
  ChildFrame(Document& document, QWidget* view);

  Document& document() const { return document_; }
  QWidget* view() const { return widget(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Document& document_;
};

}  // namespace platform::ui
