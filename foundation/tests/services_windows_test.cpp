/*
 * Checks the process-wide services the solver uses to reach its window: status pane texts, the
 * close request, the one-time start of the field viewer, the kept viewer process and the last run
 * result. Small fakes stand in for the frame, the view and the main window, and each one records
 * or counts what reaches it. Each test registers a fake through a setter, drives the service
 * functions and then inspects the fake. The frame and view tests unregister their fake with a null
 * pointer before it goes out of scope.
 */
#include <atomic>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/tests/services_test_fixture.h"

namespace {

class RecordingFrame : public platform::StatusSink {
 public:
  // Keeps every call in order, with its pane and redraw flag, so a test can compare the whole
  // sequence at once.
  void SetPaneText(int pane, const std::string& text, bool redrawWindow) override {
    calls.emplace_back(pane, text, redrawWindow);
  }
  std::vector<std::tuple<int, std::string, bool>> calls;
};

class CountingView : public platform::FieldViewerCommand {
 public:
  void RunFieldAndTopologyCommand() override { ++runs; }
  // Atomic because the many-threads test reads this count after eight threads may all have called
  // the command.
  std::atomic<int> runs{0};
};

class FakeMainWindow : public platform::MainWindowHandle {
 public:
  // Returning `exists` lets a test simulate a destroyed window while its handle stays registered.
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
  // The text must arrive unchanged, so its percent signs must not be treated as a format.
  SetStatusPane0Text("50% %d");  // shown as it is
  // A null text is expected to reach pane 1 as an empty string.
  SetStatusPane1Text(nullptr);
  ShowModelText();
  // Expected on pane 2 without a redraw, unlike the pane 0 and pane 1 setters, which redraw.
  ShowOutputFlags(1, 1, 0);
  using Call = std::tuple<int, std::string, bool>;
  EXPECT_EQ(frame.calls, (std::vector<Call>{
                             {0, "Step:1;Run Step 1", true},
                             {1, "nTmax 400", true},
                             {0, "50% %d", true},
                             {1, "", true},
                             {1, "Model: Double", true},
                             {2, "Output: Signal + Topology + Field", false},
                         }));
  // After unregistering, texts no longer reach the old frame, so its count stays at six.
  SetMainFrame(nullptr);
  SetStatusPane0("after");
  EXPECT_EQ(frame.calls.size(), 6u);
}

TEST_F(StatusPanes, NothingHappensWithoutAFrame) {
  // Only checks that these calls return quietly when no frame is registered.
  SetStatusPane0("x");
  ShowOutputFlags(1, 1, 1);
  SUCCEED();
}

TEST_F(StatusPanes, OutputFlagTexts) {
  struct {
    int topology, field, sync;
    const char* text;
  } cases[] = {
      {0, 0, 0, "Output: Signal"},
      {1, 0, 1, "Output: Signal"},
      {0, 1, 0, "Output: Signal + Field"},
      {1, 1, 0, "Output: Signal + Topology + Field"},
      {0, 1, 1, "Output: Signal + Field + Sinchronization"},
      {1, 1, 1, "Output: Signal + Topology + Field + Sinchronization"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OutputFlagsText(c.topology, c.field, c.sync), c.text)
        << c.topology << c.field << c.sync;
  EXPECT_EQ(GetModelName(), "Double Advanced");
}

class Windows : public ServicesTest {};

TEST_F(Windows, CloseIsPostedToAnExistingWindowUntilClosing) {
  FakeMainWindow window;
  PostCloseToMainWindow();  // none registered
  SetMainWindowHandle(&window);
  PostCloseToMainWindow();
  EXPECT_EQ(window.posted, 1);
  // A window that no longer exists receives no close, and the count stays at 1.
  window.exists = false;
  PostCloseToMainWindow();
  EXPECT_EQ(window.posted, 1);
  window.exists = true;
  // Once closing is set, no close is posted, even to a window that exists.
  SetClosing();
  EXPECT_EQ(IsClosing(), 1);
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
  // The once-flag belongs to the process, not to the view, so a newly registered view is not run.
  CountingView next;
  SetActiveView(&next);
  StartSyncFieldsViewerOnce();
  EXPECT_EQ(next.runs.load(), 0);
  SetActiveView(nullptr);
}

TEST_F(Windows, FieldViewerStartsOnceFromManyThreads) {
  CountingView view;
  SetActiveView(&view);
  std::vector<std::thread> threads;
  // Eight threads make 800 calls in all; a single run shows that the start is guarded against
  // races.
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
  // Before anything is stored, the process id is 0 and the handle is -1.
  EXPECT_EQ(none.processId, 0);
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
  // Together with "tail" the message is 1027 characters long, and only its first 1023 are kept.
  std::string longText(1023, 'm');
  SetLastRunMessage((longText + "tail").c_str());
  EXPECT_EQ(GetLastRunMessage(), longText);
  SetLastRunMessage(nullptr);
  EXPECT_EQ(GetLastRunMessage(), "");
}

TEST_F(RunResult, CodeIsKept) {
  SetRunResult(2);
  EXPECT_EQ(GetRunResult(), 2);
}

}  // namespace
