#include "platform/ui/end_on_signals.h"

#include "platform/ui/close_after_dialogs.h"

namespace platform::ui {

namespace {
constexpr int kStopRepeatMs = 100;
}  // namespace

EndOnTerminationSignals::EndOnTerminationSignals(QWidget& window, std::function<void()> stopWork)
    : window_(&window), stopWork_(std::move(stopWork)) {
  handoff_ = std::make_unique<TerminationSignals>([this](int number) { Signalled(number); });
}

EndOnTerminationSignals::~EndOnTerminationSignals() {
  delete repeat_;  // it calls back into this object
}

void EndOnTerminationSignals::Signalled(int number) {
  if (!window_) return;
  if (stopWork_) stopWork_();
  // A later signal finds the close under way: the first one's requests go on.
  if (number > 1) return;
  if (stopWork_) {
    repeat_ = new QTimer(window_);
    QObject::connect(repeat_, &QTimer::timeout, window_, [this] { stopWork_(); });
    repeat_->start(kStopRepeatMs);
  }
  PostCloseAfterDialogs(*window_);
}

}  // namespace platform::ui
