/*
 * Supplies the default ReloadWaiter: a modal dialog showing the wait text, whose timer polls
 * done() every 100 ms and accepts the dialog once it turns true. exec() runs a nested event loop,
 * so the other windows keep painting during the wait.
 */
#include "plot_framework/plot_view/reload_wait.h"

#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "plot_framework/plot_view/plot_renderer.h"

namespace kor {

namespace {
constexpr int kPollMs = 100;

class ModalReloadWait : public ReloadWaiter {
 public:
  void Wait(QWidget* owner, const std::function<bool()>& done) override {
    // A worker that has already finished needs no dialog.
    if (done()) return;
    QDialog dialog(owner);
    dialog.setWindowTitle(QString::fromLatin1(kPlotWaitText));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QString::fromLatin1(kPlotWaitText), &dialog));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &dialog, [&] {
      if (done()) dialog.accept();
    });
    poll.start(kPollMs);
    // The worker may have ended between the first test and the timer.
    if (!done()) dialog.exec();
  }
};
}  // namespace

std::unique_ptr<ReloadWaiter> MakeReloadWaiter() {
  return std::make_unique<ModalReloadWait>();
}

}  // namespace kor
