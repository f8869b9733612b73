/*
 * Checks the window services against recording fakes. Status texts go to the frame registered with
 * SetMainFrame as pane, text and redraw flag, with pane 2 never asking for a redraw. A close is
 * posted only to a registered window that still exists and only until closing is set. The field
 * viewer command runs at most once per process, even when called from many threads. The viewer
 * process info and the last run message are kept by value, and the message is limited to 1023
 * characters.
 */
#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/services/tests/services_test_fixture.h"

namespace {

class RecordingFrame : public platform::StatusSink {
 public:
  void SetPaneText(int pane, const std::string& text, bool redrawWindow) override {
    // Keeps each call as pane, text and redraw flag.
    calls.emplace_back(pane, text, redrawWindow);
  }
  std::vector<std::tuple<int, std::string, bool>> calls;
};

class CountingView : public platform::FieldViewerCommand {
 public:
  void RunFieldAndTopologyCommand() override { ++runs; }
  // Atomic because several threads count runs in the many-thread test.
  std::atomic<int> runs{0};
};

class FakeMainWindow : public platform::MainWindowHandle {
 public:
  bool IsWindow() const override { return exists; }
  void PostClose() override { ++posted; }
  bool exists = true;
  int posted = 0;
};

class StatusPanes : public ServicesTest {};

TEST_F(StatusPanes, TextsReachTheRegisteredFrame) {
  RecordingFrame frame;
  SetMainFrame(&frame);
  SetStatusPane0("Step:1;Run Step 1");
  SetStatusPane1("nTmax 400");
  SetStatusPane0Text("50% %d");  // shown as it is
  // A null text reaches the pane as an empty text.
  SetStatusPane1Text(nullptr);
  SetStatusPane1("Model: Double");
  SetStatusPane2("Output: Signal + Topology + Field");
  using Call = std::tuple<int, std::string, bool>;
  EXPECT_EQ(frame.calls, (std::vector<Call>{
                             {0, "Step:1;Run Step 1", true},
                             {1, "nTmax 400", true},
                             {0, "50% %d", true},
                             {1, "", true},
                             {1, "Model: Double", true},
                             {2, "Output: Signal + Topology + Field", false},
                         }));
  SetMainFrame(nullptr);
  SetStatusPane0("after");
  // Once the frame is unregistered, texts are dropped and the count stays at 6.
  EXPECT_EQ(frame.calls.size(), 6u);
}

TEST_F(StatusPanes, NothingReachesAFrameOnceItIsUnregistered) {
  RecordingFrame frame;
  SetMainFrame(&frame);
  SetMainFrame(nullptr);
  SetStatusPane0("x");
  SetStatusPane1Text("y");
  SetStatusPane2("z");
  EXPECT_TRUE(frame.calls.empty());
  // A frame registered later gets only the texts sent after it came.
  RecordingFrame next;
  SetMainFrame(&next);
  SetStatusPane2("w");
  SetMainFrame(nullptr);
  using Call = std::tuple<int, std::string, bool>;
  EXPECT_EQ(next.calls, (std::vector<Call>{{2, "w", false}}));
  EXPECT_TRUE(frame.calls.empty());
}

class Windows : public ServicesTest {};

TEST_F(Windows, CloseIsPostedToAnExistingWindowUntilClosing) {
  FakeMainWindow window;
  // With no window registered, the call only returns.
  PostCloseToMainWindow();  // none registered
  SetMainWindowHandle(&window);
  PostCloseToMainWindow();
  EXPECT_EQ(window.posted, 1);
  window.exists = false;
  // A window that no longer exists gets no close.
  PostCloseToMainWindow();
  EXPECT_EQ(window.posted, 1);
  window.exists = true;
  SetClosing();
  EXPECT_EQ(IsClosing(), 1);
  // Once closing is set, no close is posted even to an existing window.
  PostCloseToMainWindow();
  EXPECT_EQ(window.posted, 1);
}

TEST_F(Windows, FieldViewerStartsOncePerProcess) {
  StartSyncFieldsViewerOnce();  // no view yet: nothing, and nothing marked
  CountingView view;
  SetActiveView(&view);
  StartSyncFieldsViewerOnce();
  StartSyncFieldsViewerOnce();
  EXPECT_EQ(view.runs.load(), 1);
  CountingView next;
  SetActiveView(&next);
  // The start was marked as done by the first view, so a new view is never run.
  StartSyncFieldsViewerOnce();
  EXPECT_EQ(next.runs.load(), 0);
  SetActiveView(nullptr);
}

TEST_F(Windows, FieldViewerStartsOnceFromManyThreads) {
  CountingView view;
  SetActiveView(&view);
  std::vector<std::thread> threads;
  // Eight threads making 100 calls each must still give exactly one run.
  for (int i = 0; i < 8; ++i)
    threads.emplace_back([] {
      for (int k = 0; k < 100; ++k) StartSyncFieldsViewerOnce();
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(view.runs.load(), 1);
  SetActiveView(nullptr);
}

TEST_F(Windows, ViewerProcessIsKeptAsACopy) {
  ViewerProcessInfo none = GetViewerProcess();
  EXPECT_EQ(none.processId, 0);
  // Before anything is stored, the info holds process id 0 and handle -1.
  EXPECT_EQ(none.processHandle, -1);
  StoreViewerProcess({1234, 7});
  ViewerProcessInfo kept = GetViewerProcess();
  EXPECT_EQ(kept.processId, 1234);
  EXPECT_EQ(kept.processHandle, 7);
}

class RunResult : public ServicesTest {};

TEST_F(RunResult, LastRunMessageHoldsAtMost1023Characters) {
  EXPECT_EQ(GetLastRunMessage(), "");
  SetLastRunMessage("Step 2: error");
  EXPECT_EQ(GetLastRunMessage(), "Step 2: error");
  std::string longText(1023, 'm');
  SetLastRunMessage((longText + "tail").c_str());
  // A text of 1027 characters keeps its first 1023 only, dropping "tail".
  EXPECT_EQ(GetLastRunMessage(), longText);
  // A null message clears the kept text to empty.
  SetLastRunMessage(nullptr);
  EXPECT_EQ(GetLastRunMessage(), "");
}

TEST_F(RunResult, CodeIsKept) {
  SetRunResult(2);
  EXPECT_EQ(GetRunResult(), 2);
}

}  // namespace
