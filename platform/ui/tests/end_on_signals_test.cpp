#include "platform/ui/end_on_signals.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <thread>

#include "ui_test_app.h"

namespace {

// A signal while a modal dialog of the window is open: the dialog is
// cancelled, the work is asked to stop (and asked again while the window
// closes), and the window closes once the dialog's loop has returned, as
// File > Exit would have closed it.
TEST(EndOnTerminationSignals, ASignalCancelsTheDialogStopsTheWorkAndClosesTheWindow) {
  EnsureTestApplication();
  QMainWindow window;
  window.show();
  int stops = 0;
  platform::ui::EndOnTerminationSignals endOnSignals(window, [&stops] { ++stops; });
  int dialogResult = -1;
  QTimer::singleShot(0, &window, [&] {
    QDialog dialog(&window);
    QTimer::singleShot(20, &dialog, [] { std::raise(SIGHUP); });
    dialogResult = dialog.exec();
  });
  for (int i = 0; i < 5000 && window.isVisible(); ++i) {
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(dialogResult, QDialog::Rejected);
  EXPECT_GE(stops, 1);
}

}  // namespace
