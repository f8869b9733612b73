// Ornavux on a virtual display (xvfb-run), with OpenGL: it follows a
// process that publishes frames with synchronisation on in two views of
// one file, and kor_vxx in "D" mode starts it on a shipped example and
// ends it. Screenshots of the display go under the build tree for a
// person to look at.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "field_viewer/control/tests/control_test_support.h"
#include "field_viewer/control/view_commands.h"
#include "field_viewer/raw_frame_layout.h"
#include "field_viewer/scene/view_settings_profile.h"
#include "field_viewer/shell/auto_color_dialog.h"
#include "field_viewer/shell/ornavu_view.h"
#include "field_viewer/shell/ornavux_shell.h"
#include "field_viewer/shell/parameters_sheet.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/atomic_file.h"
#include "platform/frame_flag.h"
#include "platform/ini_settings.h"
#include "platform/recent_file_list.h"
#include "platform/tests/wait_until.h"
#include "platform/ui/application.h"
#include "platform/ui/qt_settings_store.h"

namespace {

namespace fs = std::filesystem;
using namespace kor;

constexpr int kStubNX = 80;
constexpr int kStubNY = 40;
constexpr int kStubFrames = 30;
// The bound of every wait for a state, in milliseconds.
constexpr int kBound = static_cast<int>(test::kWaitBound.count());
using test::WaitUntil;

QApplication& App() {
  static QApplication* app = [] {
    unsetenv("QT_QPA_PLATFORM");  // the virtual display's own platform
    const std::string runtime = std::string(KOR_TEST_TMP_DIR) + "/runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    static int argc = 1;
    static char name[] = "field_viewer_window_tests";
    static char* argv[] = {name, nullptr};
    return platform::ui::CreateApplication(argc, argv).release();
  }();
  return *app;
}

std::string Scratch(const std::string& name) {
  const std::string folder = std::string(KOR_TEST_TMP_DIR) + "/" + name;
  fs::remove_all(folder);
  fs::create_directories(folder + "/config");
  setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
  return folder;
}

void SaveScreen(const char* name) {
  QDir().mkpath(QStringLiteral(KOR_PICTURE_DIR));
  const QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const QString path = QStringLiteral(KOR_PICTURE_DIR "/") + QString::fromUtf8(name) + ".png";
  EXPECT_TRUE(image.save(path)) << path.toStdString();
}

// The nT of a time text "nT = %d ; t = ...", −1 for another text.
int StepOf(const QString& text) {
  if (!text.startsWith(QStringLiteral("nT = "))) return -1;
  return text.mid(5).section(' ', 0, 0).toInt();
}

// The processes running the program at path (their executable) whose
// parent is parent.
std::vector<pid_t> ChildrenRunning(const std::string& path, pid_t parent) {
  const fs::path wanted = fs::canonical(path);
  std::vector<pid_t> children;
  DIR* proc = opendir("/proc");
  while (dirent* entry = readdir(proc)) {
    const fs::path folder = fs::path("/proc") / entry->d_name;
    std::error_code error;
    const fs::path exe = fs::read_symlink(folder / "exe", error);
    if (error || exe != wanted) continue;
    // "pid (name) state ppid ...": the name may hold blanks, the last ')'
    // ends it.
    std::ifstream statFile(folder / "stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    const auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) == 2 && ppid == parent)
      children.push_back(static_cast<pid_t>(std::atoi(entry->d_name)));
  }
  closedir(proc);
  return children;
}

// Whether process pid still runs the program at path (not ended, not a
// zombie).
bool StillRuns(pid_t pid, const std::string& path) {
  const fs::path folder = fs::path("/proc") / std::to_string(pid);
  std::error_code error;
  const fs::path exe = fs::read_symlink(folder / "exe", error);
  if (error || exe != fs::canonical(path)) return false;
  std::ifstream statFile(folder / "stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// xdotool with arguments: its output, or nothing when it failed.
std::optional<QString> XDo(const QStringList& arguments) {
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), arguments);
  if (!xdotool.waitForFinished(kBound) || xdotool.exitStatus() != QProcess::NormalExit ||
      xdotool.exitCode() != 0)
    return std::nullopt;
  return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

bool HaveXdotool() {
  return !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
}

// The main window of process pid once it is shown, waited for up to ms;
// empty when it did not appear.
QString ShownWindowOf(qint64 pid, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) {
    const std::optional<QString> found =
        XDo({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--pid"), QString::number(pid), QStringLiteral("--name"),
             QStringLiteral("Zalen")});
    if (found && !found->isEmpty()) return found->section('\n', 0, 0);
    QThread::msleep(100);
  }
  return {};
}

// Waits up to ms for the frame at path to be marked shown.
bool WaitShown(const std::string& path, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (platform::ReadFrameFlag(path) != platform::FrameFlag::kShown && waited.elapsed() < ms)
    QThread::msleep(20);
  return platform::ReadFrameFlag(path) == platform::FrameFlag::kShown;
}

// Ornavux started on a virtual display with its own settings folder.
class OrnavuxProgram {
 public:
  OrnavuxProgram(const std::string& folder, const std::string& file) : folder_(folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(folder + "/config"));
    process_.setProcessEnvironment(environment);
    process_.start(QStringLiteral(KOR_ORNAVUX_PATH), {QString::fromStdString(file)});
  }
  ~OrnavuxProgram() {
    process_.kill();
    process_.waitForFinished(5000);
  }
  QProcess& process() { return process_; }
  // A view value as the program stored it last.
  std::string Stored(const std::string& name) const {
    return platform::ReadIniValue(folder_ + "/config/KOR Zedud/Ornavux.ini",
                                  "#KOR_GraphicsOutputFieldFile", "#KOR_GraphOutFld_" + name)
        .value_or("");
  }

 private:
  std::string folder_;
  QProcess process_;
};

// The window test's frames with an input port (and its "Inp 1" label) in
// the topology, or without a topology at all.
std::string WriteFrameWithInput(const std::string& folder, bool withTopology) {
  const std::string path = folder + (withTopology ? "/input.ex" : "/plain.ex");
  viewer_test::FieldHeaderLines h;
  h.nX = "20";
  h.nY = "12";
  viewer_test::WriteBytes(
      path, viewer_test::FieldHeader(h) + viewer_test::GridRows(20, 12, 8, viewer_test::Pattern));
  if (withTopology) {
    const viewer_test::BlockText input{"INPUT_X ", "", "0.001 0.006 0.002 0 3e-09 0 2 0 102 0", {}};
    std::string bytes = viewer_test::TopologyHeader(viewer_test::BlockListText({input}), "20", "12",
                                                    "0.001", "0", "0");
    bytes += viewer_test::GridRows(20, 12, 8, [](int, int) { return 1.0; });
    viewer_test::WriteBytes(folder + "/input.tt", bytes);
  }
  return path;
}

TEST(OrnavuxWindow, FollowsASynchronisedPublisherInTwoViews) {
  App();
  const std::string folder = Scratch("stub");
  const std::string path = folder + "/wave.ex";
  control_test::WriteTopology(folder + "/wave.tt", true, kStubNX, kStubNY, "0.0005");

  QProcess stub;
  stub.start(QStringLiteral(KOR_FRAME_STUB_PATH),
             {QString::fromStdString(path), QString::number(kStubFrames), QString::number(kStubNX),
              QString::number(kStubNY)});
  ASSERT_TRUE(stub.waitForStarted());
  QElapsedTimer waited;
  waited.start();
  ASSERT_TRUE(WaitUntil([&] { return fs::exists(path); }));

  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  platform::ui::Document* document = shell.frame().ActiveDocument();
  ASSERT_NE(document, nullptr);
  ASSERT_NE(shell.frame().NewWindow(*document), nullptr);
  shell.frame().showNormal();
  shell.frame().setGeometry(0, 0, 1000, 720);
  shell.frame().mdiArea()->tileSubWindows();
  const auto children = shell.frame().mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  auto* second = dynamic_cast<COrnavuView*>(children.back()->widget());
  ASSERT_NE(second, nullptr);
  // The second view shows the field as a surface in 3-D.
  second->Execute(view_command::kFieldSurface);
  second->Execute(view_command::kFieldLine);
  second->Execute(view_command::kField3D);
  for (int i = 0; i < 15; ++i) second->Execute(view_command::kRotateTop);
  second->Execute(view_command::kRotateRightY);

  // Pane 1 as it changes, until the stub has ended.
  std::vector<int> steps;
  while (stub.state() != QProcess::NotRunning && waited.elapsed() < kBound) {
    App().processEvents(QEventLoop::AllEvents, 5);
    const int step = StepOf(shell.frame().PaneText(1));
    if (step >= 0 && (steps.empty() || steps.back() != step)) steps.push_back(step);
  }
  App().processEvents();
  SaveScreen("ornavux_two_views");
  ASSERT_EQ(stub.state(), QProcess::NotRunning);
  // Exit code 0: no frame was written before the viewer had shown the last.
  EXPECT_EQ(stub.exitCode(), 0) << stub.readAllStandardError().toStdString();
  ASSERT_FALSE(steps.empty());
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);
  EXPECT_EQ(steps.back(), kStubFrames - 1);
  EXPECT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kShown);
  for (QMdiSubWindow* child : children) {
    auto* view = dynamic_cast<COrnavuView*>(child->widget());
    EXPECT_EQ(view->timeText(), QStringLiteral("nT = 29 ; t = 0.29 ns;"));
    EXPECT_EQ(view->controller().ErrorScreenText(), "");
  }
  ASSERT_TRUE(shell.frame().close());
}

// The sheet's four pages and the two colour dialogs as the display shows
// them, for a person to look at (their behaviour is tested offscreen).
TEST(OrnavuxWindow, TheDialogsAsShown) {
  App();
  const std::string folder = Scratch("dialogs");
  const std::string path = control_test::WriteFrame("dialogs.ex");
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
  ASSERT_NE(view, nullptr);
  QDir().mkpath(QStringLiteral(KOR_PICTURE_DIR));
  CKORDialogPropet& sheet = view->BeginParametersSheet();
  sheet.show();
  for (int page = 0; page < 4; ++page) {
    sheet.tabs().setCurrentIndex(page);
    App().processEvents();
    EXPECT_TRUE(sheet.grab().save(QStringLiteral(KOR_PICTURE_DIR "/sheet_page_%1.png").arg(page)));
  }
  sheet.cancelButton()->click();
  view->FinishParametersSheet(false);

  view->controller().Settings().ColorResolution = 1;
  view->Execute(view_command::kLevel);
  CColorLevelDlg* levels = view->levelDialog();
  ASSERT_NE(levels, nullptr);
  App().processEvents();
  const QImage levelImage = levels->grab().toImage();
  EXPECT_TRUE(levelImage.save(QStringLiteral(KOR_PICTURE_DIR "/level_dialog.png")));
  levels->reject();

  LevelColors table = view->controller().Settings().ColorZField;
  CKorASetColor autoColor;
  ASSERT_TRUE(autoColor.Begin(&table));
  autoColor.show();
  autoColor.findChild<QPushButton*>(QStringLiteral("Auto set Green"))->click();
  App().processEvents();
  EXPECT_TRUE(autoColor.grab().save(QStringLiteral(KOR_PICTURE_DIR "/auto_color_dialog.png")));
  autoColor.reject();
  ASSERT_TRUE(shell.frame().close());
}

// Keys pressed in the shown window reach the active view through the
// View menu's shortcuts, keypad chords included.
TEST(OrnavuxWindow, KeysReachTheActiveView) {
  App();
  Scratch("keys");
  const std::string path = control_test::WriteFrame("keys.ex");
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
  ASSERT_NE(view, nullptr);
  shell.frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.frame()));
  const ViewSettings before = view->controller().Settings();
  QTest::keyClick(view, Qt::Key_8, Qt::AltModifier | Qt::KeypadModifier);
  QTest::keyClick(view, Qt::Key_9, Qt::AltModifier | Qt::KeypadModifier);
  QTest::keyClick(view, Qt::Key_4, Qt::ControlModifier | Qt::KeypadModifier);
  QTest::keyClick(view, Qt::Key_S);
  const ViewSettings& after = view->controller().Settings();
  EXPECT_FLOAT_EQ(after.YTranslate, before.YTranslate + 0.04f);
  EXPECT_FLOAT_EQ(after.ZTranslate, before.ZTranslate + 0.04f);
  EXPECT_FLOAT_EQ(after.YAngle, before.YAngle - 2.0f);
  EXPECT_EQ(after.DrFlSurface, before.DrFlSurface ? 0 : 1);
  EXPECT_EQ(shell.viewMenu().action(view_command::kFieldSurface)->isChecked(),
            after.DrFlSurface != 0);
  ASSERT_TRUE(shell.frame().close());
}

// The solver started with "D" on an example: the viewer it starts follows
// every frame and ends with the solver.
void RunSolverInDMode(const std::string& task) {
  SCOPED_TRACE(task);
  const std::string folder = Scratch("solver_" + task);
  fs::copy_file(std::string(KOR_EXAMPLES_DIR) + "/" + task, folder + "/" + task);

  QProcess solver;
  solver.setWorkingDirectory(QString::fromStdString(folder));
  solver.start(QStringLiteral(KOR_VXX_PATH), {QStringLiteral("/D"), QString::fromStdString(task)});
  ASSERT_TRUE(solver.waitForStarted());
  QElapsedTimer waited;
  waited.start();
  // Only the viewer this solver started counts: other viewers may run on
  // the machine.
  const auto solverPid = static_cast<pid_t>(solver.processId());
  std::vector<pid_t> viewers;
  qint64 lastShot = -1000;
  while (solver.state() != QProcess::NotRunning && waited.elapsed() < 120000) {
    App().processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(20);
    if (waited.elapsed() - lastShot < 500) continue;
    for (const pid_t pid : ChildrenRunning(KOR_ORNAVUX_PATH, solverPid)) {
      if (std::find(viewers.begin(), viewers.end(), pid) == viewers.end()) viewers.push_back(pid);
      lastShot = waited.elapsed();
      // A picture of the screen before the viewer's window shows would be
      // black.
      if (!ShownWindowOf(pid, 1).isEmpty()) SaveScreen("kor_vxx_d_mode");
    }
  }
  ASSERT_EQ(solver.state(), QProcess::NotRunning);
  EXPECT_EQ(solver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(solver.exitCode(), 0) << solver.readAllStandardError().toStdString();
  ASSERT_FALSE(viewers.empty()) << "kor_vxx /D ran without starting Ornavux";
  const auto anyRuns = [&viewers] {
    return std::any_of(viewers.begin(), viewers.end(),
                       [](pid_t pid) { return StillRuns(pid, KOR_ORNAVUX_PATH); });
  };
  EXPECT_TRUE(WaitUntil([&] { return !anyRuns(); }));
  // The solver ends its viewer with SIGTERM: the viewer lets go of the frame
  // it showed last as on File > Exit, so no field file is left executable.
  int fieldFiles = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".ex") continue;
    ++fieldFiles;
    EXPECT_EQ(platform::ReadFrameFlag(entry.path().string()), platform::FrameFlag::kNew)
        << entry.path();
  }
  EXPECT_GT(fieldFiles, 0);
}

TEST(OrnavuxWindow, TheSolverInDModeStartsAndEndsTheViewer) {
  App();
  RunSolverInDMode("waveguide_two_ports.tpl");
  // The line's run ends right after the viewer has shown its last frame.
  RunSolverInDMode("straight_line.tpl");
}

// SIGTERM (how the solver ends its "D" viewer), SIGHUP (a closed terminal)
// and SIGINT end the viewer as File > Exit does: exit code 0, and the frame
// it had marked shown is new again for the next viewer.
TEST(OrnavuxWindow, ATerminationSignalEndsItAsExitDoes) {
  App();
  for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal);
    const std::string folder = Scratch("signal_" + std::to_string(signal));
    const std::string frame = WriteFrameWithInput(folder, false);
    OrnavuxProgram program(folder, frame);
    ASSERT_TRUE(program.process().waitForStarted());
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(WaitShown(frame, kBound));
    ASSERT_EQ(kill(static_cast<pid_t>(program.process().processId()), signal), 0);
    ASSERT_TRUE(program.process().waitForFinished(kBound));
    EXPECT_EQ(program.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process().exitCode(), 0);
    EXPECT_EQ(platform::ReadFrameFlag(frame), platform::FrameFlag::kNew);
  }
}

// The sixteen keypad chords of the key table as real X key events, with
// Num Lock off (KP_Up, ...) and on (KP_8, ...), to the running program; the
// angles and translations are read from its settings file.
TEST(OrnavuxWindow, KeypadChordsFromTheKeyboard) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("keypad");
  OrnavuxProgram program(folder, control_test::WriteFrame("keypad.ex"));
  const QString window = ShownWindowOf(program.process().processId(), kBound);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  struct Chord {
    const char* modifier;
    int digit;
    const char* value;  // the settings value that changes
    double change;
  };
  // The key table: Ctrl turns by 2 degrees, Alt moves by 0.04.
  const Chord chords[] = {
      {"ctrl", 4, "YAngle", -2.0},     {"ctrl", 6, "YAngle", 2.0},
      {"ctrl", 8, "XAngle", -2.0},     {"ctrl", 2, "XAngle", 2.0},
      {"ctrl", 1, "ZAngle", -2.0},     {"ctrl", 3, "ZAngle", -2.0},
      {"ctrl", 7, "ZAngle", 2.0},      {"ctrl", 9, "ZAngle", 2.0},
      {"alt", 6, "XTranslate", 0.04},  {"alt", 4, "XTranslate", -0.04},
      {"alt", 7, "ZTranslate", 0.04},  {"alt", 9, "ZTranslate", 0.04},
      {"alt", 1, "ZTranslate", -0.04}, {"alt", 3, "ZTranslate", -0.04},
      {"alt", 8, "YTranslate", 0.04},  {"alt", 2, "YTranslate", -0.04},
  };
  const char* const numLockOff[] = {"KP_End",   "KP_Down", "KP_Next", "KP_Left", "KP_Begin",
                                    "KP_Right", "KP_Home", "KP_Up",   "KP_Prior"};
  // The translations' defaults before any key: the settings file holds
  // every value after the first change.
  std::map<std::string, double> expected = {{"XAngle", 0.0},       {"YAngle", 0.0},
                                            {"ZAngle", 0.0},       {"XTranslate", -0.25},
                                            {"YTranslate", -0.25}, {"ZTranslate", -4.5}};
  for (const bool numLock : {false, true}) {
    if (numLock) {
      ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("Num_Lock")}));
    }
    for (const Chord& c : chords) {
      const QString key = numLock ? QStringLiteral("KP_%1").arg(c.digit)
                                  : QString::fromLatin1(numLockOff[c.digit - 1]);
      SCOPED_TRACE(QStringLiteral("%1+%2").arg(c.modifier, key).toStdString());
      expected[c.value] += c.change;
      ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("%1+%2").arg(c.modifier, key)}));
      // The program stores the value after the command; wait for it.
      QElapsedTimer waited;
      waited.start();
      double stored = std::nan("");
      while (waited.elapsed() < kBound) {
        const std::string text = program.Stored(c.value);
        if (!text.empty()) stored = std::strtod(text.c_str(), nullptr);
        if (std::fabs(stored - expected[c.value]) < 1e-4) break;
        QThread::msleep(20);
      }
      EXPECT_NEAR(stored, expected[c.value], 1e-4) << c.value;
    }
  }
  // Num Lock back off for the tests after this one on the display.
  XDo({QStringLiteral("key"), QStringLiteral("Num_Lock")});
  SaveScreen("ornavux_keypad");
}

// A FIFO named on the command line: the window appears at once with the
// refusal as its error screen, and the program answers keys.
TEST(OrnavuxWindow, AFifoOnTheCommandLineIsRefusedWithoutBlocking) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("fifo");
  const std::string fifo = folder + "/pipe.ex";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  OrnavuxProgram program(folder, fifo);
  const QString window = ShownWindowOf(program.process().processId(), kBound);
  ASSERT_FALSE(window.isEmpty()) << "no window";
  ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  // L toggles the field lines (on by default) and stores the settings.
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("l")}));
  QElapsedTimer waited;
  waited.start();
  EXPECT_TRUE(WaitUntil([&] { return program.Stored("DrFlLine") == "0"; }))
      << program.Stored("DrFlLine");
  EXPECT_FALSE(program.process().waitForFinished(100)) << "the program ended";
  QThread::msleep(300);
  SaveScreen("ornavux_fifo");
}

// Processor time of process pid so far (all its threads), in seconds.
double CpuSeconds(qint64 pid) {
  std::ifstream statFile("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return -1.0;
  // After the name: state, then fields 4 .. 13, then utime and stime.
  std::istringstream fields(stat.substr(close + 2));
  std::string field;
  for (int i = 3; i <= 13; ++i) fields >> field;
  unsigned long long user = 0, system = 0;
  fields >> user >> system;
  return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits up to ms for process pid to be at rest: a third of a second in
// which it used at most 30 ms of processor time.
bool WaitIdle(qint64 pid, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < ms) {
    const double before = CpuSeconds(pid);
    QThread::msleep(330);
    if (CpuSeconds(pid) - before <= 0.03) return true;
  }
  return false;
}

// The middle of a window of the display, from its geometry.
std::optional<QPoint> MiddleOf(const QString& window) {
  const std::optional<QString> shape =
      XDo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  if (!shape) return std::nullopt;
  std::map<QString, int> v;
  for (const QString& line : shape->split('\n'))
    v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
  return QPoint(v["X"] + v["WIDTH"] / 2, v["Y"] + v["HEIGHT"] / 2);
}

// The 200 x 200 pixels around the middle of a window as the display shows
// them; null when the window is not found.
QImage MiddlePicture(const QString& window) {
  const std::optional<QPoint> middle = MiddleOf(window);
  if (!middle) return {};
  return QGuiApplication::primaryScreen()
      ->grabWindow(0, middle->x() - 100, middle->y() - 100, 200, 200)
      .toImage();
}

// Whether a picture holds a drawing: more than one colour. The view is
// plain black until it has drawn a frame.
bool HoldsADrawing(const QImage& picture) {
  if (picture.isNull()) return false;
  const QRgb first = picture.pixel(0, 0);
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixel(x, y) != first) return true;
    }
  }
  return false;
}

// Waits up to ms for the middle of window to show a drawing other than
// before (any drawing when before is null): the program has drawn what it
// was asked to, which marking a frame shown or storing a setting comes
// ahead of. That picture, null when none came.
QImage WaitNewPicture(const QString& window, const QImage& before, int ms) {
  QImage picture;
  const auto drawnAnew = [&] {
    picture = MiddlePicture(window);
    return HoldsADrawing(picture) && picture != before;
  };
  return WaitUntil(drawnAnew, std::chrono::milliseconds(ms)) ? picture : QImage();
}

// The shown frame's file removed, or a FIFO put at its name, while the
// program runs, in 2-D and in 3-D: the timer keeps trying, but a tick that
// read nothing draws nothing, so the program stays near idle; the next
// frame written is shown at once.
TEST(OrnavuxWindow, AFrameGoneFromItsNameCostsNoRedraws) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("frame_gone");
  const std::string path = folder + "/wg.ex";
  constexpr int kNX = 240, kNY = 160;
  viewer_test::FieldHeaderLines header;
  header.nX = std::to_string(kNX);
  header.nY = std::to_string(kNY);
  const auto publish = [&](int nT) {
    header.nT = std::to_string(nT);
    viewer_test::WriteBytes(
        path + ".new",
        viewer_test::FieldHeader(header) + viewer_test::GridRows(kNX, kNY, 8, [nT](int i, int j) {
          return std::sin(0.1 * i + 0.07 * j + nT);
        }));
    return std::rename((path + ".new").c_str(), path.c_str()) == 0;
  };
  control_test::WriteTopology(folder + "/wg.tt", false, kNX, kNY);
  ASSERT_TRUE(publish(1));
  OrnavuxProgram program(folder, path);
  const qint64 pid = program.process().processId();
  const QString window = ShownWindowOf(pid, kBound);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(WaitShown(path, kBound));
  // The frame is marked shown once its redraw is asked for; the picture
  // comes later. The processor time counted below is the ticks' alone only
  // after it: a busy machine can starve the drawing so long that no
  // stretch of low processor use tells that the program is at rest.
  QImage shown = WaitNewPicture(window, QImage(), kBound);
  ASSERT_FALSE(shown.isNull()) << "the first frame is drawn";
  int nT = 1;
  for (const bool threeD : {false, true}) {
    if (threeD) {
      ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
      ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("d")}));
      ASSERT_TRUE(WaitUntil([&] { return program.Stored("Fl23D") == "1"; }));
      shown = WaitNewPicture(window, shown, kBound);
      ASSERT_FALSE(shown.isNull()) << "the frame is drawn in 3-D";
    }
    for (const bool fifo : {false, true}) {
      SCOPED_TRACE(std::string(threeD ? "3-D, " : "2-D, ") + (fifo ? "a FIFO" : "removed"));
      ASSERT_EQ(std::remove(path.c_str()), 0);
      if (fifo) {
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      }
      // About 40 ticks of the 50 ms timer; a redraw on each would cost a
      // third of a processor and more.
      const double before = CpuSeconds(pid);
      QThread::msleep(2000);
      const double used = CpuSeconds(pid) - before;
      EXPECT_LT(used, 0.3) << "processor seconds in 2 s";
      // The program followed all along: the next frame is shown and drawn.
      ASSERT_TRUE(publish(++nT));
      ASSERT_TRUE(WaitShown(path, kBound));
      shown = WaitNewPicture(window, shown, kBound);
      ASSERT_FALSE(shown.isNull()) << "frame " << nT << " is drawn";
    }
  }
  SaveScreen("ornavux_frame_back");
}

// The part of the pixels around the middle of a window of the display
// that are coloured other than the texts' yellow (neither grey, black nor
// yellow): high for a field drawn as a surface, 0 for the error screen,
// however large its letters.
double ColouredPart(const QString& window) {
  const std::optional<QPoint> middle = MiddleOf(window);
  if (!middle) return -1.0;
  const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
  const int cx = middle->x(), cy = middle->y();
  int coloured = 0, all = 0;
  for (int y = cy - 100; y < cy + 100; y += 4) {
    for (int x = cx - 100; x < cx + 100; x += 4) {
      if (!screen.rect().contains(x, y)) continue;
      const QColor c = screen.pixelColor(x, y);
      ++all;
      const bool yellow = c.hue() >= 50 && c.hue() <= 70;
      coloured += c.saturation() > 60 && c.value() > 40 && !yellow;
    }
  }
  return all ? static_cast<double>(coloured) / all : -1.0;
}

// Waits up to ms for the field's colours around the middle of window;
// the part last seen.
double WaitColoured(const QString& window, int ms) {
  QElapsedTimer waited;
  waited.start();
  double part = ColouredPart(window);
  while (part <= 0.5 && waited.elapsed() < ms) {
    QThread::msleep(100);
    part = ColouredPart(window);
  }
  return part;
}

// Waits up to ms for a stored view value to pass a test.
bool WaitStored(const OrnavuxProgram& program, const std::string& name,
                const std::function<bool(const std::string&)>& test, int ms) {
  QElapsedTimer waited;
  waited.start();
  while (!test(program.Stored(name)) && waited.elapsed() < ms) QThread::msleep(20);
  return test(program.Stored(name));
}
bool WaitStored(const OrnavuxProgram& program, const std::string& name, const std::string& text,
                int ms) {
  return WaitStored(
      program, name, [&text](const std::string& stored) { return stored == text; }, ms);
}

// The frame's file renamed away for a moment and back (so still marked
// shown) while the program shows it: "+", D and the sheet's OK then work
// on the frame on the screen, in its grid step, and the picture stays,
// instead of "number of point along X axies < 2" on an empty document.
// Then File > New: zoom keys in the empty view store no window. The
// profile the program starts with holds an angle and a font height out of
// range, read as the defaults.
TEST(OrnavuxWindow, AFrameRenamedAwayAndBackStaysForTheCommands) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("renamed_away");
  const std::string path = folder + "/f.ex";
  // 0.2 mm steps: "+" halves the 3.8 mm wide grid to its middle 1.9 mm;
  // with the 1 mm step of an empty document it would keep 2 mm.
  constexpr int kNX = 20, kNY = 14;
  viewer_test::FieldHeaderLines header;
  header.nX = std::to_string(kNX);
  header.nY = std::to_string(kNY);
  header.delta = "0.0002";
  viewer_test::WriteBytes(
      path, viewer_test::FieldHeader(header) + viewer_test::GridRows(kNX, kNY, 8, [](int i, int j) {
              return std::sin(0.4 * i) * std::cos(0.3 * j);
            }));
  control_test::WriteTopology(folder + "/f.tt", false, kNX, kNY, "0.0002");
  {
    platform::ui::QtSettingsStore profile(
        platform::ui::QtSettingsStore::ProfilePath(kOrnavuxProfileKey));
    const std::string prefix = "#KOR_GraphOutFld_";
    for (const auto& [name, value] :
         std::map<std::string, std::string>{{"DrFlSurface", "1"},
                                            {"DrFlLine", "0"},
                                            {"XAngle", "1e30"},
                                            {"FontAxies", "100000 0 400 0 3 1 0 0 0 0 0 0 0"}})
      profile.WriteString(kFieldViewSettingsSection, prefix + name, value);
  }
  OrnavuxProgram program(folder, path);
  const QString window = ShownWindowOf(program.process().processId(), kBound);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(WaitShown(path, kBound));
  EXPECT_GT(WaitColoured(window, kBound), 0.5) << "the field as a surface";
  SaveScreen("ornavux_renamed_away_before");

  const std::string away = folder + "/away";
  ASSERT_EQ(std::rename(path.c_str(), away.c_str()), 0);
  QThread::msleep(1000);  // twenty ticks read no frame
  ASSERT_EQ(std::rename(away.c_str(), path.c_str()), 0);
  ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("plus")}));
  // The program writes the values one after another: each is waited for.
  ASSERT_TRUE(WaitStored(program, "FlXSize", "0", kBound)) << "+ was not taken";
  EXPECT_TRUE(WaitStored(program, "Xmin", "0.00095", kBound)) << program.Stored("Xmin");
  EXPECT_TRUE(WaitStored(program, "Xmax", "0.00285", kBound)) << program.Stored("Xmax");
  // Read as the defaults, and so stored with the first command.
  EXPECT_TRUE(WaitStored(program, "XAngle", "0", kBound)) << program.Stored("XAngle");
  const auto defaultHeight = [](const std::string& stored) {
    const int height = std::atoi(stored.c_str());
    return !stored.empty() && height >= 0 && height < 100;
  };
  EXPECT_TRUE(WaitStored(program, "FontAxies", defaultHeight, kBound))
      << program.Stored("FontAxies");
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("d")}));
  ASSERT_TRUE(WaitStored(program, "Fl23D", "1", kBound)) << "D was not taken";
  EXPECT_GT(WaitColoured(window, kBound), 0.5) << "the picture after + and D";
  SaveScreen("ornavux_renamed_away_zoomed_3d");

  // The sheet by the right button, shown, and left with Enter (OK).
  const std::optional<QString> shape =
      XDo({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
  ASSERT_TRUE(shape);
  std::map<QString, int> v;
  for (const QString& line : shape->split('\n'))
    v[line.section('=', 0, 0)] = line.section('=', 1).toInt();
  ASSERT_TRUE(XDo({QStringLiteral("mousemove"), QString::number(v["X"] + v["WIDTH"] / 2),
                   QString::number(v["Y"] + v["HEIGHT"] / 2)}));
  ASSERT_TRUE(XDo({QStringLiteral("click"), QStringLiteral("3")}));
  // The sheet's own window (the search may name the main window too).
  const auto sheetWindow = [&]() -> QString {
    const std::optional<QString> found =
        XDo({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
             QString::number(program.process().processId()), QStringLiteral("--name"),
             QStringLiteral("^Parameters$")});
    for (const QString& id : found ? found->split('\n') : QStringList())
      if (!id.isEmpty() && id != window) return id;
    return {};
  };
  QString sheet;
  ASSERT_TRUE(WaitUntil([&] { return !(sheet = sheetWindow()).isEmpty(); }))
      << "the sheet did not open";
  QThread::msleep(200);
  SaveScreen("ornavux_renamed_away_sheet");
  const std::string pageBefore = program.Stored("PropertyPageNumber");
  ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), sheet}));
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("Return")}));
  ASSERT_TRUE(WaitUntil([&] { return sheetWindow().isEmpty(); })) << "the sheet stayed open";
  EXPECT_GT(WaitColoured(window, kBound), 0.5) << "the picture after the sheet's OK";
  SaveScreen("ornavux_renamed_away_sheet_ok");
  // OK gave back the window it showed, in the frame's own steps.
  EXPECT_EQ(program.Stored("Xmin"), "0.00095");
  EXPECT_EQ(program.Stored("FlXSize"), "0");

  // File > New, then "+" and the arrows in its empty view; L after them
  // shows when the keys have been handled.
  // The new document's view takes the keys once the title names it.
  const std::optional<QString> titleBefore = XDo({QStringLiteral("getwindowname"), window});
  ASSERT_TRUE(titleBefore);
  ASSERT_TRUE(XDo({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window}));
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("ctrl+n")}));
  ASSERT_TRUE(WaitUntil([&] {
    return XDo({QStringLiteral("getwindowname"), window}) != titleBefore;
  })) << "File > New named no new document";
  for (const char* key : {"plus", "minus", "Left", "Up"})
    ASSERT_TRUE(XDo({QStringLiteral("key"), QString::fromLatin1(key)}));
  ASSERT_TRUE(XDo({QStringLiteral("key"), QStringLiteral("l")}));
  ASSERT_TRUE(WaitStored(program, "DrFlLine", "1", kBound)) << "L was not taken";
  ASSERT_TRUE(WaitStored(program, "EpsParam", "0 80 0 0 1 0 -1 0", kBound));  // written last
  SaveScreen("ornavux_renamed_away_new_document");
  EXPECT_EQ(program.Stored("Xmin"), "0.00095");
  EXPECT_EQ(program.Stored("Xmax"), "0.00285");
  EXPECT_EQ(program.Stored("FlXSize"), "0");
}

// The error screen after the view has drawn labels is the same picture as
// on a view that never drew any text.
TEST(OrnavuxWindow, TheErrorScreenAfterLabelsIsReadable) {
  App();
  const std::string folder = Scratch("error_screen");
  const std::string error = "Can't open topology file /tmp/run/wave.tt";
  const auto errorPicture = [&](const std::string& file, const char* shot) {
    OrnavuxShell shell;
    EXPECT_TRUE(shell.StartUp(file));
    shell.frame().showNormal();
    shell.frame().setGeometry(0, 0, 900, 600);
    auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
    if (!view) return QImage();
    for (int i = 0; i < 10; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    view->controller().Scene().Error.SetErrorString(error);
    view->RedrawNow();
    App().processEvents();
    const QImage picture = view->Picture();
    SaveScreen(shot);
    shell.frame().close();
    return picture;
  };
  // First the view whose picture held "Inp 1".
  const QImage afterLabels = errorPicture(WriteFrameWithInput(folder, true), "error_after_labels");
  const QImage clean = errorPicture(WriteFrameWithInput(folder, false), "error_without_labels");
  ASSERT_FALSE(clean.isNull());
  ASSERT_EQ(afterLabels.size(), clean.size());
  int lit = 0, different = 0;
  for (int y = 0; y < clean.height(); ++y) {
    for (int x = 0; x < clean.width(); ++x) {
      lit += (clean.pixel(x, y) & 0xFFFFFF) != 0;
      different += clean.pixel(x, y) != afterLabels.pixel(x, y);
    }
  }
  EXPECT_GT(lit, 100);  // the text is there
  EXPECT_EQ(different, 0);
}

// Pictures for a person to look at: the shipped example zoomed in with
// every edge of its insert, and the Window menu with two documents, one in
// two views.
TEST(OrnavuxWindow, ZoomedExampleAndTheWindowMenu) {
  App();
  const std::string folder = Scratch("example");
  const std::string task = "waveguide_two_ports.tpl";
  fs::copy_file(std::string(KOR_EXAMPLES_DIR) + "/" + task, folder + "/" + task);
  QProcess solver;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));  // headless batch run
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  solver.setProcessEnvironment(environment);
  solver.setWorkingDirectory(QString::fromStdString(folder));
  solver.start(QStringLiteral(KOR_VXX_PATH), {QStringLiteral("/Ar"), QString::fromStdString(task)});
  ASSERT_TRUE(solver.waitForFinished(120000));
  std::string field;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".ex") field = entry.path().string();
  ASSERT_FALSE(field.empty()) << solver.readAllStandardOutput().toStdString();

  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(field));
  shell.frame().showNormal();
  shell.frame().setGeometry(0, 0, 1000, 720);
  auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
  ASSERT_NE(view, nullptr);
  view->Execute(view_command::kZoomIn);
  for (int i = 0; i < 10; ++i) App().processEvents(QEventLoop::AllEvents, 20);
  EXPECT_EQ(view->controller().ErrorScreenText(), "");
  SaveScreen("ornavux_zoomed_insert_edges");

  platform::ui::Document* document = shell.frame().ActiveDocument();
  ASSERT_NE(shell.frame().NewWindow(*document), nullptr);
  const std::string second = control_test::WriteFrame("second.ex");
  ASSERT_NE(shell.frame().OpenDocumentFile(second), nullptr);
  shell.frame().mdiArea()->setActiveSubWindow(shell.frame().mdiArea()->subWindowList().at(1));
  QMenu* menu = shell.frame().windowMenu();
  QTimer::singleShot(300, [&] {
    SaveScreen("ornavux_window_menu");
    menu->close();
  });
  menu->exec(shell.frame().mapToGlobal(QPoint(200, 30)));
  QStringList texts;
  for (QAction* action : menu->actions())
    if (!action->isSeparator()) texts << action->text() + (action->isChecked() ? "*" : "");
  const QString name = QString::fromStdString(fs::path(field).filename().string());
  EXPECT_EQ(texts, (QStringList{"&New Window", "&Cascade", "&Tile", "&Arrange Icons",
                                "&1 " + name + ":1", "&2 " + name + ":2*",
                                "&3 " + QString::fromStdString(fs::path(second).filename())}));
  ASSERT_TRUE(shell.frame().close());
}

// The solver's last frame of a shipped example, run in batch mode in
// folder; fieldFormat, when not empty, is the solver's stored Field format
// (Config > OutputDataFile). The frame's path, empty when none was written.
std::string SolverFrame(const std::string& folder, const std::string& fieldFormat) {
  const std::string task = "waveguide_two_ports.tpl";
  fs::create_directories(folder + "/config/KOR Zedud");
  fs::copy_file(std::string(KOR_EXAMPLES_DIR) + "/" + task, folder + "/" + task);
  if (!fieldFormat.empty()) {
    std::ofstream(folder + "/config/KOR Zedud/Solvixar_X.ini")
        << "[Solvix_H Config]\nOutputFormatdOutField=" << fieldFormat << "\n";
  }
  QProcess solver;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));  // headless batch run
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder + "/config"));
  solver.setProcessEnvironment(environment);
  solver.setWorkingDirectory(QString::fromStdString(folder));
  solver.start(QStringLiteral(KOR_VXX_PATH), {QStringLiteral("/Ar"), QString::fromStdString(task)});
  EXPECT_TRUE(solver.waitForFinished(120000));
  EXPECT_EQ(solver.exitCode(), 0) << solver.readAllStandardOutput().toStdString();
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".ex") return entry.path().string();
  return {};
}

std::string FileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// bytes put at path as the solver puts a frame: renamed in, new.
void Publish(const std::string& path, const std::string& bytes) {
  viewer_test::WriteBytes(path + ".new", bytes);
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  ASSERT_EQ(platform::ReadFrameFlag(path), platform::FrameFlag::kNew);
}

// The frame's bytes with another step number in its header.
std::string WithStep(const std::string& frame, int nT) {
  const size_t at = frame.find("#KORGROFLD_nT ");
  const size_t end = frame.find("\r\n", at);
  return frame.substr(0, at) + "#KORGROFLD_nT " + std::to_string(nT) + frame.substr(end);
}

// kor_vxx with the Field format "%12.5e" writes its frames as text, for
// other programs. Ornavux opened on such a frame says that it cannot read
// it and draws nothing; following frames, it keeps the picture of the last
// raw frame, says why in the first pane and shows the next raw frame.
TEST(OrnavuxWindow, ASolverFrameOfTextIsToldAndNotDrawn) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("text_frame");
  const std::string textFrame = SolverFrame(folder + "/text", "%12.5e");
  const std::string rawFrame = SolverFrame(folder + "/raw", "");
  ASSERT_FALSE(textFrame.empty());
  ASSERT_FALSE(rawFrame.empty());
  const std::string text = FileBytes(textFrame);
  const std::string raw = FileBytes(rawFrame);
  // The same header; rows of 12-character numbers instead of 8 raw bytes.
  ASSERT_GT(text.size(), raw.size());
  ASSERT_EQ(text.substr(0, text.find("#KORGROFLD_nY ")), raw.substr(0, raw.find("#KORGROFLD_nY ")));
  ASSERT_NE(text.find("e-", text.find("#KORGROFLD_nY ")), std::string::npos);
  const std::string errorScreen = std::string("Error : ") + kFrameRowsNotRawText;

  // The program itself, opened on the frame of text by hand.
  {
    OrnavuxProgram program(folder, textFrame);
    const QString window = ShownWindowOf(program.process().processId(), kBound);
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(WaitShown(textFrame, kBound));
    ASSERT_TRUE(WaitIdle(program.process().processId(), kBound));
    SaveScreen("ornavux_text_frame_program");
    EXPECT_LT(ColouredPart(window), 0.01) << "no field drawn";
  }

  // The window in this process: its texts.
  {
    OrnavuxShell shell;
    ASSERT_TRUE(shell.StartUp(textFrame));
    shell.frame().showNormal();
    shell.frame().setGeometry(0, 0, 1000, 720);
    auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 10; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(view->controller().ErrorScreenText(), errorScreen);
    EXPECT_FALSE(view->controller().Document().HoldsFrame());
    SaveScreen("ornavux_text_frame_opened");
    ASSERT_TRUE(shell.frame().close());
  }

  // Following: raw, text, raw again, as a solver in "D" mode hands them on.
  const std::string path = folder + "/follow.ex";
  fs::copy_file(rawFrame.substr(0, rawFrame.size() - 3) + ".tt", folder + "/follow.tt");
  Publish(path, WithStep(raw, 101));
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  shell.frame().showNormal();
  shell.frame().setGeometry(0, 0, 1000, 720);
  auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
  ASSERT_NE(view, nullptr);
  view->Execute(view_command::kFieldSurface);
  const auto waitFor = [&](const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < kBound) App().processEvents(QEventLoop::AllEvents, 20);
    for (int i = 0; i < 5; ++i) App().processEvents(QEventLoop::AllEvents, 20);
    return done();
  };
  const auto shown = [&] { return platform::ReadFrameFlag(path) == platform::FrameFlag::kShown; };
  ASSERT_TRUE(waitFor(shown));
  ASSERT_EQ(StepOf(shell.frame().PaneText(1)), 101);
  const QImage before = view->Picture();

  Publish(path, WithStep(text, 102));
  ASSERT_TRUE(waitFor(shown)) << "the frame of text was not handed on";
  SaveScreen("ornavux_text_frame_following");
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(), errorScreen);
  EXPECT_EQ(StepOf(shell.frame().PaneText(1)), 101);
  EXPECT_EQ(view->controller().ErrorScreenText(), "");
  EXPECT_TRUE(view->Picture() == before) << "the last raw frame's picture stays";

  Publish(path, WithStep(raw, 103));
  ASSERT_TRUE(waitFor([&] { return StepOf(shell.frame().PaneText(1)) == 103; }))
      << shell.frame().PaneText(1).toStdString();
  EXPECT_TRUE(waitFor(shown));
  EXPECT_EQ(shell.frame().PaneText(0).toStdString(), view->controller().WindowStatusText());
  SaveScreen("ornavux_text_frame_next_raw");
  ASSERT_TRUE(shell.frame().close());
}

// Temporary files that a run killed while writing left beside its profile,
// its recent files and the file it opens go at the next start; a writer's
// file still locked, one changed a moment ago and other names stay: a
// user's own files that look alike ("a.s.tmpbackup") among them.
TEST(OrnavuxWindow, TheLeftoversOfAKilledRunGoAtTheNextStart) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("leftovers");
  const std::string frame = WriteFrameWithInput(folder, false);
  fs::create_directories(folder + "/earlier");
  const std::string recent = WriteFrameWithInput(folder + "/earlier", false);
  const std::string profile = platform::ui::QtSettingsStore::ProfilePath(kOrnavuxProfileKey);
  {
    platform::ui::QtSettingsStore store(profile);
    ASSERT_TRUE(store.WriteString(platform::kRecentFileSection, "File1", recent));
  }
  const auto plant = [](const std::string& path, time_t age) {
    std::ofstream(path) << "half a file";
    const time_t then = std::time(nullptr) - age;
    const timespec times[2] = {{then, 0}, {then, 0}};
    EXPECT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    return path;
  };
  const std::string mark = platform::kTemporaryMark;
  const std::vector<std::string> leftovers = {plant(profile + mark + "A1b2C3", 60),
                                              plant(frame + mark + "D4e5F6", 60),
                                              plant(recent + mark + "G7h8I9", 60)};
  const std::vector<std::string> kept = {
      // Just written (its time ahead: however slowly the program starts).
      plant(frame + mark + "J1k2L3", -3600),
      // Not a name of the writer: the user's own.
      plant(frame + mark + "xyz", 60), plant(frame + ".tmpbackup", 60),
      plant(frame + ".tmp-copy1", 60), plant(frame + ".tmpA1b2C3", 60),
      plant(profile + ".tmpbackup", 60), plant(recent + ".tmpbackup", 60),
      plant(folder + "/notes.txt" + mark + "M4n5O6", 60),  // beside a file not of this program
      plant(frame + mark + "P7q8R9", 60)};                 // a writer at work holds it
  const int held = open(kept.back().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);

  OrnavuxProgram program(folder, frame);
  ASSERT_FALSE(ShownWindowOf(program.process().processId(), kBound).isEmpty());
  close(held);
  for (const std::string& path : leftovers) EXPECT_FALSE(fs::exists(path)) << path;
  for (const std::string& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::exists(frame));
  EXPECT_TRUE(fs::exists(recent));
  EXPECT_TRUE(fs::exists(profile));
}

// A frame whose header gives a grid the file does not hold (nX 100000 or
// nX 5 in a file of 4 x 3 values) or no grid at all (nX 0), handed on by a
// solver in "D" mode: the real program says why in its first pane (the
// sizes of a grid that does not fit, not a text format), keeps the
// picture of the last frame, marks the frame shown so the solver goes on,
// and draws the next good frame. The panes are read from the program's
// console (KOR_ECHO_SHOWN_TEXTS).
TEST(OrnavuxWindow, AFrameWhoseGridDoesNotFitTheFileIsTold) {
  App();
  if (!HaveXdotool()) GTEST_SKIP() << "xdotool is not installed";
  const std::string folder = Scratch("grid_not_fitting");
  const std::string path = folder + "/wg.ex";
  constexpr int kNX = 4, kNY = 3;
  control_test::WriteTopology(folder + "/wg.tt", false, kNX, kNY);
  const auto frame = [&](int nT, const std::string& nX) {
    viewer_test::FieldHeaderLines header;
    header.nT = std::to_string(nT);
    header.nX = nX;
    header.nY = std::to_string(kNY);
    return viewer_test::FieldHeader(header) + viewer_test::GridRows(kNX, kNY, 8, [](int i, int j) {
             return std::sin(1.0 + i + 2.0 * j);
           });
  };
  Publish(path, frame(1, "4"));
  // Drawn as a surface: a picture that shows as colour.
  {
    platform::ui::QtSettingsStore profile(
        platform::ui::QtSettingsStore::ProfilePath(kOrnavuxProfileKey));
    for (const auto& [name, value] :
         std::map<std::string, std::string>{{"DrFlSurface", "1"}, {"DrFlLine", "0"}})
      profile.WriteString(kFieldViewSettingsSection, "#KOR_GraphOutFld_" + name, value);
  }
  setenv("KOR_ECHO_SHOWN_TEXTS", "1", 1);
  OrnavuxProgram program(folder, path);
  unsetenv("KOR_ECHO_SHOWN_TEXTS");
  const qint64 pid = program.process().processId();
  const QString window = ShownWindowOf(pid, 30000);
  ASSERT_FALSE(window.isEmpty());
  ASSERT_TRUE(WaitShown(path, 30000));
  ASSERT_GT(WaitColoured(window, 30000), 0.5) << "the first frame is drawn";
  std::string console = "\n";
  // Waits up to ms for a console line that begins with start.
  const auto waitLine = [&](const std::string& start, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (console.find("\n" + start) == std::string::npos && waited.elapsed() < ms) {
      program.process().waitForReadyRead(100);
      console += program.process().readAllStandardError().toStdString();
    }
    return console.find("\n" + start) != std::string::npos;
  };
  const auto stepShown = [](int nT) {
    return "Ornavux: shown pane 1: nT = " + std::to_string(nT) + " ;";
  };
  ASSERT_TRUE(waitLine(stepShown(1), 30000)) << console;

  struct Case {
    const char* nX;
    const char* told;
  };
  int nT = 1;
  // 4 x 3 values of 8 bytes and 2 CR LF between the rows: 100 bytes.
  for (const Case& c :
       {Case{"100000",
             "Error : bad data file: nX = 100000, nY = 3, accuracy 8 need 2400004 bytes after the "
             "header, the file has 100"},
        Case{"5",
             "Error : bad data file: nX = 5, nY = 3, accuracy 8 need 124 bytes after the header, "
             "the file has 100"},
        Case{"0", "Error : bad data file nX = 0 < 2"}}) {
    SCOPED_TRACE(std::string("nX ") + c.nX);
    Publish(path, frame(++nT, c.nX));
    EXPECT_TRUE(WaitShown(path, 30000)) << "the solver waits for the frame";
    EXPECT_TRUE(waitLine(std::string("Ornavux: shown pane 0: ") + c.told + "\n", 30000)) << console;
    ASSERT_TRUE(WaitIdle(pid, 30000));
    SaveScreen((std::string("ornavux_grid_not_fitting_nx_") + c.nX).c_str());
    EXPECT_GT(ColouredPart(window), 0.5) << "the last picture stays";
    Publish(path, frame(++nT, "4"));
    EXPECT_TRUE(WaitShown(path, 30000));
    EXPECT_TRUE(waitLine(stepShown(nT), 30000)) << console;
  }
}

}  // namespace
