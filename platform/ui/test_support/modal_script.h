#pragma once
// Drives modal dialogs in offscreen tests: the dialog under test runs its
// own event loop, and a timer acts on whichever modal dialog is up.

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform::ui::test_support {

// Each time a modal dialog is up, the next step of the script acts on it;
// a step returns true when it closed the dialog (the next step waits for
// the next dialog: the dialogs live on the stack, one may take the place
// of the one before).
class ModalScript {
 public:
  using Step = std::function<bool(QWidget* dialog)>;
  explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    timer_.start();
  }
  size_t done() const { return next_; }

 private:
  void Tick() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || !dialog->isVisible() || next_ >= steps_.size() || dialog == closed_) return;
    if (steps_[next_](dialog)) {
      closed_ = dialog;
      ++next_;
    }
  }
  std::vector<Step> steps_;
  size_t next_ = 0;
  QPointer<QWidget> closed_;  // null again once that dialog is gone
  QTimer timer_;
};

}  // namespace platform::ui::test_support
