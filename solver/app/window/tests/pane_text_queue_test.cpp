#include "solver/app/window/pane_text_queue.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QThread>
#include <thread>
#include <vector>

#include "platform/ui/tests/ui_test_app.h"

namespace {

using kor::app::PaneTextQueue;

// Texts written from another thread arrive on the GUI thread, only the last
// one of each pane, and only when the GUI thread handles its events.
TEST(PaneTextQueue, LatestTextPerPaneAppliedOnTheGuiThread) {
  EnsureTestApplication();
  std::vector<std::pair<int, std::string>> applied;
  std::vector<bool> onGuiThread;
  PaneTextQueue queue([&](int pane, const std::string& text) {
    applied.emplace_back(pane, text);
    onGuiThread.push_back(QThread::currentThread() == QApplication::instance()->thread());
  });
  std::thread writer([&queue] {
    for (int i = 0; i < 1000; ++i) queue.Post(1, "progress " + std::to_string(i));
    queue.Post(0, "Start step 1");
    queue.Post(2, "flags");
  });
  writer.join();
  EXPECT_TRUE(applied.empty());  // nothing is shown from the writer's thread
  QApplication::processEvents();
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "Start step 1"}, {1, "progress 999"}, {2, "flags"}};
  EXPECT_EQ(applied, expected);
  EXPECT_EQ(onGuiThread, std::vector<bool>(3, true));
  // Nothing new: a second round applies nothing again.
  QApplication::processEvents();
  EXPECT_EQ(applied.size(), 3u);
}

// A queue that is gone before its queued call runs drops the call.
TEST(PaneTextQueue, DestroyedQueueDropsItsQueuedCall) {
  EnsureTestApplication();
  int applied = 0;
  {
    PaneTextQueue queue([&applied](int, const std::string&) { ++applied; });
    queue.Post(0, "never shown");
  }
  QApplication::processEvents();
  EXPECT_EQ(applied, 0);
}

}  // namespace
