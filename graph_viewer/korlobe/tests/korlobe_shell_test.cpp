// KORLOBE offscreen with its real profile file in a settings folder of its
// own per test: a pattern computed on the worker and plotted, the stored
// window rectangle, and the start-up choice of the file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QElapsedTimer>
#include <QScreen>
#include <QScrollBar>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "graph_viewer/korlobe/korlobe_program.h"
#include "graph_viewer/korlobe/tests/korlobe_shell_fixture.h"
#include "graph_viewer/tests/pattern_test_files.h"
#include "platform/ini_settings.h"
#include "platform/recent_file_list.h"
#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/plot/graph_figures.h"
#include "plot_framework/plot/plot_mapping.h"
#include "plot_framework/program/plot_program_shell.h"

namespace {

namespace fs = std::filesystem;
using kor::PlotProgramShell;
using kor::PlotView;
using korlobetest::KorlobeShellTest;

TEST_F(KorlobeShellTest, TheProgramsNamesProfileAndFrame) {
  PlotProgramShell shell(kor::KorlobeProgram());
  EXPECT_EQ(platform::ui::QtSettingsStore::ProfilePath(kor::kKorlobeProfileKey), ProfileFile());
  EXPECT_EQ(shell.frame().windowTitle(), "Zalen Directional Pattern Viewer");
  EXPECT_EQ(shell.frame().PaneCount(), 2);
  EXPECT_EQ(shell.frame().recentFiles().capacity(), 9);
  EXPECT_FALSE(shell.frame().acceptDrops());
  const platform::ui::AboutBoxInfo about = kor::KorlobeAboutInfo();
  EXPECT_EQ(about.manualPath, "viewers/korlobe.html");
  EXPECT_EQ(about.caption, "About  Zalen Directional Pattern Viewer");
}

// Broadside of 8 emitters λ/2 apart: the array factor 8 there, normalised
// by 1.001 times the peak, so -20 log10(1.001) dB; Kip 1 for equal
// amplitudes and phases.
TEST_F(KorlobeShellTest, AnEmitterFileIsComputedOnTheWorkerAndPlotted) {
  WriteDefaultListSettings();
  const std::string dat = WriteArrayOfEight();
  PlotProgramShell shell(kor::KorlobeProgram());
  ASSERT_TRUE(shell.StartUp(dat));
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  kor::GraphListDocument& list = view->document();
  ASSERT_EQ(list.ErrorText(), "");
  ASSERT_EQ(list.GraphCount(), 1);
  // The emitter file became a list beside it, and the document took it.
  EXPECT_EQ(list.GetPathName(), File("array8.dop"));
  EXPECT_EQ(shell.frame().ActiveDocument()->path(), File("array8.dop"));
  EXPECT_NE(patterntest::ReadText(File("array8.dop")).find("array8.DAT array8.DAT 1 1 1 1 1"),
            std::string::npos);

  const kor::PlotState& s = view->state();
  EXPECT_EQ(s.nYType, 3);
  EXPECT_EQ(s.nXType, 1);
  const std::vector<kor::WorldPoint>& points = view->graphPoints()[0].world;
  ASSERT_EQ(points.size(), 400u);
  const auto peak =
      std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y < b.y; });
  EXPECT_NEAR(peak->x, 90.0, 180.0 / 399);
  EXPECT_NEAR(peak->y, -20 * std::log10(1.001), 0.05);
  EXPECT_DOUBLE_EQ(s.Ymax, peak->y);

  const kor::GraphRecord& graph = list.Graph(0);
  const std::string legend = view->flavour().legend(graph, kor::FiguresOf(graph));
  EXPECT_EQ(legend, "-array8.DAT; Knd =  10.85dB; Kip =    1;");

  // The window's size, so the legend is in the picture too.
  const QSize size = view->viewport()->size();
  const QImage first = view->RenderImage(size);
  const QImage second = view->RenderImage(size);
  EXPECT_EQ(first, second);
  const kor::HimetricMapping mapping(96, 96);
  const QPointF top = mapping.ToDevice(kor::ToLogicalX(s, peak->x), kor::ToLogicalY(s, peak->y));
  EXPECT_EQ(first.pixel(top.toPoint()), kor::ToQColor(graph.Style.Color).rgb());
  // The legend's third row is empty: background.
  const QPointF row3 = mapping.ToDevice(static_cast<int>(1.15 * s.PlotRight) + 2000, -2300);
  ASSERT_TRUE(first.rect().contains(row3.toPoint()));
  EXPECT_EQ(first.pixel(row3.toPoint()), kor::ToQColor(list.Parameters().sDrawBckgrdColor).rgb());

  fs::create_directories(KOR_SCREENSHOT_DIR);
  EXPECT_TRUE(first.save(KOR_SCREENSHOT_DIR "/korlobe_plot.png"));
  EXPECT_TRUE(shell.frame().grab().save(KOR_SCREENSHOT_DIR "/korlobe_window_offscreen.png"));

  // The menu's Zoom +X reaches the view: X 0..180 halved, the pattern
  // computed anew over 45..135 degrees, and End moves it to 90..180.
  const auto menuAction = [&shell](const QString& text) -> QAction* {
    for (QAction* action : shell.frame().findChildren<QAction*>())
      if (action->text() == text) return action;
    return nullptr;
  };
  ASSERT_NE(menuAction("Zoom +X\tX"), nullptr);
  menuAction("Zoom +X\tX")->trigger();
  EXPECT_DOUBLE_EQ(s.Xmin, 45);
  EXPECT_DOUBLE_EQ(s.Xmax, 135);
  EXPECT_NEAR(view->graphPoints()[0].world.front().x, 45, 1e-9);
  EXPECT_NEAR(view->graphPoints()[0].world.back().x, 135, 1e-9);
  ASSERT_NE(menuAction("End\tEnd"), nullptr);
  menuAction("End\tEnd")->trigger();
  EXPECT_DOUBLE_EQ(s.Xmin, 90);
  EXPECT_DOUBLE_EQ(s.Xmax, 180);
  EXPECT_NEAR(view->graphPoints()[0].world.back().x, 180, 1e-9);
}

// Emitter files KORLOBE shows as any other: a name of 250 bytes, which
// leaves no room for the result name beside it, and a file an editor saved
// with the UTF-8 byte-order mark. Each gives the pattern of the same array
// under a plain name.
TEST_F(KorlobeShellTest, ALongNameAndAByteOrderMarkAreViewed) {
  WriteDefaultListSettings();
  const std::string plain = WriteArrayOfEight();
  const std::string text = patterntest::ReadText(plain);
  const std::string longName = File(std::string(246, 'n') + ".DAT");
  patterntest::WriteText(longName, text);
  const std::string marked = File("marked.DAT");
  patterntest::WriteText(marked, "\xEF\xBB\xBF" + text);
  std::vector<kor::WorldPoint> expected;
  {
    PlotProgramShell shell(kor::KorlobeProgram());
    ASSERT_TRUE(shell.StartUp(plain));
    PlotView* view = WaitForPlot(shell);
    ASSERT_NE(view, nullptr);
    expected = view->graphPoints()[0].world;
    ASSERT_EQ(expected.size(), 400u);
  }
  for (const std::string& dat : {longName, marked}) {
    SCOPED_TRACE(dat.size());
    PlotProgramShell shell(kor::KorlobeProgram());
    ASSERT_TRUE(shell.StartUp(dat));
    PlotView* view = WaitForPlot(shell);
    ASSERT_NE(view, nullptr);
    kor::GraphListDocument& list = view->document();
    ASSERT_EQ(list.ErrorText(), "");
    ASSERT_EQ(list.GraphCount(), 1);
    EXPECT_EQ(list.Graph(0).GraphicsName, fs::path(dat).filename().string());
    const std::vector<kor::WorldPoint>& points = view->graphPoints()[0].world;
    ASSERT_EQ(points.size(), expected.size());
    for (size_t i = 0; i < points.size(); i += 57)
      EXPECT_DOUBLE_EQ(points[i].y, expected[i].y) << i;
    EXPECT_EQ(
        view->Picture().graphs[0].legend.rfind("-" + list.Graph(0).GraphicsName + "; Knd =", 0),
        0u);
  }
}

// A FIFO or a folder at the result name ("<emitter file>~~tempDia1"): the
// pattern is plotted as with a writable name, the status bar says why the
// result file was not written, and the node stays.
TEST_F(KorlobeShellTest, AResultFileThatCannotBeWrittenLeavesThePatternAndIsSaid) {
  WriteDefaultListSettings();
  const std::string plain = WriteArrayOfEight();
  std::vector<kor::WorldPoint> expected;
  {
    PlotProgramShell shell(kor::KorlobeProgram());
    ASSERT_TRUE(shell.StartUp(plain));
    PlotView* view = WaitForPlot(shell);
    ASSERT_NE(view, nullptr);
    expected = view->graphPoints()[0].world;
    ASSERT_EQ(expected.size(), 400u);
    EXPECT_EQ(shell.frame().PaneText(0), "");
  }
  for (const bool fifo : {true, false}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    const std::string dat = File(fifo ? "fifo.DAT" : "folder.DAT");
    patterntest::WriteText(dat, patterntest::ReadText(plain));
    const std::string result = dat + "~~tempDia1";
    ASSERT_EQ(fifo ? mkfifo(result.c_str(), 0600) : mkdir(result.c_str(), 0700), 0);
    {
      PlotProgramShell shell(kor::KorlobeProgram());
      ASSERT_TRUE(shell.StartUp(dat));
      PlotView* view = WaitForPlot(shell);
      ASSERT_NE(view, nullptr);
      kor::GraphListDocument& list = view->document();
      ASSERT_EQ(list.ErrorText(), "");
      ASSERT_EQ(list.GraphCount(), 1);
      EXPECT_EQ(list.Graph(0).GraphicsName, fs::path(dat).filename().string());
      const std::vector<kor::WorldPoint>& points = view->graphPoints()[0].world;
      ASSERT_EQ(points.size(), expected.size());
      for (size_t i = 0; i < points.size(); i += 57)
        EXPECT_DOUBLE_EQ(points[i].y, expected[i].y) << i;
      EXPECT_EQ(shell.frame().PaneText(0).toStdString(),
                "Error when open output data file " + result + ": not a regular file");
    }
    EXPECT_EQ(fifo ? fs::is_fifo(result) : fs::is_directory(result), true);
  }
}

TEST_F(KorlobeShellTest, TheStoredRectangleIsRestoredAndAMaximisedCloseKeepsIt) {
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    profile.WriteString("#KORGROTS", "#INIWND", "100 900 50 700");
  }
  {
    PlotProgramShell shell(kor::KorlobeProgram());
    ASSERT_TRUE(shell.StartUp(""));
    const QWidget& window = shell.frame();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.x(), 100);
    EXPECT_EQ(window.y(), 50);
    EXPECT_EQ(window.x() + window.width(), 900);
    EXPECT_EQ(window.y() + window.height(), 700);
    ASSERT_TRUE(shell.frame().close());
  }
  EXPECT_EQ(StoredPlacement(), "100 900 50 700");
  {
    PlotProgramShell shell(kor::KorlobeProgram());
    ASSERT_TRUE(shell.StartUp(""));
    shell.frame().showMaximized();
    ASSERT_TRUE(shell.frame().close());
  }
  EXPECT_EQ(StoredPlacement(), "100 900 50 700");
}

TEST_F(KorlobeShellTest, WithoutAFileTheNextRecentFileThatExistsOpens) {
  patterntest::WriteText(File("b.dop"), "#KORGROTS\r\n");
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    profile.WriteString(platform::kRecentFileSection, "File1", File("deleted.dop"));
    profile.WriteString(platform::kRecentFileSection, "File2", File("b.dop"));
  }
  PlotProgramShell shell(kor::KorlobeProgram());
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->path(), File("b.dop"));
}

TEST_F(KorlobeShellTest, AnEmptyRecentListGivesANewDocument) {
  PlotProgramShell shell(kor::KorlobeProgram());
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->Title(), "KORVXOS1");
  PlotView* view = WaitForPlot(shell);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->document().ErrorText(), "number of graphic = 0");
}

// The whole window on a real X server (the test is run under xvfb-run by
// its own CTest entry, which sets KOR_XVFB_SCREENSHOT).
TEST(KorlobeWindow, ScreenshotUnderX) {
  if (!std::getenv("KOR_XVFB_SCREENSHOT") || !std::getenv("DISPLAY"))
    GTEST_SKIP() << "run by the screenshot entry under xvfb-run";
  const std::string folder = TestScratch() + "/korlobe_xvfb";
  fs::remove_all(folder);
  fs::create_directories(folder + "/files");
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  static int argc = 1;
  static char name[] = "KORLOBE";
  static char* argv[] = {name, nullptr};
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(argc, argv);
  {
    platform::ui::QtSettingsStore profile(folder + "/config/KOR Zedud/KORLOBE.ini");
    profile.WriteString("#KORGROTS", "#INIWND", "0 1200 0 860");
    profile.WriteString("#KORGROTS", "#KORGROTS",
                        "#nXType 1\x01#nYType 3\x01#Xmin 0\x01#Xmax 180\x01#nAFlagX 0\x01"
                        "#nAFlagY 1\x01#PointDrawFlag 1; 1;\x01");
  }
  const std::string dat = folder + "/files/array8.DAT";
  patterntest::WriteText(
      dat, patterntest::DatText(1.0, patterntest::LinearArray(std::vector<double>(8, 1.0),
                                                              patterntest::WavelengthMm(1.0) / 2)));
  // A list whose legend is long: a name with blanks, and the reason a
  // missing file failed.
  const std::string list = folder + "/files/three.dop";
  patterntest::WriteText(list,
                         "#KORGROTS\r\narray8.DAT \"Eight emitters half a wavelength apart\" 1 1 "
                         "1 1 1\r\narray8.DAT Whole_circle 1 1 0 1 1\r\n"
                         "missing.DAT Missing 1 1 1 1 1\r\n");
  PlotProgramShell shell(kor::KorlobeProgram());
  ASSERT_TRUE(shell.StartUp(list));
  QElapsedTimer clock;
  clock.start();
  PlotView* view = nullptr;
  while (clock.elapsed() < 120000 && !(view && view->dataReady() && !kor::CalcBusyFlag.load())) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    view = shell.ActiveView();
  }
  ASSERT_NE(view, nullptr);
  // Let the window manager-less server settle the last paints.
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  fs::create_directories(KOR_SCREENSHOT_DIR);
  const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
  ASSERT_FALSE(screen.isNull());
  EXPECT_TRUE(screen.save(KOR_SCREENSHOT_DIR "/korlobe_window_xvfb.png"));
  // The scroll range reaches the end of the longest legend row.
  const kor::HimetricMapping unscrolled(view->logicalDpiX(), view->logicalDpiY());
  EXPECT_GE(view->horizontalScrollBar()->maximum() + view->viewport()->width(),
            unscrolled.PixelsX(kor::PictureExtent(view->Picture()).width()));
  view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
  for (int i = 0; i < 20; ++i) QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(QGuiApplication::primaryScreen()->grabWindow(0).save(
      KOR_SCREENSHOT_DIR "/korlobe_window_xvfb_scrolled.png"));
  shell.frame().close();
}

}  // namespace
