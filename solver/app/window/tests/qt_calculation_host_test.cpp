#include "solver/app/window/qt_calculation_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <thread>

#include "platform/ui/tests/ui_test_app.h"

namespace {

using kor::app::QtCalculationHost;

// A calculation's request to start the field viewer reaches its own
// document's view only, on the GUI thread, after the worker has asked.
TEST(QtCalculationHost, FieldViewerRequestReachesOnlyItsOwnView) {
  EnsureTestApplication();
  QtCalculationHost first, second;
  int firstStarts = 0, secondStarts = 0;
  bool onGuiThread = false;
  first.SetFieldViewerStarter([&] {
    ++firstStarts;
    onGuiThread = QThread::currentThread() == QApplication::instance()->thread();
  });
  second.SetFieldViewerStarter([&] { ++secondStarts; });
  std::thread worker([&first] { first.StartFieldViewer(); });
  worker.join();
  EXPECT_EQ(firstStarts, 0);  // not from the worker's thread
  QApplication::processEvents();
  EXPECT_EQ(firstStarts, 1);
  EXPECT_EQ(secondStarts, 0);
  EXPECT_TRUE(onGuiThread);
}

// A request whose host is gone before the GUI thread gets to it is dropped.
TEST(QtCalculationHost, RequestOfAGoneHostIsDropped) {
  EnsureTestApplication();
  int starts = 0;
  {
    QtCalculationHost host;
    host.SetFieldViewerStarter([&starts] { ++starts; });
    host.StartFieldViewer();
  }
  QApplication::processEvents();
  EXPECT_EQ(starts, 0);
}

}  // namespace
