// The Ornavux shell offscreen, with its real profile file in a settings
// folder of its own per test: start-up choice of the file, the stored
// window rectangle, and a child window that follows a rewritten frame.

#include "field_viewer/shell/ornavux_shell.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "field_viewer/control/tests/control_test_support.h"
#include "field_viewer/control/view_commands.h"
#include "field_viewer/shell/field_document.h"
#include "field_viewer/shell/keypad_chords.h"
#include "field_viewer/shell/ornavu_view.h"
#include "field_viewer/tests/viewer_test_files.h"
#include "platform/frame_flag.h"
#include "platform/ini_settings.h"
#include "platform/recent_file_list.h"
#include "platform/text_lines.h"
#include "platform/ui/application.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

namespace fs = std::filesystem;
using kor::COrnavuView;
using kor::FieldDocument;
using kor::OrnavuxShell;
using platform::FrameFlag;

// A frame of nT = nT at t = nT * 10 ps, written whole and renamed in, as
// the solver publishes one (its flag is clear), with its topology.
void PublishFrame(const std::string& path, int nT) {
  // The topology file sits next to the frame with ".tt" in place of the last three characters:
  // "a.ex" becomes "a.tt".
  control_test::WriteTopology(path.substr(0, path.size() - 3) + ".tt", true, 2, 2);
  viewer_test::FieldHeaderLines header;
  header.nT = std::to_string(nT);
  // nT = 17 gives "17e-11" seconds, which the view shows as 0.17 ns.
  header.time = std::to_string(nT) + "e-11";
  const std::string temporary = path + ".new";
  viewer_test::WriteBytes(temporary, viewer_test::FieldHeader(header) +
                                         viewer_test::GridRows(2, 2, 8, viewer_test::Pattern));
  // The rename replaces the frame in one step, so a viewer never reads a half-written file.
  ASSERT_EQ(std::rename(temporary.c_str(), path.c_str()), 0);
}

class OrnavuxShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Tests run in processes of their own: each gets its settings folder.
    folder_ = TestScratch() + "/shell_" + test;
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/files");
    // Points the settings folder here, so the profile lands at ProfileFile().
    setenv("XDG_CONFIG_HOME", (folder_ + "/config").c_str(), 1);
  }

  std::string File(const std::string& name) const { return folder_ + "/files/" + name; }
  std::string ProfileFile() const { return folder_ + "/config/KOR Zedud/Ornavux.ini"; }

  std::string StoredPlacement() const {
    return platform::ReadIniValue(ProfileFile(), "#KOR_GraphicsOutputFieldFile", "#INIWND")
        .value_or("<none>");
  }

  // Null when no child is active or the active child's widget is no COrnavuView.
  static COrnavuView* ActiveView(const OrnavuxShell& shell) {
    QMdiSubWindow* child = shell.frame().mdiArea()->activeSubWindow();
    return child ? dynamic_cast<COrnavuView*>(child->widget()) : nullptr;
  }

  std::string folder_;
};

TEST_F(OrnavuxShellTest, TheProfileIsOrnavuxIniOfTheSettingsFolder) {
  OrnavuxShell shell;
  EXPECT_EQ(platform::SettingsFilePath(kor::kOrnavuxProfileKey), ProfileFile());
  EXPECT_EQ(shell.frame().windowTitle(), "Zalen Vx Output Field Viewer");
  EXPECT_EQ(shell.frame().PaneCount(), 2);
  EXPECT_EQ(shell.frame().recentFiles().capacity(), 7);
  EXPECT_TRUE(shell.frame().acceptDrops());
}

TEST_F(OrnavuxShellTest, WithoutAFileTheFirstRecentFileThatOpensIsShown) {
  PublishFrame(File("a.ex"), 17);
  PublishFrame(File("b.ex"), 40);
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    // File1 does not exist, so start-up must skip it and open File2, a.ex.
    profile.WriteString(platform::kRecentFileSection, "File1", File("missing.ex"));
    profile.WriteString(platform::kRecentFileSection, "File2", File("a.ex"));
    profile.WriteString(platform::kRecentFileSection, "File3", File("b.ex"));
  }
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->path(), File("a.ex"));
  // 17 steps at 10 ps, in the frame's unit of 1 ns.
  ASSERT_NE(ActiveView(shell), nullptr);
  EXPECT_EQ(ActiveView(shell)->timeText(), "nT = 17 ; t = 0.17 ns;");
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 17 ; t = 0.17 ns;");
  // Children open maximised.
  EXPECT_TRUE(ActiveView(shell)->parentWidget()->isMaximized());
}

TEST_F(OrnavuxShellTest, AFileOnTheCommandLineWinsOverTheRecentList) {
  PublishFrame(File("a.ex"), 1);
  PublishFrame(File("b.ex"), 2);
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    profile.WriteString(platform::kRecentFileSection, "File1", File("a.ex"));
  }
  OrnavuxShell shell;
  // "-style fusion" goes to the toolkit; file() returns the last word, b.ex.
  std::string words[] = {"Ornavux", "-style", "fusion", File("b.ex")};
  char* argv[] = {words[0].data(), words[1].data(), words[2].data(), words[3].data(), nullptr};
  const platform::ui::ViewerCommandLine commandLine(4, argv);
  ASSERT_TRUE(shell.StartUp(commandLine.file()));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->path(), File("b.ex"));
  // The file opened moves to the front of the recent list, ahead of the a.ex already there.
  EXPECT_EQ(shell.frame().recentFiles().entries(),
            (std::vector<std::string>{File("b.ex"), File("a.ex")}));
}

TEST_F(OrnavuxShellTest, WithoutAnOpenableFileANewEmptyDocumentStarts) {
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(""));
  ASSERT_EQ(shell.frame().Documents().size(), 1u);
  EXPECT_EQ(shell.frame().ActiveDocument()->Title(), "Ornav1");
  ASSERT_NE(ActiveView(shell), nullptr);
  // A document without a file reads nothing, so the time text and the error screen stay empty.
  ActiveView(shell)->Tick();  // a document without a file takes no part
  EXPECT_EQ(ActiveView(shell)->timeText(), "");
  EXPECT_EQ(ActiveView(shell)->controller().ErrorScreenText(), "");
  // File > New makes another such document, an empty window without error.
  shell.frame().actions().fileNew->trigger();
  ASSERT_EQ(shell.frame().Documents().size(), 2u);
  EXPECT_EQ(shell.frame().ActiveDocument()->Title(), "Ornav2");
  ASSERT_NE(ActiveView(shell), nullptr);
  EXPECT_EQ(ActiveView(shell)->controller().ErrorScreenText(), "");
}

// Two documents: pane 1 shows the frame time of the active window, also
// while the other document reads its new frames.
TEST_F(OrnavuxShellTest, PaneOneShowsTheTimeOfTheActiveWindow) {
  PublishFrame(File("a.ex"), 17);
  PublishFrame(File("b.ex"), 40);
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(File("a.ex")));
  ASSERT_NE(shell.frame().OpenDocumentFile(File("b.ex")), nullptr);
  const auto children = shell.frame().mdiArea()->subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(children.size(), 2);
  // b.ex was opened last and is active, so pane 1 shows its time.
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 40 ; t = 0.4 ns;");
  shell.frame().mdiArea()->setActiveSubWindow(children.front());
  ASSERT_EQ(ActiveView(shell), children.front()->widget());
  // Activating the first child rewrites pane 1 through the subWindowActivated connection.
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 17 ; t = 0.17 ns;");
  // The window behind reads its next frame; the pane stays the active one's.
  PublishFrame(File("b.ex"), 41);
  auto* behind = static_cast<COrnavuView*>(children.back()->widget());
  // The window behind takes frame 41, but pane 1 must keep the active window's time until it is
  // activated.
  behind->Tick();
  EXPECT_EQ(behind->timeText(), "nT = 41 ; t = 0.41 ns;");
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 17 ; t = 0.17 ns;");
  shell.frame().mdiArea()->setActiveSubWindow(children.back());
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 41 ; t = 0.41 ns;");
}

// Window > Arrange Icons puts the minimised windows in a row along the
// bottom edge, from the left; the others stay.
TEST_F(OrnavuxShellTest, ArrangeIconsLinesUpTheMinimisedWindows) {
  for (const char* name : {"a.ex", "b.ex", "c.ex"}) PublishFrame(File(name), 1);
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(File("a.ex")));
  shell.frame().showNormal();
  // A fixed size, so the bottom edge that the icons line up on is known.
  shell.frame().resize(900, 700);
  ASSERT_NE(shell.frame().OpenDocumentFile(File("b.ex")), nullptr);
  ASSERT_NE(shell.frame().OpenDocumentFile(File("c.ex")), nullptr);
  QMdiArea& area = *shell.frame().mdiArea();
  const auto children = area.subWindowList(QMdiArea::CreationOrder);
  ASSERT_EQ(children.size(), 3);
  children[2]->showNormal();
  children[2]->setGeometry(100, 50, 300, 200);
  children[0]->showMinimized();
  children[1]->showMinimized();
  children[0]->move(200, 10);
  // The two minimised children are put out of order; the third is a normal window with a known
  // rectangle.
  children[1]->move(20, 150);
  QApplication::processEvents();
  QAction* arrange = nullptr;
  for (QAction* action : shell.frame().windowMenu()->actions())
    if (action->text() == "&Arrange Icons") arrange = action;
  ASSERT_NE(arrange, nullptr);
  arrange->trigger();
  const int bottom = area.viewport()->height();
  EXPECT_EQ(children[0]->geometry().left(), 0);
  EXPECT_EQ(children[0]->geometry().bottom() + 1, bottom);
  EXPECT_EQ(children[1]->geometry().left(), children[0]->geometry().right() + 1);
  EXPECT_EQ(children[1]->geometry().bottom() + 1, bottom);
  EXPECT_TRUE(children[0]->isMinimized());
  // Windows that are not minimised keep their geometry.
  EXPECT_EQ(children[2]->geometry(), QRect(100, 50, 300, 200));
}

TEST_F(OrnavuxShellTest, TheStoredRectangleRoundTripsAndAMaximisedCloseKeepsIt) {
  PublishFrame(File("a.ex"), 1);
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    // The stored text is left, right, top, bottom: x = 10, right edge 800, y = 20, bottom edge
    // 600.
    profile.WriteString("#KOR_GraphicsOutputFieldFile", "#INIWND", "10 800 20 600");
  }
  {
    OrnavuxShell shell;
    ASSERT_TRUE(shell.StartUp(File("a.ex")));
    const QWidget& window = shell.frame();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(window.x(), 10);
    EXPECT_EQ(window.y(), 20);
    EXPECT_EQ(window.x() + window.width(), 800);
    EXPECT_EQ(window.y() + window.height(), 600);
    // Closing a normal window writes its rectangle back unchanged.
    ASSERT_TRUE(shell.frame().close());
  }
  EXPECT_EQ(StoredPlacement(), "10 800 20 600");
  {
    OrnavuxShell shell;
    ASSERT_TRUE(shell.StartUp(File("a.ex")));
    shell.frame().move(30, 40);
    shell.frame().resize(900, 500);
    QApplication::processEvents();
    shell.frame().showMaximized();
    QApplication::processEvents();
    // A window closed maximised leaves the stored rectangle as it was, even after a normal move
    // and resize before it was maximised.
    ASSERT_TRUE(shell.frame().close());
  }
  EXPECT_EQ(StoredPlacement(), "10 800 20 600");
}

TEST_F(OrnavuxShellTest, TheChildFollowsAFrameThatTheSolverRewrites) {
  const std::string path = File("run.ex");
  PublishFrame(path, 5);
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  COrnavuView* view = ActiveView(shell);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->timeText(), "nT = 5 ; t = 0.05 ns;");
  // The frame on disk is marked as shown once the view has read it.
  EXPECT_EQ(platform::ReadFrameFlag(path), FrameFlag::kShown);

  // The view's own 50 ms timer takes the next frame; the deadline only
  // ends a test that would otherwise hang.
  PublishFrame(path, 6);
  // The newly published frame carries the flag kNew again.
  ASSERT_EQ(platform::ReadFrameFlag(path), FrameFlag::kNew);
  QElapsedTimer waited;
  waited.start();
  // Events are processed in 10 ms steps until the new time appears, or for at most 20 s.
  while (view->timeText() != "nT = 6 ; t = 0.06 ns;" && waited.elapsed() < 20000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_EQ(view->timeText(), "nT = 6 ; t = 0.06 ns;");
  EXPECT_EQ(shell.frame().PaneText(1), "nT = 6 ; t = 0.06 ns;");
  EXPECT_EQ(platform::ReadFrameFlag(path), FrameFlag::kShown);

  // A file that is no frame keeps the last one on the screen, and keeps
  // its mode.
  viewer_test::WriteBytes(path + ".new", "#KOR_GraphicsOutputFieldFile FormVer2.0 2000\r\n");
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  view->Tick();
  EXPECT_EQ(view->timeText(), "nT = 6 ; t = 0.06 ns;");
  EXPECT_EQ(platform::ReadFrameFlag(path), FrameFlag::kNew);

  // Closing the document makes the frame on disk new for a later viewer.
  ASSERT_TRUE(shell.frame().close());
  // Closing leaves the frame marked as new.
  EXPECT_EQ(platform::ReadFrameFlag(path), FrameFlag::kNew);
}

// Files that are no field frames, opened from the recent list and from the
// command line, shown and closed by File > Exit: their modes never change.
TEST_F(OrnavuxShellTest, FilesThatAreNoFramesKeepTheirModes) {
  const auto modeOf = [](const std::string& path) {
    // Only the permission bits are compared.
    return static_cast<int>(fs::status(path).permissions() & fs::perms::mask);
  };
  const std::string notes = File("notes.txt");
  const std::string script = File("run.sh");
  viewer_test::WriteBytes(notes, "Notes of the run\n");
  viewer_test::WriteBytes(script, "#!/bin/sh\necho run\n");
  ASSERT_EQ(chmod(notes.c_str(), 0644), 0);
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  {
    platform::ui::QtSettingsStore profile(ProfileFile());
    profile.WriteString(platform::kRecentFileSection, "File1", notes);
  }
  // One run opens the file from the recent list, the other from the command line.
  for (const std::string& commandLine : {std::string(), script}) {
    SCOPED_TRACE(commandLine.empty() ? "recent list" : "command line");
    {
      OrnavuxShell shell;
      ASSERT_TRUE(shell.StartUp(commandLine));
      COrnavuView* view = ActiveView(shell);
      ASSERT_NE(view, nullptr);
      EXPECT_EQ(view->document().path(), commandLine.empty() ? notes : script);
      // Past the error screen's pause, so the ticks read the file again.
      QElapsedTimer waited;
      waited.start();
      while (waited.elapsed() < 1200) QApplication::processEvents(QEventLoop::AllEvents, 10);
      EXPECT_EQ(modeOf(notes), 0644);
      EXPECT_EQ(modeOf(script), 0755);
      QAction* exit = shell.frame().actions().exit;
      ASSERT_NE(exit, nullptr);
      // Ends through File > Exit; the modes are checked both before and after the shell is gone.
      exit->trigger();
      QApplication::processEvents();
    }
    EXPECT_EQ(modeOf(notes), 0644);
    EXPECT_EQ(modeOf(script), 0755);
  }
}

TEST_F(OrnavuxShellTest, TwoWindowsOfOneFileBothShowAFrameBeforeItIsMarked) {
  const std::string path = File("run.ex");
  PublishFrame(path, 1);
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  auto* document = static_cast<FieldDocument*>(shell.frame().ActiveDocument());
  // A second window on the same document; the document counts both views.
  ASSERT_NE(shell.frame().NewWindow(*document), nullptr);
  EXPECT_EQ(document->frame().GetViewCount(), 2);
  const auto children = shell.frame().mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  // The new child opens maximised, like the first.
  EXPECT_TRUE(children.back()->isMaximized());

  // One tick of either window updates both: the frame is read twice and
  // then marked.
  PublishFrame(path, 2);
  // One tick on the first window updates both. The frame is marked kShown only after both have
  // read it.
  static_cast<COrnavuView*>(children.front()->widget())->Tick();
  for (QMdiSubWindow* child : children)
    EXPECT_EQ(static_cast<COrnavuView*>(child->widget())->timeText(), "nT = 2 ; t = 0.02 ns;");
  EXPECT_EQ(platform::ReadFrameFlag(path), FrameFlag::kShown);

  // Deleting the child window destroys its view, and the document's view count drops to 1.
  delete children.back();
  EXPECT_EQ(document->frame().GetViewCount(), 1);
  EXPECT_EQ(document->frame().GetPendingCount(), 1);
}

TEST_F(OrnavuxShellTest, SavingIsRefusedWithAMessageAndLeavesTheFileAlone) {
  const std::string path = File("a.ex");
  PublishFrame(path, 3);
  std::string before;
  ASSERT_TRUE(platform::ReadWholeFile(path, before));
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(path));
  for (const QString& command : {QStringLiteral("&Save"), QStringLiteral("Save &As...")}) {
    QAction* action = nullptr;
    for (QAction* candidate : shell.frame().fileMenu()->actions())
      if (candidate->text() == command) action = candidate;
    ASSERT_NE(action, nullptr) << command.toStdString();
    QString seen;
    // Runs inside the message box's own event loop, reads the box's text and clicks OK, so
    // trigger() returns.
    QTimer::singleShot(0, [&seen] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      seen = box->text();
      box->button(QMessageBox::Ok)->click();
    });
    action->trigger();
    EXPECT_EQ(seen,
              "Ornavux only shows field files. Saving is not supported; the file is not "
              "changed.");
  }
  std::string after;
  ASSERT_TRUE(platform::ReadWholeFile(path, after));
  // The file's bytes are identical after both commands.
  EXPECT_EQ(after, before);
}

TEST_F(OrnavuxShellTest, TheAboutBoxNamesTheViewerAndItsManual) {
  const platform::ui::AboutBoxInfo info = kor::OrnavuxAboutInfo();
  EXPECT_EQ(info.caption, "About Zalen VxM Output Field Viewer");
  EXPECT_EQ(info.lines,
            (QStringList{"Zalen Vx Output Field Viewer Version 4.1", "for draw field"}));
  EXPECT_TRUE(info.modelText.isEmpty());
  EXPECT_EQ(info.manualPath, "ornavux/ornavux.html");
}

namespace keypad {

using namespace kor::view_command;

// The key table's sixteen chords: Ctrl or Alt with a keypad digit.
struct Chord {
  // The modifier, the keypad digit and the command it must give.
  Qt::KeyboardModifier held;
  int digit;
  int command;
};
// Keypad 1 and 3, and keypad 7 and 9, give the same command with Ctrl, and each pair gives one
// command with Alt.
const Chord kChords[] = {
    {Qt::ControlModifier, 4, kRotateLeft},   {Qt::ControlModifier, 6, kRotateRight},
    {Qt::ControlModifier, 8, kRotateTop},    {Qt::ControlModifier, 2, kRotateBottom},
    {Qt::ControlModifier, 1, kRotateLeftY},  {Qt::ControlModifier, 3, kRotateLeftY},
    {Qt::ControlModifier, 7, kRotateRightY}, {Qt::ControlModifier, 9, kRotateRightY},
    {Qt::AltModifier, 6, kTranslateXTop},    {Qt::AltModifier, 4, kTranslateXBottom},
    {Qt::AltModifier, 7, kTranslateYTop},    {Qt::AltModifier, 9, kTranslateYTop},
    {Qt::AltModifier, 1, kTranslateYBottom}, {Qt::AltModifier, 3, kTranslateYBottom},
    {Qt::AltModifier, 8, kTranslateZTop},    {Qt::AltModifier, 2, kTranslateZBottom},
};
// The keys of keypad 1 .. 9 with Num Lock off (5: nothing).
const Qt::Key kNumLockOff[] = {Qt::Key_End,  Qt::Key_Down,  Qt::Key_PageDown,
                               Qt::Key_Left, Qt::Key_Clear, Qt::Key_Right,
                               Qt::Key_Home, Qt::Key_Up,    Qt::Key_PageUp};

int Command(int key, Qt::KeyboardModifiers modifiers) {
  const QKeyEvent event(QEvent::KeyPress, key, modifiers);
  return kor::CommandOfKeypadChord(event);
}

TEST(KeypadChords, EveryChordWithNumLockOnAndOff) {
  // Key events need the application's keyboard, so the test application must exist first.
  EnsureTestApplication();  // key events use the application's keyboard
  for (const Chord& c : kChords) {
    SCOPED_TRACE(testing::Message() << c.held << " keypad " << c.digit);
    // With Num Lock on, the keypad sends the digit keys Qt::Key_0 + digit.
    EXPECT_EQ(Command(Qt::Key_0 + c.digit, c.held | Qt::KeypadModifier), c.command);
    // With Num Lock off, the same keypad key sends the key listed in kNumLockOff.
    EXPECT_EQ(Command(kNumLockOff[c.digit - 1], c.held | Qt::KeypadModifier), c.command);
  }
  // Not chords of the table: the main row's digits, both modifiers, none,
  // Shift, and keypad 5.
  EXPECT_EQ(Command(Qt::Key_8, Qt::ControlModifier), 0);
  EXPECT_EQ(Command(Qt::Key_8, Qt::ControlModifier | Qt::AltModifier | Qt::KeypadModifier), 0);
  EXPECT_EQ(Command(Qt::Key_Up, Qt::KeypadModifier), 0);
  EXPECT_EQ(Command(Qt::Key_8, Qt::ShiftModifier | Qt::KeypadModifier), 0);
  EXPECT_EQ(Command(Qt::Key_5, Qt::AltModifier | Qt::KeypadModifier), 0);
}

}  // namespace keypad

// A chord that no shortcut took reaches the active view as a key press.
TEST_F(OrnavuxShellTest, KeypadChordsWithoutNumLockTurnTheActiveView) {
  PublishFrame(File("a.ex"), 1);
  OrnavuxShell shell;
  ASSERT_TRUE(shell.StartUp(File("a.ex")));
  COrnavuView* view = ActiveView(shell);
  ASSERT_NE(view, nullptr);
  const float xAngle = view->controller().Settings().XAngle;
  const float yTranslate = view->controller().Settings().YTranslate;
  // Ctrl with keypad Up is the Num Lock off form of Ctrl keypad 8.
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier);
  QApplication::sendEvent(view, &up);
  QKeyEvent eight(QEvent::KeyPress, Qt::Key_8, Qt::AltModifier | Qt::KeypadModifier);
  QApplication::sendEvent(view, &eight);
  // XAngle drops by 2 degrees and YTranslate grows by 0.04 after the two chords.
  EXPECT_FLOAT_EQ(view->controller().Settings().XAngle, xAngle - 2.0f);
  EXPECT_FLOAT_EQ(view->controller().Settings().YTranslate, yTranslate + 0.04f);
  // A plain arrow key is left to the View menu's shortcut.
  QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Up, Qt::KeypadModifier);
  QApplication::sendEvent(view, &arrow);
  EXPECT_FLOAT_EQ(view->controller().Settings().XAngle, xAngle - 2.0f);
}

}  // namespace
