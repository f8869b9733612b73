#include "solver/app/window/solver_main_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "fake_calculation.h"
#include "foundation/services/solver_services.h"
#include "platform/atomic_file.h"
#include "platform/c_locale.h"
#include "platform/ini_settings.h"
#include "platform/system_reason.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "platform/ui/qt_settings_store.h"
#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/tests/ui_test_app.h"
#include "solver/app/dialogs/melody_page.h"
#include "solver/app/dialogs/sound_effects_sheet.h"
#include "solver/app/format_sound_settings.h"
#include "solver/app/window/solver_view.h"
#include "solver/core/calculation/rect_node.h"

namespace {

namespace fs = std::filesystem;
using kor::app::SolverDocument;
using kor::app::SolverMainWindow;
using kor::app::SolverView;

void EndClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// Handles events until done() or about 10 s have passed.
bool ProcessEventsUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 10000 && !done(); ++i) {
    QApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

class SolverMainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    kor::ClearAutoRun();
    kor::ClearViewerSyncMode();
    kor::SetRunResult(0);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    profilePath_ = platform::ui::QtSettingsStore::ProfilePath("solver_" + test);
    fs::remove(profilePath_);
    profile_ = std::make_unique<platform::ui::QtSettingsStore>(profilePath_);
    files_ = TestScratch() + "/solver_" + test;
    fs::remove_all(files_);
    fs::create_directories(files_);
  }

  // Documents calculate with script_'s stand-in unless a factory is given.
  std::unique_ptr<SolverMainWindow> MakeWindow(kor::app::CalculationFactory calculations = {}) {
    kor::app::ViewContext context;
    context.profile = profile_.get();
    context.windowsProfile = &windowsProfile_;
    context.message = [this](QWidget*, const QString& text) {
      messages_.push_back(text);
      events_.push_back(text.toStdString());
    };
    context.chooseProgram = [this](QWidget*, const QString& fileType) {
      events_.push_back("choice: " + fileType.toStdString());
      return QString::fromStdString(choice_);
    };
    if (!realSaveDialog_)
      context.chooseSaveName = [this](QWidget*) { return QString::fromStdString(saveName_); };
    return std::make_unique<SolverMainWindow>(
        kor::core::kXModeIdentity, context,
        calculations ? std::move(calculations) : FakeCalculations(script_),
        [] { return kor::core::RunSettings{}; },
        [this](QWidget*) {
          ++questions_;
          return answer_;
        });
  }

  // Sets the step melody's interval through Melody's dialog; the dialogs
  // that ran.
  static size_t SetStepMelodyInterval(SolverMainWindow& window, const char* interval) {
    platform::ui::test_support::ModalScript melody({[interval](QWidget* dialog) {
      static_cast<kor::app::SoundEffectsSheet*>(dialog)
          ->StepPage()
          ->findChild<QLineEdit*>("edit1022")
          ->setText(interval);
      dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      return true;
    }});
    window.commands().action(kor::app::ViewCommand::kMelody)->trigger();
    return melody.done();
  }

  std::string MakeTask(const std::string& name) {
    const std::string path = files_ + "/" + name;
    EXPECT_TRUE(kor_test::WriteTestFile(path, "#STEP\n"));
    return path;
  }

  static SolverView& ViewOf(platform::ui::Document* document) {
    return *static_cast<SolverView*>(document->views().front());
  }
  static SolverDocument& Doc(platform::ui::Document* document) {
    return *static_cast<SolverDocument*>(document);
  }

  FakeCalculationScript script_;
  bool answer_ = false;
  int questions_ = 0;
  std::string profilePath_;
  std::unique_ptr<platform::ui::QtSettingsStore> profile_;
  platform::MemorySettingsStore windowsProfile_;
  std::vector<QString> messages_;
  std::vector<std::string> events_;  // messages and program choices, in order
  std::string choice_;               // the program choice's answer
  std::string saveName_;             // Save As's answer
  bool realSaveDialog_ = false;      // Save As asks through the program's own dialog
  std::string files_;
};

// Opening a task loads its current step; Run calculates it on a worker and
// the update rules follow the document: Run greyed and Stop enabled while it
// calculates, the other way round afterwards.
TEST_F(SolverMainWindowTest, RunFollowsTheUpdateRules) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(script_.loads, 1);
  auto& commands = window->commands();
  commands.Update();
  EXPECT_TRUE(commands.action(kor::app::ViewCommand::kRun)->isEnabled());
  EXPECT_FALSE(commands.action(kor::app::ViewCommand::kStop)->isEnabled());

  commands.action(kor::app::ViewCommand::kRun)->trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Doc(document).runControl().IsCalculating() != 0; }));
  commands.Update();
  EXPECT_FALSE(commands.action(kor::app::ViewCommand::kRun)->isEnabled());
  EXPECT_FALSE(commands.action(kor::app::ViewCommand::kSkipStep)->isEnabled());
  EXPECT_TRUE(commands.action(kor::app::ViewCommand::kStop)->isEnabled());
  // The calculation's progress reaches the frame's pane on the GUI thread.
  ASSERT_TRUE(ProcessEventsUntil(
      [&] { return window->frame().PaneText(1).startsWith(QStringLiteral("progress")); }));

  commands.action(kor::app::ViewCommand::kStop)->trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Doc(document).runControl().IsWorkerActive(); }));
  EXPECT_TRUE(script_.stoppedInRun);
  EXPECT_EQ(kor::GetRunResult(), 3);
  commands.Update();
  EXPECT_TRUE(commands.action(kor::app::ViewCommand::kRun)->isEnabled());
  EXPECT_FALSE(commands.action(kor::app::ViewCommand::kStop)->isEnabled());
}

// Stop right after Run stops that run, by the Stop action (what its
// shortcut triggers) and by the toolbar's button, before any event is
// handled (the worker may not have begun): Stop is enabled at once, and the
// run ends stopped (result 3), never calculated to its end. Twenty times each.
TEST_F(SolverMainWindowTest, StopRightAfterRunStopsThatRun) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  window->frame().show();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  QApplication::processEvents();
  auto& commands = window->commands();
  QAction* run = commands.action(kor::app::ViewCommand::kRun);
  QAction* stop = commands.action(kor::app::ViewCommand::kStop);
  QWidget* stopButton = window->frame().toolBar()->widgetForAction(stop);
  ASSERT_NE(stopButton, nullptr);
  kor::app::CSolvix_HDoc& control = Doc(document).runControl();
  for (const bool byButton : {false, true}) {
    for (int i = 0; i < 20; ++i) {
      SCOPED_TRACE((byButton ? "button, run " : "action, run ") + std::to_string(i));
      ASSERT_TRUE(ProcessEventsUntil([&] { return run->isEnabled(); }));
      kor::SetRunResult(0);
      script_.stoppedInRun = false;
      const int runsBefore = script_.runs;
      run->trigger();
      // A greyed action takes neither its shortcut nor its button.
      ASSERT_TRUE(stop->isEnabled());
      ASSERT_TRUE(stopButton->isEnabled());
      if (byButton)
        QTest::mouseClick(stopButton, Qt::LeftButton);
      else
        stop->trigger();
      ASSERT_TRUE(ProcessEventsUntil([&] { return !control.IsWorkerActive(); }));
      EXPECT_EQ(kor::GetRunResult(), 3);
      // Stopped before its step began, or in it.
      EXPECT_TRUE(script_.runs == runsBefore || script_.stoppedInRun);
    }
  }
}

// A Stop with no run going stops nothing that comes later: the next Run
// calculates on (here for 300 of the stand-in's turns, three times the
// repeat of a stop) until it is stopped itself.
TEST_F(SolverMainWindowTest, StopWithNoRunLeavesTheNextRunGoing) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  auto& commands = window->commands();
  ViewOf(document).OnStop();  // as Load Step does before it loads
  commands.action(kor::app::ViewCommand::kRun)->trigger();
  const auto turns = [&] {
    const QString text = window->frame().PaneText(1);
    return text.startsWith(QStringLiteral("progress ")) ? text.mid(9).toInt() : 0;
  };
  ASSERT_TRUE(ProcessEventsUntil([&] { return turns() >= 300; }))
      << window->frame().PaneText(1).toStdString();
  EXPECT_TRUE(Doc(document).runControl().IsCalculating());
  commands.action(kor::app::ViewCommand::kStop)->trigger();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Doc(document).runControl().IsWorkerActive(); }));
  EXPECT_TRUE(script_.stoppedInRun);
  EXPECT_EQ(kor::GetRunResult(), 3);
}

// Save As onto a name that takes no file says why, as the other refused
// writes do, and the document keeps its file; a name that takes it becomes
// the document's.
TEST_F(SolverMainWindowTest, SaveAsThatCannotWriteSaysWhy) {
  auto window = MakeWindow();
  const std::string task = MakeTask("a.tpl");
  platform::ui::Document* document = window->frame().OpenDocumentFile(task);
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(kor_test::WriteTestFile(files_ + "/plain", "a file, no folder"));
  fs::create_directory(files_ + "/folder.tpl");
  ASSERT_EQ(mkfifo((files_ + "/pipe.tpl").c_str(), 0600), 0);
  struct Case {
    std::string name;
    std::string reason;
  };
  const Case cases[] = {
      {files_ + "/plain/copy.tpl", platform::SystemReason(ENOTDIR)},
      {files_ + "/folder.tpl", "not a regular file"},
      {files_ + "/pipe.tpl", "not a regular file (a FIFO that nobody reads)"},
  };
  QAction* saveAs = window->commands().action(kor::app::ViewCommand::kSaveAs);
  for (const Case& c : cases) {
    messages_.clear();
    saveName_ = c.name;
    saveAs->trigger();
    ASSERT_EQ(messages_.size(), 1u) << c.name;
    EXPECT_EQ(messages_[0].toStdString(), "Can't write file:\n" + c.name + ": " + c.reason);
    EXPECT_EQ(document->path(), task);
  }
  EXPECT_TRUE(fs::is_regular_file(files_ + "/plain"));
  EXPECT_TRUE(fs::is_fifo(files_ + "/pipe.tpl"));
  messages_.clear();
  saveName_ = files_ + "/copy.tpl";
  saveAs->trigger();
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(document->path(), saveName_);
  std::string copied;
  ASSERT_TRUE(platform::ReadWholeFile(saveName_, copied));
  EXPECT_EQ(copied, "#STEP\n");
}

// Save As's own dialog opens in the task's folder (not the working folder)
// with the task's name in the name field; the name typed there is the copy.
TEST_F(SolverMainWindowTest, SaveAsDialogStartsAtTheTask) {
  realSaveDialog_ = true;
  auto window = MakeWindow();
  fs::create_directories(files_ + "/tasks");
  const std::string task = MakeTask("tasks/wave guide.tpl");
  platform::ui::Document* document = window->frame().OpenDocumentFile(task);
  ASSERT_NE(document, nullptr);
  ASSERT_NE(fs::current_path(), fs::path(files_ + "/tasks"));
  QString folder, name;
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  platform::ui::test_support::ModalScript save({[&](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return false;
    folder = files->directory().absolutePath();
    mode = files->acceptMode();
    auto* nameField = files->findChild<QLineEdit*>("fileNameEdit");
    if (!nameField) return false;
    name = nameField->text();
    nameField->setText("copy");
    static_cast<QDialog*>(files)->accept();  // the dialog's own accept: as Save
    return true;
  }});
  window->commands().action(kor::app::ViewCommand::kSaveAs)->trigger();
  ASSERT_EQ(save.done(), 1u);
  EXPECT_EQ(mode, QFileDialog::AcceptSave);
  EXPECT_EQ(folder.toStdString(), files_ + "/tasks");
  EXPECT_EQ(name.toStdString(), "wave guide.tpl");
  EXPECT_EQ(document->path(), files_ + "/tasks/copy.tpl");
  std::string copied;
  ASSERT_TRUE(platform::ReadWholeFile(files_ + "/tasks/copy.tpl", copied));
  EXPECT_EQ(copied, "#STEP\n");
}

// Closing the child window of a calculating document asks; No keeps the
// window and the calculation, Yes stops the calculation, waits for its
// worker and closes.
TEST_F(SolverMainWindowTest, ChildCloseAsksWhileCalculating) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  ViewOf(document).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Doc(document).runControl().IsCalculating() != 0; }));

  answer_ = false;
  window->frame().ActiveChild()->close();
  EndClosedWindows();
  EXPECT_EQ(questions_, 1);
  ASSERT_EQ(window->frame().Documents().size(), 1u);
  EXPECT_TRUE(Doc(document).runControl().IsCalculating());

  answer_ = true;
  window->frame().ActiveChild()->close();
  EndClosedWindows();
  EXPECT_EQ(questions_, 2);
  EXPECT_TRUE(window->frame().Documents().empty());
  EXPECT_TRUE(script_.stoppedInRun);
}

// An idle document closes without a question.
TEST_F(SolverMainWindowTest, IdleChildClosesWithoutQuestion) {
  auto window = MakeWindow();
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  window->frame().ActiveChild()->close();
  EndClosedWindows();
  EXPECT_EQ(questions_, 0);
  EXPECT_TRUE(window->frame().Documents().empty());
}

// Closing the main window while two documents calculate asks once, then
// tells both runs to stop and only then waits for both workers, before
// anything is destroyed.
TEST_F(SolverMainWindowTest, MainCloseStopsAndJoinsEveryCalculation) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  platform::ui::Document* first = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  platform::ui::Document* second = window->frame().OpenDocumentFile(MakeTask("b.tpl"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ViewOf(first).OnRun();
  ViewOf(second).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return Doc(first).runControl().IsCalculating() && Doc(second).runControl().IsCalculating();
  }));

  answer_ = false;
  EXPECT_FALSE(window->frame().close());
  EXPECT_EQ(questions_, 1);
  EXPECT_EQ(window->frame().Documents().size(), 2u);

  answer_ = true;
  // The first document is the active one no longer: the question is asked all the same.
  EXPECT_TRUE(window->frame().close());
  EXPECT_EQ(questions_, 2);
  EXPECT_TRUE(window->frame().Documents().empty());
  EXPECT_EQ(script_.runs, 2);
  EXPECT_TRUE(script_.stoppedInRun);
  // Both runs were told before either was waited for: a run that lets go of
  // its files while another still runs could hand them over.
  EXPECT_FALSE(script_.stoppedAloneForASecond);
}

// With "Arb" (close always) nobody is asked.
TEST_F(SolverMainWindowTest, CloseAlwaysAsksNothing) {
  script_.runUntilStopped = true;
  kor::SetBatchCloseAlways();  // set once per process: this test runs in its own
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  ViewOf(document).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Doc(document).runControl().IsCalculating() != 0; }));
  EXPECT_TRUE(window->frame().close());
  EXPECT_EQ(questions_, 0);
  EXPECT_TRUE(window->frame().Documents().empty());
}

// A batch start with a window: the view's initial update runs the task,
// and its clean end closes the main window (result 0).
TEST_F(SolverMainWindowTest, BatchRunWithWindowClosesAtTheEnd) {
  kor::SetAutoRun();
  kor::SetRunResult(3);
  std::string console;
  kor::SetConsoleOutputForTest(&console);
  auto window = MakeWindow();
  window->frame().show();
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  EXPECT_TRUE(ProcessEventsUntil([&] { return !window->frame().isVisible(); }));
  kor::SetConsoleOutputForTest(nullptr);
  EXPECT_EQ(kor::GetRunResult(), 0);
  EXPECT_EQ(script_.runs, 1);
  EXPECT_NE(console.find("Steps: 1"), std::string::npos);
  EXPECT_NE(console.find("RESULT 0"), std::string::npos);
  kor::ClearAutoRun();
}

// F4 during a calculation only says why nothing happens; afterwards it
// switches the topology output, and Ctrl+F4 the field output, both saved.
TEST_F(SolverMainWindowTest, TopologyWhileCalculatingOnlyExplains) {
  script_.runUntilStopped = true;
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  auto& commands = window->commands();
  ViewOf(document).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Doc(document).runControl().IsCalculating() != 0; }));
  commands.Update();
  commands.action(kor::app::ViewCommand::kTopology)->trigger();
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].toStdString(), kor::app::kTopologyWhileCalculating);
  EXPECT_EQ(script_.topologySwitches, 0);
  ViewOf(document).OnStop();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Doc(document).runControl().IsWorkerActive(); }));

  commands.action(kor::app::ViewCommand::kTopology)->trigger();
  EXPECT_EQ(script_.topologySwitches, 1);
  EXPECT_EQ(messages_.size(), 1u);
  commands.Update();
  EXPECT_FALSE(commands.action(kor::app::ViewCommand::kSynchronization)->isEnabled());
  commands.action(kor::app::ViewCommand::kFieldOutput)->trigger();
  EXPECT_TRUE(commands.action(kor::app::ViewCommand::kFieldOutput)->isChecked());
  EXPECT_TRUE(commands.action(kor::app::ViewCommand::kSynchronization)->isEnabled());
  EXPECT_EQ(profile_->ReadString("Solvix_H Config", "OutputFlagdOutField"), "1");
}

// The view's initial update reads the stored values and writes the whole
// section back; the program names come from the Windows profile file first.
TEST_F(SolverMainWindowTest, InitialUpdateReadsAndSavesTheSettings) {
  profile_->WriteString("Solvix_H Config", "BackGroundColor", std::to_string(0x000000FF));
  profile_->WriteString("Solvix_H Config", "OutputSinchrFlagdOutField", "1");
  profile_->WriteString("Solvix_H Config", "ExternSmatrixViewerName", "KORPLOT.EXE");
  windowsProfile_.WriteString("Solvix_H Config", "ExternEditorName", "/usr/bin/gedit");
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(ViewOf(document).background(), QColor(255, 0, 0));
  EXPECT_EQ(Doc(document).output().GetSynchronisation(), 1);
  EXPECT_EQ(Doc(document).programs.editor, "/usr/bin/gedit");
  EXPECT_EQ(Doc(document).programs.smatrixViewer, "KORPLOT");
  EXPECT_EQ(Doc(document).programs.fieldViewer, "Ornavux");
  EXPECT_EQ(profile_->ReadString("Solvix_H Config", "ExternEditorName"), "/usr/bin/gedit");
  EXPECT_EQ(profile_->ReadString("Solvix_H Config", "OutputFormatdT"), "%15.7g");
}

// The stored placement "10 810 20 620" is left 10, right 810, top 20,
// bottom 620; a close while maximised keeps it.
TEST_F(SolverMainWindowTest, PlacementRestoredAndKeptByAMaximisedClose) {
  profile_->WriteString("Solvix_H Config", "MainFrameSizeAndPlace__1", "10 810 20 620");
  {
    auto window = MakeWindow();
    ASSERT_TRUE(window->frame().StartUp(""));
    EXPECT_EQ(window->frame().x(), 10);
    EXPECT_EQ(window->frame().y(), 20);
    EXPECT_EQ(window->frame().width(), 800);
    EXPECT_EQ(window->frame().height(), 600);
    window->frame().showMaximized();
    QApplication::processEvents();
    EXPECT_TRUE(window->frame().close());
  }
  EXPECT_EQ(profile_->ReadString("Solvix_H Config", "MainFrameSizeAndPlace__1"), "10 810 20 620");
}

// A start without a file opens the most recent entry that still exists.
TEST_F(SolverMainWindowTest, StartOpensTheFirstRecentFileThatExists) {
  const std::string a = MakeTask("a.tpl"), b = MakeTask("b.tpl");
  profile_->WriteString("Recent File List", "File1", files_ + "/deleted.tpl");
  profile_->WriteString("Recent File List", "File2", a);
  profile_->WriteString("Recent File List", "File3", b);
  auto window = MakeWindow();
  ASSERT_TRUE(window->frame().StartUp(""));
  ASSERT_EQ(window->frame().Documents().size(), 1u);
  EXPECT_EQ(window->frame().Documents()[0]->path(), a);
  EXPECT_EQ(script_.loads, 1);
  EXPECT_EQ(kor::GetRunResult(), 0);  // nothing ran: the exit code stays 0
}

// "D": the Windows profile file's names win over the profile's, field
// output and synchronisation are on before the run starts, and the window
// closes at the end.
TEST_F(SolverMainWindowTest, ViewerSyncModePreparesTheRun) {
  kor::SetAutoRun();
  kor::SetViewerSyncMode();
  kor::SetBatchCloseAlways();  // this test runs in a process of its own
  std::string console;
  kor::SetConsoleOutputForTest(&console);
  windowsProfile_.WriteString("Solvix_H Config", "ExternEditorName", "from-win-ini");
  profile_->WriteString("Solvix_H Config", "ExternEditorName", "from-profile");
  auto window = MakeWindow();
  window->frame().show();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  EXPECT_EQ(Doc(document).programs.editor, "from-win-ini");
  EXPECT_EQ(Doc(document).output().GetFieldOutput(), 1);
  EXPECT_EQ(Doc(document).output().GetSynchronisation(), 1);
  EXPECT_EQ(profile_->ReadString("Solvix_H Config", "ExternEditorName"), "from-win-ini");
  EXPECT_TRUE(ProcessEventsUntil([&] { return !window->frame().isVisible(); }));
  kor::SetConsoleOutputForTest(nullptr);
  EXPECT_EQ(script_.runs, 1);
}

// Printing draws the view's background: a PDF page of that colour.
TEST_F(SolverMainWindowTest, PrintDrawsTheBackground) {
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  ViewOf(document).SetBackground(QColor(0, 128, 255));
  const std::string pdf = files_ + "/page.pdf";
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf));
  ViewOf(document).PrintTo(printer);
  std::string bytes;
  ASSERT_TRUE(platform::ReadWholeFile(pdf, bytes));
  EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
  QImage page(40, 30, QImage::Format_RGB32);
  page.fill(Qt::white);
  ViewOf(document).PrintTo(page);
  EXPECT_EQ(page.pixelColor(0, 0), QColor(0, 128, 255));
  EXPECT_EQ(page.pixelColor(39, 29), QColor(0, 128, 255));
}

// Ctrl+F4 in a child window switches the field output; the child stays open.
TEST_F(SolverMainWindowTest, CtrlF4SwitchesFieldOutputAndClosesNothing) {
  auto window = MakeWindow();
  window->frame().show();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  QApplication::setActiveWindow(&window->frame());
  QApplication::processEvents();
  ASSERT_EQ(Doc(document).output().GetFieldOutput(), 0);
  QTest::keyClick(&ViewOf(document), Qt::Key_F4, Qt::ControlModifier);
  EndClosedWindows();
  EXPECT_EQ(Doc(document).output().GetFieldOutput(), 1);
  EXPECT_EQ(window->frame().Documents().size(), 1u);
  EXPECT_NE(window->frame().ActiveChild(), nullptr);
}

std::string StoredValue(const std::string& profile, const char* name) {
  return platform::ReadIniValue(profile, "Solvix_H Config", name).value_or("(absent)");
}

// A program that cannot be started: the command's message, then its choice
// dialog with its file type; OK there stores the full path in the settings
// file, cancel changes nothing. A program that starts asks nothing.
TEST_F(SolverMainWindowTest, FailedStartShowsItsMessageThenItsChoice) {
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  SolverView& view = ViewOf(document);
  Doc(document).programs = {"/no/such/editor", "no-such-signal-viewer", "ORNAVU-MISSING.EXE",
                            files_ + "/missing", ""};
  struct Case {
    void (SolverView::*command)();
    const char* message;
    const char* fileType;
    const char* value;
  } cases[] = {
      {&SolverView::OnEdit, "Please enter a name of the external editor", "", "ExternEditorName"},
      {&SolverView::OnOutput, "Please enter a name of the external output signal viewer",
       "Output Signal Viewer (KORSIG)", "ExternViewerName"},
      {&SolverView::OnFieldAndTopology, "Please enter a name of the external field viewer",
       "Field Viewer (Ornavux)", "ExternOrnavuxerName"},
      {&SolverView::OnSmatrix, "Please enter a name of the external S-matrix viewer",
       "S-matrix Viewer (KORPLOT)", "ExternSmatrixViewerName"},
      {&SolverView::OnDirectionalPattern,
       "Please enter a name of the external directional pattern viewer",
       "Directional Pattern Viewer (KORLOBE)", "ExternDirectPatViewerName"},
  };
  for (const Case& c : cases) {
    events_.clear();
    choice_ = std::string("/opt/chosen/") + c.value;
    (view.*c.command)();
    EXPECT_EQ(events_, (std::vector<std::string>{c.message, std::string("choice: ") + c.fileType}));
    EXPECT_EQ(StoredValue(profilePath_, c.value), choice_);
  }
  // The choice commands alone; a cancelled one keeps the stored name.
  events_.clear();
  choice_.clear();
  view.OnSmatrixViewerChoice();
  EXPECT_EQ(events_, std::vector<std::string>{"choice: S-matrix Viewer (KORPLOT)"});
  EXPECT_EQ(StoredValue(profilePath_, "ExternSmatrixViewerName"),
            "/opt/chosen/ExternSmatrixViewerName");
  events_.clear();
  Doc(document).programs.editor = "/bin/true";
  window->commands().action(kor::app::ViewCommand::kEdit)->trigger();
  EXPECT_TRUE(events_.empty());
}

// "D": the first field frame starts the field viewer (the name from the
// Windows profile file) with the field file, once however many frames
// follow; closing the main window ends it, and nothing is left of it.
TEST_F(SolverMainWindowTest, ViewerSyncModeStartsTheFieldViewerOnceAndEndsIt) {
  kor::SetAutoRun();
  kor::SetViewerSyncMode();
  kor::SetBatchCloseAlways();  // this test runs in a process of its own
  std::string console;
  kor::SetConsoleOutputForTest(&console);
  script_.resultBase = files_ + "/result";
  script_.fieldFrames = 3;
  const std::string record = files_ + "/starts.txt";
  const std::string viewer = files_ + "/field viewer";
  ASSERT_TRUE(kor_test::WriteTestFile(
      viewer,
      "#!/bin/sh\n{ echo \"$$ $# $1\"; head -n 1 \"$1\"; } >> '" + record + "'\nexec sleep 30\n"));
  fs::permissions(viewer, fs::perms::owner_all);
  windowsProfile_.WriteString("Solvix_H Config", "ExternOrnavuxerName", viewer);
  auto window = MakeWindow();
  window->frame().show();
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  ASSERT_TRUE(ProcessEventsUntil([&] { return !window->frame().isVisible(); }));
  kor::SetConsoleOutputForTest(nullptr);
  std::string starts;
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return platform::ReadWholeFile(record, starts) && starts.find("frame") != std::string::npos;
  }));
  QApplication::processEvents();  // any further request would be handled now
  const int pid = kor::GetViewerProcess().processId;
  ASSERT_GT(pid, 0);
  platform::ReadWholeFile(record, starts);
  // One start, with the field file as its one argument, holding a frame.
  const std::string head = std::to_string(pid) + " 1 " + files_ + "/result.ex\nframe ";
  EXPECT_EQ(starts.substr(0, head.size()), head);
  EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), 2);
  EXPECT_TRUE(fs::exists("/proc/" + std::to_string(pid)));
  EXPECT_TRUE(messages_.empty());

  window.reset();
  EXPECT_FALSE(fs::exists("/proc/" + std::to_string(pid)));
  EXPECT_EQ(kor::GetViewerProcess().processHandle, -1);
}

// "D" with a field viewer that cannot be found: the calculation goes on;
// the message and the choice come on the GUI thread afterwards.
TEST_F(SolverMainWindowTest, ViewerSyncModeFailureAsksAfterwards) {
  kor::SetAutoRun();
  kor::SetViewerSyncMode();
  std::string console;
  kor::SetConsoleOutputForTest(&console);
  script_.resultBase = files_ + "/result";
  script_.fieldFrames = 2;
  script_.runUntilStopped = true;
  windowsProfile_.WriteString("Solvix_H Config", "ExternOrnavuxerName", files_ + "/missing");
  choice_ = "/opt/field-viewer";
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  ASSERT_TRUE(ProcessEventsUntil([&] { return events_.size() == 2; }));
  EXPECT_TRUE(Doc(document).runControl().IsCalculating());
  ViewOf(document).OnStop();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Doc(document).runControl().IsWorkerActive(); }));
  kor::SetConsoleOutputForTest(nullptr);
  EXPECT_EQ(events_, (std::vector<std::string>{"Please enter a name of the external field viewer",
                                               "choice: Field Viewer (Ornavux)"}));
  EXPECT_EQ(StoredValue(profilePath_, "ExternOrnavuxerName"), "/opt/field-viewer");
  EXPECT_EQ(script_.runs, 1);
}

// The formats and melodies stored are read at the initial update; the two
// configuration commands show their dialogs and save the whole section.
TEST_F(SolverMainWindowTest, FormatAndMelodyCommandsSaveTheSettings) {
  profile_->WriteString("Solvix_H Config", "OutputFormatdT", "%12.10e");
  profile_->WriteString("Solvix_H Config", "SoundEffectsFlag",
                        "1 33 44 0 1 12 0 0 0 0 0 0 0 0 0 11 12 0 0 0 0 0 0 0 0 0 0");
  auto window = MakeWindow();
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  EXPECT_EQ(kor::GetFormatdT(), "%12.10e");
  EXPECT_EQ(kor::GetStepMelodyInterval(), 33);
  EXPECT_EQ(kor::GetFinalMelodyInterval(), 44);

  using platform::ui::test_support::ModalScript;
  ModalScript formats({[](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("edit1019")->setText("%7d");
    dialog->findChild<QPushButton*>("button1")->click();
    return true;
  }});
  window->commands().action(kor::app::ViewCommand::kOutputFormat)->trigger();
  EXPECT_EQ(formats.done(), 1u);
  EXPECT_EQ(StoredValue(profilePath_, "OutputFormatnT"), "%7d");
  EXPECT_EQ(StoredValue(profilePath_, "OutputFormatdT"), "%12.10e");
  EXPECT_EQ(StoredValue(profilePath_, "ExternEditorName"), "xdg-open");

  EXPECT_EQ(SetStepMelodyInterval(*window, "55"), 1u);
  EXPECT_EQ(kor::GetStepMelodyInterval(), 55);
  const std::string sound = StoredValue(profilePath_, "SoundEffectsFlag");
  EXPECT_EQ(sound.substr(0, 14), "1 55 44 0 1 12");
  EXPECT_EQ(sound, kor::app::FormatSoundEffectsFlag(1));
}

// A stored format with a line feed is refused at the initial update: status
// pane 0 says so, the default is used and saved in its place, and the next
// document finds nothing more to say.
TEST_F(SolverMainWindowTest, AStoredFormatWithALineFeedIsRefusedAndSaidOnce) {
  profile_->WriteString("Solvix_H Config", "OutputFormatdOut", "%15.7g\n");
  auto window = MakeWindow();
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  EXPECT_EQ(kor::GetFormatdOut(), "%15.7g");
  EXPECT_TRUE(ProcessEventsUntil([&] { return !window->frame().PaneText(0).isEmpty(); }));
  EXPECT_EQ(window->frame().PaneText(0).toStdString(),
            "OutputFormatdOut: The format \"%15.7g\\n\" of \"Scattering - double\" is refused: "
            "it holds a control character; the default \"%15.7g\" is used.");
  EXPECT_EQ(StoredValue(profilePath_, "OutputFormatdOut"), "%15.7g");
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("b.tpl")), nullptr);
  EXPECT_TRUE(ProcessEventsUntil(
      [&] { return window->frame().PaneText(0).toStdString().rfind("Step:", 0) == 0; }));
  EXPECT_EQ(window->frame().PaneText(0).toStdString().find("refused"), std::string::npos);
}

// Formats and melodies set in their dialogs are the program's: the next run
// of every document already open uses them, not the copy its creation took.
TEST_F(SolverMainWindowTest, FormatsAndMelodiesSetNowReachOpenDocuments) {
  auto window = MakeWindow();
  platform::ui::Document* first = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  platform::ui::Document* second = window->frame().OpenDocumentFile(MakeTask("b.tpl"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  using platform::ui::test_support::ModalScript;
  ModalScript formats({[](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("edit1022")->setText("%15.3e");
    dialog->findChild<QPushButton*>("button1")->click();
    return true;
  }});
  window->commands().action(kor::app::ViewCommand::kOutputFormat)->trigger();
  ASSERT_EQ(formats.done(), 1u);
  ASSERT_EQ(SetStepMelodyInterval(*window, "55"), 1u);

  for (platform::ui::Document* document : {first, second}) {
    script_.incidentFormatAtRun.clear();
    script_.stepMelodyAtRun.clear();
    const int runs = script_.runs;
    ViewOf(document).OnRun();
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return script_.runs > runs && !Doc(document).runControl().IsWorkerActive(); }));
    EXPECT_EQ(script_.incidentFormatAtRun, "%15.3e") << document->Title().toStdString();
    ASSERT_FALSE(script_.stepMelodyAtRun.empty());
    EXPECT_EQ(script_.stepMelodyAtRun.front(), -55) << document->Title().toStdString();
  }
}

// The same with the real calculation, which keeps a copy of the settings its
// document had when it was made: the signal and field files of the next run
// of a document already open are written with the formats set now.
TEST_F(SolverMainWindowTest, FormatsSetNowReachTheFilesOfTheRealCalculation) {
  auto window = MakeWindow(kor::core::MakeXModeCalculation);
  // The matched line, a tenth of its time (a few hundred steps), without
  // its S-matrix, which needs the whole time.
  std::string text;
  ASSERT_TRUE(platform::ReadWholeFile(
      (fs::path(KOR_SOURCE_DIR) / "solver/app/tests/data/matched_line.tpl").string(), text));
  const size_t time = text.find("TIME 0; 2;");
  ASSERT_NE(time, std::string::npos);
  text.replace(time, 10, "TIME 0; 0.2;");
  const size_t smatrix = text.find("SMATRIX ");
  ASSERT_NE(smatrix, std::string::npos);
  text.erase(smatrix, text.find('\n', smatrix) + 1 - smatrix);
  const fs::path task = fs::path(files_) / "matched_line.tpl";
  ASSERT_TRUE(kor_test::WriteTestFile(task.string(), text));
  platform::ui::Document* document = window->frame().OpenDocumentFile(task.string());
  ASSERT_NE(document, nullptr);

  platform::ui::test_support::ModalScript formats({[](QWidget* dialog) {
    dialog->findChild<QLineEdit*>("edit1022")->setText("%15.3e");
    dialog->findChild<QLineEdit*>("edit1024")->setText("%12.5e");
    dialog->findChild<QPushButton*>("button1")->click();
    return true;
  }});
  window->commands().action(kor::app::ViewCommand::kOutputFormat)->trigger();
  ASSERT_EQ(formats.done(), 1u);
  ASSERT_EQ(kor::GetFormatdInp(), "%15.3e");

  ViewOf(document).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] {
    return !Doc(document).runControl().IsWorkerActive() && !Doc(document).runControl().IsBusy();
  }));
  ASSERT_EQ(Doc(document).runControl().GetSolver().HasError(), 0)
      << Doc(document).runControl().GetSolverMessage();

  // The last time-step line: nT (9), t (15), then block 1 (4) and its
  // incident value (15 characters), which reads back as "%15.3e" prints it.
  std::string signal;
  ASSERT_TRUE(platform::ReadWholeFile((fs::path(files_) / "matched_line.t").string(), signal));
  const std::string last = signal.substr(signal.rfind('\n') + 1);
  ASSERT_GE(last.size(), 9u + 15 + 4 + 15) << last;
  const std::string incident = last.substr(9 + 15 + 4, 15);
  EXPECT_EQ(incident, platform::FormatC("%15.3e", std::strtod(incident.c_str(), nullptr)));

  // Field values as text, not 8 raw bytes: nY rows of CR LF and nX numbers
  // after the header's last line.
  std::string frame;
  ASSERT_TRUE(platform::ReadWholeFile((fs::path(files_) / "matched_line.ex").string(), frame));
  int nX = 0, nY = 0;
  const size_t nXAt = frame.find("#KORGROFLD_nX ");
  const size_t nYAt = frame.find("#KORGROFLD_nY ");
  ASSERT_NE(nXAt, std::string::npos);
  ASSERT_NE(nYAt, std::string::npos);
  ASSERT_EQ(std::sscanf(frame.c_str() + nXAt, "#KORGROFLD_nX %d", &nX), 1);
  ASSERT_EQ(std::sscanf(frame.c_str() + nYAt, "#KORGROFLD_nY %d", &nY), 1);
  size_t row = frame.find("\r\n", nYAt);
  int rows = 0;
  for (; row != std::string::npos; ++rows) {
    const size_t next = frame.find("\r\n", row + 2);
    const std::string text =
        frame.substr(row + 2, next == std::string::npos ? std::string::npos : next - row - 2);
    int numbers = 0;
    for (const char* at = text.c_str();; ++numbers) {
      char* end = nullptr;
      std::strtod(at, &end);
      if (end == at) break;
      at = end;
    }
    ASSERT_EQ(numbers, nX) << "row " << rows;
    ASSERT_EQ(text.find_first_not_of("0123456789.e+- "), std::string::npos) << "row " << rows;
    row = next;
  }
  EXPECT_EQ(rows, nY);
}

// The two solvers keep their settings in files of their own.
TEST(SolverProfiles, EachSolverHasItsOwnFile) {
  const std::string x = platform::ui::QtSettingsStore::ProfilePath("Solvixar_X");
  const std::string h = platform::ui::QtSettingsStore::ProfilePath("Solvixar_H");
  EXPECT_NE(x, h);
  EXPECT_TRUE(x.ends_with("/KOR Zedud/Solvixar_X.ini")) << x;
  EXPECT_TRUE(platform::ui::QtSettingsStore::ProfilePath(kor::app::kWindowsProfileKey)
                  .ends_with("/KOR Zedud/win.ini"));
}

}  // namespace

// Statistics: the dialog of the loaded step; "Next" and "Prev." move the
// step, load it and show the dialog again; refused while calculating.
TEST_F(SolverMainWindowTest, StatisticsMoveThroughTheSteps) {
  script_.steps = 3;
  auto window = MakeWindow();
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  std::vector<QString> steps;
  auto press = [&](int button) {
    return [&steps, button](QWidget* dialog) {
      EXPECT_EQ(dialog->objectName(), "dialog101");
      steps.push_back(dialog->findChild<QLineEdit*>("edit1001")->text());
      dialog->findChild<QPushButton*>(QString("button%1").arg(button))->click();
      return true;
    };
  };
  platform::ui::test_support::ModalScript dialogs({press(7), press(6), press(1)});
  window->commands().action(kor::app::ViewCommand::kStatistics)->trigger();
  EXPECT_EQ(dialogs.done(), 3u);
  EXPECT_EQ(steps, (std::vector<QString>{"1", "2", "1"}));
  EXPECT_EQ(script_.loads, 3);
  EXPECT_EQ(window->frame().PaneText(0), "Step:1;Error:no");
  EXPECT_EQ(window->commands().action(kor::app::ViewCommand::kStatistics)->shortcut(),
            QKeySequence(Qt::SHIFT | Qt::Key_F4));

  script_.runUntilStopped = true;
  ViewOf(document).OnRun();
  ASSERT_TRUE(ProcessEventsUntil([&] { return Doc(document).runControl().IsCalculating() != 0; }));
  ViewOf(document).OnStatistics();
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), kor::app::kStatisticsWhileCalculating);
  ViewOf(document).OnStop();
  ASSERT_TRUE(ProcessEventsUntil([&] { return !Doc(document).runControl().IsWorkerActive(); }));
}

// The toolbar in the menu resource's order, each button with a label of its
// own, and every button shown (none behind the overflow) in a window as wide
// as a screen of 1280 pixels.
TEST_F(SolverMainWindowTest, ToolbarButtonsAreDistinctAndAllShown) {
  auto window = MakeWindow();
  window->frame().showNormal();
  window->frame().resize(1280, 700);
  ASSERT_NE(window->frame().OpenDocumentFile(MakeTask("a.tpl")), nullptr);
  QApplication::processEvents();
  QToolBar* bar = window->frame().toolBar();
  std::vector<std::string> labels;
  std::set<std::string> distinct;
  for (QAction* action : bar->actions()) {
    if (action->isSeparator()) {
      labels.push_back("|");
      continue;
    }
    const std::string label = action->iconText().toStdString();
    labels.push_back(label);
    distinct.insert(label);
    QWidget* button = bar->widgetForAction(action);
    ASSERT_NE(button, nullptr) << label;
    EXPECT_TRUE(button->isVisible()) << label << " is behind the overflow";
  }
  const std::vector<std::string> expected = {
      "New",   "Open",  "|", "Edit",  "Signal", "Field view", "S-matrix", "Pattern",
      "|",     "Stats", "|", "First", "Run",    "Stop",       "Step",     "Load",
      "Skip",  "Back",  "|", "Topo",  "Fields", "Sync",       "Export",   "|",
      "Sound", "Auto",  "|", "Print", "About"};
  EXPECT_EQ(labels, expected);
  // For a look at the bar.
  window->frame().grab().save(QString::fromStdString(files_ + "/toolbar.png"));
  EXPECT_EQ(distinct.size(), static_cast<size_t>(std::count_if(labels.begin(), labels.end(),
                                                               [](auto& l) { return l != "|"; })));
}

// With no document open the menu bar holds File, View and Help only; a task
// document brings its menus, and closing it takes them away again.
TEST_F(SolverMainWindowTest, MenusWithoutADocumentAreFileViewAndHelp) {
  auto window = MakeWindow();
  window->frame().show();
  auto shownMenus = [&] {
    std::vector<std::string> titles;
    for (QAction* action : window->frame().menuBar()->actions())
      if (action->isVisible()) titles.push_back(action->text().remove('&').toStdString());
    return titles;
  };
  const std::vector<std::string> withoutDocument = {"File", "View", "Help"};
  EXPECT_EQ(shownMenus(), withoutDocument);
  platform::ui::Document* document = window->frame().OpenDocumentFile(MakeTask("a.tpl"));
  ASSERT_NE(document, nullptr);
  QApplication::processEvents();
  EXPECT_EQ(shownMenus(), (std::vector<std::string>{"File", "View", "Run", "Viewer", "Config",
                                                    "Sound", "Window", "Help"}));
  window->frame().ActiveChild()->close();
  EndClosedWindows();
  EXPECT_TRUE(ProcessEventsUntil([&] { return shownMenus() == withoutDocument; }));
}
