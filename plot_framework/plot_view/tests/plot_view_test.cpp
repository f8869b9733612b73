// The plot view offscreen over a list of small table files: the keys move
// the ranges as computed by hand, a changed file reloads at the timer, and
// a view destroyed during a reload waits for its worker.

#include "plot_framework/plot_view/plot_view.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/settings_store.h"
#include "platform/ui/test_support/drawn_texts.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/lists/list_file_text.h"
#include "plot_framework/lists/tests/table_loader.h"
#include "plot_framework/plot/plot_transform.h"
#include "plot_framework/plot_view/editor_question.h"
#include "plot_framework/test_support/test_flavours.h"

namespace {

namespace fs = std::filesystem;

// Returns at once: the tests drive the end of a reload themselves.
class NoWait : public ReloadWaiter {
 public:
  void Wait(QWidget*, const std::function<bool()>&) override {}
};

// Waits as the program does, without a window.
class EventWait : public ReloadWaiter {
 public:
  void Wait(QWidget*, const std::function<bool()>& done) override {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

// Counts the loads and range recomputations of every graph of a list.
struct LoadCounts {
  std::atomic<int> loads{0};
  std::atomic<int> recomputes{0};
};

class CountingLoader : public TableLoader {
 public:
  explicit CountingLoader(LoadCounts& counts) : TableLoader(nullptr), counts_(counts) {}
  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override {
    ++counts_.loads;
    return TableLoader::Load(path, numbers, range, progress);
  }
  GraphPoints Recompute(const GraphNumbers& numbers, const GraphRange& range) override {
    ++counts_.recomputes;
    return TableLoader::Recompute(numbers, range);
  }

 private:
  LoadCounts& counts_;
};

// Holds every load until released.
struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  bool entered = false;
  void Open() {
    std::lock_guard lock(mutex);
    open = true;
    changed.notify_all();
  }
};

class GatedLoader : public TableLoader {
 public:
  explicit GatedLoader(Gate& gate) : TableLoader(nullptr), gate_(gate) {}
  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override {
    std::unique_lock lock(gate_.mutex);
    gate_.entered = true;
    gate_.changed.wait(lock, [this] { return gate_.open; });
    lock.unlock();
    return TableLoader::Load(path, numbers, range, progress);
  }

 private:
  Gate& gate_;
};

class PlotViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::string(KOR_TEST_TMP_DIR) + "/view_" + info->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    Write("a.txt", "1 0\n2 0\n3 0\n2 0\n1 0\n");
    Write("hidden.txt", "1 0\n1 0\n");
    Write("l.agl",
          "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n"
          "a.txt A 1 1 1 1 1\nhidden.txt H 0 1 1 1 1\n");
  }

  void Write(const std::string& name, const std::string& text) {
    std::FILE* f = std::fopen(Path(name).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  // Moves a file's write time by seconds.
  void Touch(const std::string& name, int seconds) {
    struct stat st {};
    ASSERT_EQ(stat(Path(name).c_str(), &st), 0);
    timeval times[2] = {{st.st_mtime + seconds, 0}, {st.st_mtime + seconds, 0}};
    ASSERT_EQ(utimes(Path(name).c_str(), times), 0);
  }

  std::unique_ptr<GraphListDocument> MakeDocument(
      std::function<std::unique_ptr<FileGraphLoader>()> make) {
    auto doc = std::make_unique<GraphListDocument>(test_support::AngleListFlavour(std::move(make)),
                                                   profile_);
    doc->SetPathName(Path("l.agl"));
    return doc;
  }

  std::unique_ptr<PlotView> MakeView(
      GraphListDocument& doc, std::unique_ptr<ReloadWaiter> waiter = std::make_unique<EventWait>(),
      PlotViewHooks hooks = {}) {
    auto view = std::make_unique<PlotView>(doc, test_support::AnglePlotFlavour(), profile_,
                                           std::move(hooks), std::move(waiter));
    view->resize(800, 600);
    return view;
  }

  std::string folder_;
  platform::MemorySettingsStore profile_;
  LoadCounts counts_;
};

void SendMouse(QWidget& viewport, QEvent::Type type, Qt::MouseButton button, QPoint at) {
  const Qt::MouseButtons held =
      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, QPointF(at), viewport.mapToGlobal(QPointF(at)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(&viewport, &event);
}

void PressKey(QWidget& widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(&widget, &press);
}

TEST_F(PlotViewTest, KeysMoveTheRangesAsComputed) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  ASSERT_EQ(doc->ErrorText(), "");
  PlotState& s = view->state();
  struct Case {
    const char* what;
    int key;
    Qt::KeyboardModifiers modifiers;
    double xmin, xmax, ymin, ymax;  // before
    int autoX;
    double newXmin, newXmax, newYmin, newYmax;
    bool recomputes;
  };
  const Case cases[] = {
      {"Zoom +X", Qt::Key_X, Qt::NoModifier, 0, 4, 0, 1, 0, 1, 3, 0, 1, true},
      {"Zoom -X", Qt::Key_X, Qt::ShiftModifier, 0, 4, 0, 1, 0, -2, 6, 0, 1, true},
      {"Zoom +", Qt::Key_Plus, Qt::ShiftModifier, 0, 4, 0, 1, 0, 1, 3, 0.25, 0.75, false},
      {"Zoom -", Qt::Key_Minus, Qt::NoModifier, 0, 4, 0, 1, 0, -2, 6, -0.5, 1.5, false},
      {"X decrement", Qt::Key_Left, Qt::NoModifier, 0, 10, 0, 1, 0, -1, 9, 0, 1, true},
      {"X increment <", Qt::Key_Greater, Qt::ShiftModifier, 0, 10, 0, 1, 0, 1, 11, 0, 1, true},
      {"Y increment", Qt::Key_Up, Qt::NoModifier, 0, 4, 0, 1, 0, 0, 4, 0.1, 1.1, false},
      {"Y decrement V", Qt::Key_V, Qt::NoModifier, 0, 4, 0, 1, 0, 0, 4, -0.1, 0.9, false},
      {"Home", Qt::Key_Home, Qt::NoModifier, 1, 3, 0, 1, 0, 0, 2, 0, 1, true},
      {"End radians", Qt::Key_End, Qt::NoModifier, 1, 3, 0, 1, 0, 1.141592653589, 3.141592653589, 0,
       1, true},
      {"Home while X automatic", Qt::Key_Home, Qt::NoModifier, 1, 3, 0, 1, 1, 1, 3, 0, 1, false},
  };
  for (const Case& c : cases) {
    s.Xmin = c.xmin;
    s.Xmax = c.xmax;
    s.Ymin = c.ymin;
    s.Ymax = c.ymax;
    s.nAFlagX = c.autoX;
    s.nAFlagY = 0;
    const int recomputesBefore = counts_.recomputes;
    const double listXmin = doc->Parameters().Xmin;
    PressKey(*view, c.key, c.modifiers);
    if (c.autoX) {
      // Automatic X follows the points of the graph again; the command did nothing.
      EXPECT_EQ(counts_.recomputes, recomputesBefore) << c.what;
      continue;
    }
    EXPECT_NEAR(s.Xmin, c.newXmin, 1e-12) << c.what;
    EXPECT_NEAR(s.Xmax, c.newXmax, 1e-12) << c.what;
    EXPECT_NEAR(s.Ymin, c.newYmin, 1e-12) << c.what;
    EXPECT_NEAR(s.Ymax, c.newYmax, 1e-12) << c.what;
    EXPECT_EQ(s.nAFlagX, 0) << c.what;
    EXPECT_EQ(counts_.recomputes > recomputesBefore, c.recomputes) << c.what;
    // Every command wrote the ranges it moved to the list, and only those.
    const ParameterBlock& p = doc->Parameters();
    const bool movesX = c.newXmin != c.xmin || c.newXmax != c.xmax;
    const bool movesY = c.newYmin != c.ymin || c.newYmax != c.ymax;
    EXPECT_DOUBLE_EQ(p.Xmin, movesX ? c.newXmin : listXmin) << c.what;
    if (movesY) {
      EXPECT_DOUBLE_EQ(p.Ymax, c.newYmax) << c.what;
    }
  }
  // End in degrees.
  s.nXType = 1;
  s.nAFlagX = 0;
  s.Xmin = 1;
  s.Xmax = 3;
  PressKey(*view, Qt::Key_End);
  EXPECT_DOUBLE_EQ(s.Xmin, 178);
  EXPECT_DOUBLE_EQ(s.Xmax, 180);
}

TEST_F(PlotViewTest, AChangedVisibleFileReloadsAtTheTimerButNotWhileBusy) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  EXPECT_TRUE(view->fileTimer().isActive());
  EXPECT_EQ(view->fileTimer().interval(), 10000);
  const int loads = counts_.loads;
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads) << "nothing changed";
  Touch("hidden.txt", -5);
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads) << "a hidden graph's file is not watched";
  Touch("a.txt", -5);
  CalcBusyFlag = 1;  // another view's worker
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads);
  CalcBusyFlag = 0;
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads + 2) << "both graphs of the list are read again";
  EXPECT_TRUE(view->dataReady());
}

// The list rewritten by an editor (a new file renamed over it) before the
// timer noticed: a zoom reads it again and saves the zoom with the new line.
TEST_F(PlotViewTest, AZoomAfterTheListChangedOnDiskKeepsBothTheZoomAndTheNewLines) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_EQ(doc->GraphCount(), 2);
  Write("b.txt", "1 0\n2 0\n");
  Write("edited.agl",
        "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n"
        "a.txt A 1 1 1 1 1\nhidden.txt H 0 1 1 1 1\n! new\nb.txt B 1 1 1 1 1\n");
  ASSERT_EQ(std::rename(Path("edited.agl").c_str(), Path("l.agl").c_str()), 0);
  PressKey(*view, Qt::Key_Plus, Qt::ShiftModifier);
  // The save runs once the events queued behind the key are handled.
  EXPECT_TRUE(view->saveDue());
  QApplication::processEvents();
  EXPECT_FALSE(view->saveDue());
  EXPECT_EQ(doc->GraphCount(), 3);
  EXPECT_DOUBLE_EQ(view->state().Xmin, 1);
  std::ifstream in(Path("l.agl"), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(saved.find("\r\n#Xmin 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n! new\r\nb.txt B 1 1 1 1 1\r\n"), std::string::npos);
}

// A list that cannot be written: the plot stays and the status bar says so
// once, again only after a save went through in between.
TEST_F(PlotViewTest, AFailedSaveKeepsThePlotAndIsSaidOnce) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  std::vector<QString> said;
  PlotViewHooks hooks;
  hooks.status = [&said](int pane, const QString& text) {
    if (pane == 0 && text.startsWith("Not saved")) said.push_back(text);
  };
  auto view = MakeView(*doc, std::make_unique<EventWait>(), std::move(hooks));
  view->InitialUpdate();
  for (int k = 0; k < 2; ++k) {
    platform::AtomicFileWriter::FailNextCommitForTest();
    PressKey(*view, Qt::Key_Plus, Qt::ShiftModifier);
    view->FlushSave();
    EXPECT_EQ(view->Picture().content, PlotPicture::Content::kPlot);
  }
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].toStdString(),
            "Not saved: when write in data file " + Path("l.agl") + ": Input/output error");
  PressKey(*view, Qt::Key_Minus);
  view->FlushSave();
  platform::AtomicFileWriter::FailNextCommitForTest();
  PressKey(*view, Qt::Key_Plus, Qt::ShiftModifier);
  view->FlushSave();
  EXPECT_EQ(said.size(), 2u);
  EXPECT_EQ(doc->ErrorText(), "");
}

TEST_F(PlotViewTest, AViewDestroyedDuringAReloadWaitsForItsWorker) {
  Gate gate;
  auto doc = MakeDocument([&gate] { return std::make_unique<GatedLoader>(gate); });
  auto view = MakeView(*doc, std::make_unique<NoWait>());
  EXPECT_TRUE(view->StartCalculation());
  EXPECT_FALSE(view->dataReady());
  EXPECT_EQ(CalcBusyFlag.load(), 1);
  // Another start while the worker runs does nothing.
  EXPECT_FALSE(view->StartCalculation());
  // Opened by the events the destruction dispatches while it waits.
  QTimer::singleShot(0, [&gate] { gate.Open(); });
  view.reset();
  EXPECT_TRUE(gate.entered);
  EXPECT_EQ(CalcBusyFlag.load(), 0);
  // The document never adopted the set: the view that wanted it is gone.
  EXPECT_EQ(doc->GraphCount(), 0);
}

// X 0..4 and Y 0..1 over the plot 2000..18000 and -18000..-2000: a drag
// from (1, 0.75) to (3, 0.25) zooms both ranges; the read-out follows.
TEST_F(PlotViewTest, DraggingABoxZoomsAndReadsTheCursor) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  std::vector<std::pair<int, QString>> panes;
  PlotViewHooks hooks;
  hooks.status = [&panes](int pane, const QString& text) { panes.emplace_back(pane, text); };
  auto view = std::make_unique<PlotView>(*doc, test_support::AnglePlotFlavour(), profile_,
                                         std::move(hooks), std::make_unique<EventWait>());
  view->resize(800, 600);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  const HimetricMapping mapping = view->Mapping();
  const QPoint from = mapping.ToDevice(6000, -14000).toPoint();
  const QPoint to = mapping.ToDevice(14000, -6000).toPoint();
  QWidget& viewport = *view->viewport();
  SendMouse(viewport, QEvent::MouseButtonPress, Qt::LeftButton, from);
  EXPECT_EQ(view->state().ZoomBoxActive, 1);
  EXPECT_NEAR(view->state().CursorX, 1.0, 0.01);
  EXPECT_NEAR(view->state().CursorY, 0.25, 0.01);
  ASSERT_FALSE(panes.empty());
  EXPECT_EQ(panes.back().first, 0);
  EXPECT_TRUE(panes.back().second.startsWith("Radians=1")) << panes.back().second.toStdString();
  EXPECT_TRUE(panes.back().second.contains("; Amplitude=0.25"))
      << panes.back().second.toStdString();
  SendMouse(viewport, QEvent::MouseMove, Qt::LeftButton, to);
  SendMouse(viewport, QEvent::MouseButtonRelease, Qt::LeftButton, to);
  const PlotState& s = view->state();
  EXPECT_EQ(s.ZoomBoxActive, 0);
  EXPECT_NEAR(s.Xmin, 1.0, 0.01);
  EXPECT_NEAR(s.Xmax, 3.0, 0.01);
  EXPECT_NEAR(s.Ymin, 0.25, 0.01);
  EXPECT_NEAR(s.Ymax, 0.75, 0.01);
  EXPECT_EQ(s.nAFlagX, 0);
  EXPECT_EQ(s.nAFlagY, 0);
  EXPECT_DOUBLE_EQ(doc->Parameters().Xmax, s.Xmax);
}

TEST_F(PlotViewTest, ARightClickAsksForTheDialogOfItsPlace) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  std::vector<PlotCommand> asked;
  PlotViewHooks hooks;
  hooks.dialog = [&asked](PlotView&, PlotCommand dialog) { asked.push_back(dialog); };
  PlotView view(*doc, test_support::AnglePlotFlavour(), profile_, std::move(hooks),
                std::make_unique<EventWait>());
  view.resize(800, 600);
  const HimetricMapping mapping = view.Mapping();
  SendMouse(*view.viewport(), QEvent::MouseButtonPress, Qt::RightButton,
            mapping.ToDevice(10000, -10000).toPoint());
  SendMouse(*view.viewport(), QEvent::MouseButtonPress, Qt::RightButton,
            mapping.ToDevice(500, -500).toPoint());
  PressKey(view, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(asked, (std::vector<PlotCommand>{PlotCommand::kViewport, PlotCommand::kCharacteristics,
                                             PlotCommand::kCharacteristics}));
}

TEST_F(PlotViewTest, AReloadThatOutlivesItsWaitIsShownWhenDone) {
  Gate gate;
  auto doc = MakeDocument([&gate] { return std::make_unique<GatedLoader>(gate); });
  auto view = MakeView(*doc, std::make_unique<NoWait>());
  EXPECT_TRUE(view->StartCalculation());
  EXPECT_FALSE(view->dataReady());
  gate.Open();
  QElapsedTimer clock;
  clock.start();
  // A bound for a hung worker only.
  while (!view->dataReady() && clock.elapsed() < 60000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(view->dataReady());
  EXPECT_EQ(doc->GraphCount(), 2);
  EXPECT_EQ(CalcBusyFlag.load(), 0);
}

// The file check reloads a list that another program wrote (a key of its
// own in it); while that reload runs the user zooms. The reload, begun
// before the zoom, neither puts the older X range back into the view nor
// into the list: the zoom stays with the other program's key, and the
// graphs follow the zoomed range.
TEST_F(PlotViewTest, AZoomDuringAReloadOfTheFileCheckStays) {
  Gate gate;
  gate.open = true;
  auto doc = MakeDocument([&gate] { return std::make_unique<GatedLoader>(gate); });
  auto view = MakeView(*doc, std::make_unique<NoWait>());
  const auto waitUntilReady = [&view] {
    QElapsedTimer clock;
    clock.start();
    // A bound for a hung worker only.
    while (!view->dataReady() && clock.elapsed() < 60000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
  };
  view->InitialUpdate();
  waitUntilReady();
  ASSERT_TRUE(view->dataReady());
  ASSERT_EQ(view->state().Xmin, 0);
  ASSERT_EQ(view->state().Xmax, 4);
  {
    std::lock_guard lock(gate.mutex);
    gate.open = false;
    gate.entered = false;
  }
  // Another program renames its text over the list.
  Write("l.agl.new",
        "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n"
        "#EditorFileName my-editor\na.txt A 1 1 1 1 1\nhidden.txt H 0 1 1 1 1\n");
  ASSERT_EQ(std::rename(Path("l.agl.new").c_str(), Path("l.agl").c_str()), 0);
  view->OnFileTimer();
  ASSERT_FALSE(view->dataReady()) << "the file check started no reload";
  {
    // The worker has read the list and waits in the first load.
    std::unique_lock lock(gate.mutex);
    // The loader says nothing when it enters: looked at every 10 ms.
    for (int i = 0; i < 6000 && !gate.entered; ++i)
      gate.changed.wait_for(lock, std::chrono::milliseconds(10));
    ASSERT_TRUE(gate.entered);
  }
  PressKey(*view, Qt::Key_X);  // Zoom +X: X 0..4 becomes 1..3
  EXPECT_EQ(doc->Parameters().Xmin, 1);
  gate.Open();
  waitUntilReady();
  ASSERT_TRUE(view->dataReady());
  EXPECT_TRUE(doc->TookListKeys());
  EXPECT_EQ(doc->Parameters().EditorFileName, " my-editor");
  EXPECT_EQ(view->state().Xmin, 1);
  EXPECT_EQ(view->state().Xmax, 3);
  EXPECT_EQ(doc->Parameters().Xmin, 1);
  EXPECT_EQ(doc->Parameters().Xmax, 3);
  // The graph's points are spread over the zoomed range.
  ASSERT_EQ(doc->GraphCount(), 2);
  ASSERT_FALSE(doc->Graph(0).XValues.empty());
  EXPECT_EQ(doc->Graph(0).XValues.front(), 1);
  EXPECT_EQ(doc->Graph(0).XValues.back(), 3);
  view->FlushSave();
  std::ifstream in(Path("l.agl"), std::ios::binary);
  const std::string saved(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(saved.find("\r\n#Xmin 1\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("\r\n#Xmax 3\r\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("my-editor"), std::string::npos) << saved;
}

// Outside the plot a double click fits the plot to the window and keeps it
// in the profile; inside it makes both ranges automatic.
TEST_F(PlotViewTest, DoubleClicksByPlace) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  const HimetricMapping mapping = view->Mapping();
  SendMouse(*view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton,
            mapping.ToDevice(500, -500).toPoint());
  const QPoint corner =
      mapping.ToLogical(QPoint(view->viewport()->width(), view->viewport()->height()));
  const PlotState& s = view->state();
  EXPECT_EQ(s.PlotRight, static_cast<int>(0.7 * corner.x()));
  EXPECT_EQ(s.PlotBottom, static_cast<int>(-0.9 * corner.y()));
  EXPECT_EQ(profile_.ReadString("#KORGROTS", "#INIWNDVIEWPORT"),
            platform::FormatC("%d %d", s.PlotRight, s.PlotBottom));
  ASSERT_EQ(s.nAFlagX, 0);
  SendMouse(*view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton,
            mapping.ToDevice(s.PlotLeft + 100, -s.PlotBottom + 100).toPoint());
  EXPECT_EQ(s.nAFlagX, 1);
  EXPECT_EQ(s.nAFlagY, 1);
  // Automatic X over the points, which the loader spread over -pi..pi.
  EXPECT_NEAR(s.Xmin, -3.141592653589, 1e-12);
  EXPECT_NEAR(s.Xmax, 3.141592653589, 1e-12);
}

// A list whose ranges leave every point of its graph out (the ranges of a
// zoom into another) says so in the legend the window draws, a hidden graph
// never; a double click in the plot brings the graph back and the note goes.
TEST_F(PlotViewTest, AGraphOutsideTheViewSaysSoUntilADoubleClick) {
  Write("l.agl",
        "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 5\n#Ymax 6\n#nAFlagX 0\n#nAFlagY 0\n"
        "a.txt A 1 1 1 1 1\nhidden.txt H 0 1 1 1 1\n");
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  const auto legends = [&view] {
    std::vector<std::string> texts;
    for (const auto& graph : view->Picture().graphs) texts.push_back(graph.legend);
    return texts;
  };
  std::vector<std::string> shown = legends();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_TRUE(shown[0].ends_with(kOutsideViewNote)) << shown[0];
  EXPECT_EQ(shown[1].find(kOutsideViewNote), std::string::npos) << shown[1];
  // The window's own paint names it in the frame, within what it shows.
  const auto paintedNote = [&view] {
    platform::ui::test_support::TextRecordingDevice device(view->viewport()->size(), 96);
    view->viewport()->render(&device);
    std::vector<QString> inside;
    for (const auto& text : device.texts())
      if (QRectF(QPointF(0, 0), view->viewport()->size()).contains(text.at))
        inside.push_back(text.text);
    return inside;
  };
  const std::vector<QString> painted = paintedNote();
  EXPECT_NE(std::find(painted.begin(), painted.end(), "A"), painted.end());
  EXPECT_NE(std::find(painted.begin(), painted.end(), "outside the view; double-click for all"),
            painted.end());
  const PlotState& s = view->state();
  const HimetricMapping mapping = view->Mapping();
  SendMouse(
      *view->viewport(), QEvent::MouseButtonDblClick, Qt::LeftButton,
      mapping.ToDevice((s.PlotLeft + s.PlotRight) / 2, -(s.PlotTop + s.PlotBottom) / 2).toPoint());
  ASSERT_EQ(s.nAFlagX, 1);
  shown = legends();
  EXPECT_EQ(shown[0].find(kOutsideViewNote), std::string::npos) << shown[0];
  EXPECT_TRUE(view->Picture().silentGraphs.empty());
  const std::vector<QString> after = paintedNote();
  EXPECT_EQ(std::find(after.begin(), after.end(), "outside the view; double-click for all"),
            after.end());
}

TEST_F(PlotViewTest, PrintingDrawsThePlotOnAPdfPage) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  const std::string pdf = Path("plot.pdf");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  view->PrintTo(printer);
  std::FILE* f = std::fopen(pdf.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char head[5] = {};
  EXPECT_EQ(std::fread(head, 1, 4, f), 4u);
  std::fseek(f, 0, SEEK_END);
  EXPECT_GT(std::ftell(f), 1000);
  std::fclose(f);
  EXPECT_STREQ(head, "%PDF");
}

TEST_F(PlotViewTest, ViewSettingsComeFromTheProfile) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  struct Case {
    const char* viewport;
    int right, bottom, resizeAtFirstDraw;
  };
  for (const Case& c :
       {Case{"12000 9000", 12000, 9000, 0}, Case{"3000000000 9000", 18000, 18000, 1},
        Case{"12000", 18000, 18000, 1}, Case{"-5 9000", 18000, 18000, 1}}) {
    profile_.WriteString("#KORGROTS", "#INIWNDVIEWPORT", c.viewport);
    profile_.WriteString("#KORGROTS", "#KORGROTS_X_AXIES_FORMAT", "%5.2lf%%");
    profile_.WriteString("#KORGROTS", "#KORGROTS_POINTSIZE", "2.5");
    auto view = MakeView(*doc);
    view->InitialUpdate();
    EXPECT_EQ(view->state().PlotRight, c.right) << c.viewport;
    EXPECT_EQ(view->state().PlotBottom, c.bottom) << c.viewport;
    EXPECT_EQ(view->state().ResizeAtFirstDraw, c.resizeAtFirstDraw) << c.viewport;
    EXPECT_EQ(view->state().XAxisFormat, "%5.2lf%%");
    EXPECT_EQ(view->state().YAxisFormat, "%4.3lg");
    EXPECT_EQ(view->state().PointSize, 2.5);
  }
}

// A stored label format the check refuses (a hand edit, or one saved before
// widths were limited) is read as the default, so no start draws labels of
// millions of digits.
TEST_F(PlotViewTest, AStoredLabelFormatPastTheCheckIsReadAsTheDefault) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  profile_.WriteString("#KORGROTS", "#KORGROTS_X_AXIES_FORMAT", "%.2000000f");
  profile_.WriteString("#KORGROTS", "#KORGROTS_Y_AXIES_FORMAT", "%d");
  auto view = MakeView(*doc);
  view->InitialUpdate();
  EXPECT_EQ(view->state().XAxisFormat, "%4.3lg");
  EXPECT_EQ(view->state().YAxisFormat, "%4.3lg");
}

// A stored point size beyond what the Viewport dialog takes (a hand edit)
// is read as the default: a huge one would put the markers' corners past
// the coordinate range. The view then paints with its markers.
TEST_F(PlotViewTest, AStoredPointSizeOutOfRangeIsReadAsTheDefault) {
  struct Case {
    const char* stored;
    double read;
  } cases[] = {{"1e308", 1.0}, {"inf", 1.0}, {"-inf", 1.0},  {"nan", 1.0}, {"-1", 1.0},
               {"100.5", 1.0}, {"0", 0.0},   {"100", 100.0}, {"2.5", 2.5}};
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    profile_.WriteString("#KORGROTS", "#KORGROTS_POINTSIZE", c.stored);
    auto view = MakeView(*doc);
    view->InitialUpdate();
    EXPECT_EQ(view->state().PointSize, c.read);
    view->state().DrawPoint = 1;
    view->Rescale();
    view->resize(400, 300);
    EXPECT_FALSE(view->grab().isNull());
  }
}

TEST_F(PlotViewTest, AFlavourWithoutWorkerReloadsAtOnce) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  PlotFlavour flavour = test_support::AnglePlotFlavour();
  flavour.reloadOnWorker = false;
  PlotView view(*doc, flavour, profile_, PlotViewHooks{}, std::make_unique<NoWait>());
  EXPECT_TRUE(view.StartCalculation());
  EXPECT_TRUE(view.dataReady());
  EXPECT_EQ(doc->GraphCount(), 2);
  EXPECT_EQ(counts_.loads, 2);
  EXPECT_EQ(CalcBusyFlag.load(), 0);
}

}  // namespace

// A read-out taken before the axis units change is shown again in the new
// units at once, not only at the next click.
TEST_F(PlotViewTest, TheCursorReadOutFollowsAUnitChange) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  std::vector<std::pair<int, QString>> panes;
  PlotViewHooks hooks;
  hooks.status = [&panes](int pane, const QString& text) { panes.emplace_back(pane, text); };
  auto view = std::make_unique<PlotView>(*doc, test_support::AnglePlotFlavour(), profile_,
                                         std::move(hooks), std::make_unique<EventWait>());
  view->resize(800, 600);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  const QPoint at = view->Mapping().ToDevice(6000, -14000).toPoint();
  SendMouse(*view->viewport(), QEvent::MouseButtonPress, Qt::LeftButton, at);
  SendMouse(*view->viewport(), QEvent::MouseButtonRelease, Qt::LeftButton, at);
  const std::string oldX = AxisTypeName(view->flavour().xTypes, view->state().nXType);
  const std::string oldY = AxisTypeName(view->flavour().yTypes, view->state().nYType);
  const int newXType = view->state().nXType == 0 ? 1 : 0;
  const std::string newX = AxisTypeName(view->flavour().xTypes, newXType);
  ASSERT_NE(oldX, newX);
  panes.clear();
  view->state().nXType = newXType;
  view->Rescale();
  std::vector<QString> readOuts;
  for (const auto& [pane, text] : panes)
    if (pane == 0) readOuts.push_back(text);
  ASSERT_FALSE(readOuts.empty());
  EXPECT_TRUE(readOuts.back().startsWith(QString::fromStdString(newX + "=")))
      << readOuts.back().toStdString();
  EXPECT_TRUE(readOuts.back().contains(QString::fromStdString("; " + oldY + "=")));
  // Without a change of unit a redraw leaves the read-out alone.
  panes.clear();
  view->Rescale();
  for (const auto& [pane, text] : panes) EXPECT_NE(pane, 0) << text.toStdString();
}

// An Enter pressed by habit on the question before a list's editor command
// runs answers No; only the Yes button says yes.
TEST(EditorQuestion, EnterAnswersNo) {
  platform::ui::test_support::EnsureOffscreenTestApplication();
  for (const bool clickYes : {false, true}) {
    QTimer::singleShot(0, [clickYes] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      if (clickYes) return box->button(QMessageBox::Yes)->click();
      PressKey(*box, Qt::Key_Return);
    });
    EXPECT_EQ(AskToStartEditor(nullptr, "PLOTTER", "Start the editor?"), clickYes);
  }
}

namespace {

// Moves the write time of another file forward once, while it loads b.txt:
// that file changed during the reload, after it was read.
class ChangingLoader : public CountingLoader {
 public:
  ChangingLoader(LoadCounts& counts, std::string other, std::atomic<bool>& changed)
      : CountingLoader(counts), other_(std::move(other)), changed_(changed) {}
  GraphPoints Load(const std::string& path, const GraphNumbers& numbers, const GraphRange& range,
                   LoadProgress& progress) override {
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, "b.txt") == 0 &&
        !changed_.exchange(true)) {
      struct stat st {};
      stat(other_.c_str(), &st);
      const timeval times[2] = {{st.st_mtime + 7, 0}, {st.st_mtime + 7, 0}};
      utimes(other_.c_str(), times);
    }
    return CountingLoader::Load(path, numbers, range, progress);
  }

 private:
  std::string other_;
  std::atomic<bool>& changed_;
};

TEST_F(PlotViewTest, AFileChangedDuringTheReloadIsReloadedAtTheNextCheck) {
  Write("b.txt", "1 0\n2 0\n3 0\n2 0\n1 0\n");
  Write("l.agl",
        "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n"
        "a.txt A 1 1 1 1 1\nb.txt B 1 1 1 1 1\n");
  std::atomic<bool> changed{false};
  auto doc = MakeDocument([this, &changed] {
    return std::make_unique<ChangingLoader>(counts_, Path("a.txt"), changed);
  });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  ASSERT_TRUE(changed.load());
  const int loads = counts_.loads;
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads + 2) << "a.txt changed after it was read";
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads + 2) << "nothing changed since";
}

}  // namespace

namespace {

std::atomic<int> g_listWrites{0};
void CountListWrite(const std::string&) {
  ++g_listWrites;
}

// Keys held down queue their commands faster than a long list is written:
// the saves they ask for fold into one, written once the keys are handled.
TEST_F(PlotViewTest, QueuedSavesOfRangeCommandsFoldIntoOne) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_TRUE(view->dataReady());
  g_listWrites = 0;
  SetListWrittenHookForTest(CountListWrite);
  for (int k = 0; k < 10; ++k) {
    QCoreApplication::postEvent(view.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier));
  }
  QElapsedTimer clock;
  clock.start();
  while ((g_listWrites == 0 || view->saveDue()) && clock.elapsed() < 10000)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  SetListWrittenHookForTest(nullptr);
  EXPECT_EQ(g_listWrites.load(), 1);
  EXPECT_NEAR(view->state().Ymin, 1.0, 1e-9);
  std::ifstream in(Path("l.agl"), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(saved.find("\r\n#Ymin 1\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n#Ymax 2\r\n"), std::string::npos);
}

// The file check waits while a dialog of the list is open (what the dialog
// applies would undo a reload under it) and runs after it.
TEST_F(PlotViewTest, TheFileCheckWaitsWhileAListDialogIsOpen) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  int loadsInDialog = -1;
  PlotViewHooks hooks;
  hooks.dialog = [&](PlotView& view, PlotCommand) {
    Touch("a.txt", -5);
    const int before = counts_.loads;
    view.OnFileTimer();
    loadsInDialog = counts_.loads - before;
  };
  auto view = MakeView(*doc, std::make_unique<EventWait>(), std::move(hooks));
  view->InitialUpdate();
  PressKey(*view, Qt::Key_D, Qt::ControlModifier);
  EXPECT_EQ(loadsInDialog, 0);
  const int loads = counts_.loads;
  view->OnFileTimer();
  EXPECT_EQ(counts_.loads, loads + 2);
}

// A key changed in the list by an editor is shown after the file check,
// and the next zoom writes its own keys only: the editor's key stays.
TEST_F(PlotViewTest, KeysEditedOnDiskAreShownAndKeptByTheNextZoom) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  ASSERT_EQ(view->state().nYType, 0);
  const auto edit = [this](const std::string& text) {
    std::FILE* f = std::fopen(Path("l.agl").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 0), 0);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  };
  const std::string lines = "a.txt A 1 1 1 1 1\nhidden.txt H 0 1 1 1 1\n";
  edit("#ANGLELIST\n#nYType 2\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n" +
       lines);
  Touch("l.agl", 3);
  view->OnFileTimer();
  EXPECT_EQ(view->state().nYType, 2);
  // Before the next check: the editor's key, then a zoom of Y.
  edit("#ANGLELIST\n#nYType 3\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n" +
       lines);
  Touch("l.agl", 6);
  PressKey(*view, Qt::Key_Y);
  view->FlushSave();
  EXPECT_EQ(view->state().nYType, 3);
  EXPECT_NEAR(view->state().Ymax, 0.75, 1e-9);
  std::ifstream in(Path("l.agl"), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(saved.find("\r\n#nYType 3\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\n#Ymax 0.75\r\n"), std::string::npos);
}

}  // namespace

namespace {

// A window closed right after a zoom still saves it.
TEST_F(PlotViewTest, AZoomRightBeforeTheWindowClosesIsSaved) {
  auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
  auto view = MakeView(*doc);
  view->InitialUpdate();
  PressKey(*view, Qt::Key_Up);
  ASSERT_TRUE(view->saveDue());
  view.reset();
  std::ifstream in(Path("l.agl"), std::ios::binary);
  const std::string saved((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(saved.find("\r\n#Ymax 1.1\r\n"), std::string::npos);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A save that gives up (the list moved away, or not writable) leaves the
// changes in the window until a save takes them: the one tried before the
// window closes, once the list is back or writable again.
TEST_F(PlotViewTest, TheWindowHoldsChangesItsListDidNotTakeUntilASaveTakesThem) {
  struct Case {
    const char* what;
    std::function<void()> meddle;
    std::function<void()> mend;
    std::string unsavedFile;  // where the list is while the save gives up
  };
  const std::string list = Path("l.agl");
  const Case cases[] = {
      {"moved away", [&] { fs::rename(list, list + ".away"); },
       [&] { fs::rename(list + ".away", list); }, list + ".away"},
      {"not writable", [] { platform::AtomicFileWriter::FailNextCommitForTest(); }, [] {}, list},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
    std::vector<std::string> lost;
    PlotViewHooks hooks;
    hooks.changesLost = [&lost](const std::string& path) { lost.push_back(path); };
    auto view = MakeView(*doc, std::make_unique<EventWait>(), std::move(hooks));
    view->InitialUpdate();
    EXPECT_FALSE(view->HoldsUnsavedChanges());
    c.meddle();
    view->ExecuteCommand(PlotCommand::kZoomInY);  // Y 0..1 becomes 0.25..0.75
    view->FlushSave();
    EXPECT_TRUE(view->HoldsUnsavedChanges());
    EXPECT_EQ(ReadFile(c.unsavedFile).find("#Ymax 0.75"), std::string::npos);
    EXPECT_DOUBLE_EQ(view->state().Ymax, 0.75);
    c.mend();
    view->SaveBeforeClose();
    EXPECT_FALSE(view->HoldsUnsavedChanges());
    EXPECT_NE(ReadFile(list).find("\r\n#Ymax 0.75\r\n"), std::string::npos);
    view.reset();
    EXPECT_TRUE(lost.empty());
  }
}

// A window that ends holding such changes tries its list once more: saved
// when it is back, else said lost (by the list's name), unless the user
// chose to drop them.
TEST_F(PlotViewTest, AWindowThatEndsWithChangesItsListDidNotTakeSaysWhichList) {
  struct Case {
    const char* what;
    bool discard;
    bool back;
    bool lost;
  };
  const std::string list = Path("l.agl");
  const Case cases[] = {
      {"still gone", false, false, true},
      {"discarded", true, false, false},
      {"back before the end", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string read = ReadFile(list);
    auto doc = MakeDocument([this] { return std::make_unique<CountingLoader>(counts_); });
    std::vector<std::string> lost;
    PlotViewHooks hooks;
    hooks.changesLost = [&lost](const std::string& path) { lost.push_back(path); };
    auto view = MakeView(*doc, std::make_unique<EventWait>(), std::move(hooks));
    view->InitialUpdate();
    fs::rename(list, list + ".away");
    view->ExecuteCommand(PlotCommand::kZoomInY);
    view->FlushSave();
    ASSERT_TRUE(view->HoldsUnsavedChanges());
    if (c.discard) view->DiscardUnsavedChanges();
    EXPECT_EQ(view->HoldsUnsavedChanges(), !c.discard);
    if (c.back) fs::rename(list + ".away", list);
    view.reset();
    EXPECT_EQ(lost, c.lost ? std::vector<std::string>{list} : std::vector<std::string>{});
    if (c.back) {
      EXPECT_NE(ReadFile(list).find("\r\n#Ymax 0.75\r\n"), std::string::npos);
    } else {
      EXPECT_FALSE(fs::exists(list));
      EXPECT_EQ(ReadFile(list + ".away"), read);
    }
  }
}

}  // namespace
