#pragma once
// The child window of one view. It opens maximised, shows its document's
// title, and asks its document before it closes.

#include <QMdiSubWindow>
#include <functional>

#include "platform/ui/document.h"

namespace platform::ui {

class ChildFrame : public QMdiSubWindow {
 public:
  // Takes view; document is borrowed and outlives the window.
  ChildFrame(Document& document, QWidget* view);
  ~ChildFrame() override;

  // Called first thing in the destructor: the frame forgets the window
  // before Qt's part of it is taken down.
  void SetEndHandler(std::function<void(ChildFrame*)> handler) { endHandler_ = std::move(handler); }

  Document& document() const { return document_; }
  QWidget* view() const { return widget(); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  Document& document_;
  std::function<void(ChildFrame*)> endHandler_;
};

}  // namespace platform::ui
