// The plot program shell with a made-up program: the frame the program's
// texts give, and the document commands hidden without a document when the
// program asks for it, offered at once when not.

#include "plot_framework/program/plot_program_shell.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/console.h"
#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/lists/tests/table_loader.h"
#include "plot_framework/plot_view/unsaved_changes_question.h"
#include "plot_framework/test_support/test_flavours.h"

namespace {

using kor::PlotProgram;
using kor::PlotProgramShell;

PlotProgram MadeUpProgram(bool commandsNeedADocument) {
  PlotProgram program;
  program.flavour.list =
      kor::test_support::AngleListFlavour([] { return std::make_unique<TableLoader>(nullptr); });
  program.flavour.plot = [](const kor::GraphListDocument&) {
    return kor::test_support::AnglePlotFlavour();
  };
  kor::PlotProgramTexts& texts = program.texts;
  texts.profileKey = "PLOTTER";
  texts.title = "Made-up Plotter";
  texts.about.caption = "About the made-up plotter";
  texts.about.lines = {"Made-up Plotter"};
  texts.aboutCommand = "&About PLOTTER...\tF1";
  texts.aboutKey = QKeySequence(Qt::Key_F1);
  texts.newDocumentName = "PLOT";
  texts.openFilter = "*.agl (*.agl)";
  texts.commands = kor::PlotCommandTable();
  texts.editMenuBeginsWithSeparator = commandsNeedADocument;
  program.commandsNeedADocument = commandsNeedADocument;
  return program;
}

QStringList VisibleTexts(const QList<QAction*>& actions) {
  QStringList texts;
  for (QAction* action : actions)
    if (action->isVisible() && !action->isSeparator()) texts << action->text();
  return texts;
}

QMenu* EditMenu(platform::ui::MainFrame& frame) {
  for (QAction* menu : frame.menuBar()->actions())
    if (menu->text() == "&Edit") return menu->menu();
  return nullptr;
}

class PlotProgramShellTest : public ProgramFolderTest {
 protected:
  PlotProgramShellTest() : ProgramFolderTest("plot_program") {}
};

TEST_F(PlotProgramShellTest, TheFrameOfTheProgramsTexts) {
  PlotProgramShell shell(MadeUpProgram(false));
  platform::ui::MainFrame& frame = shell.frame();
  EXPECT_EQ(platform::ui::QtSettingsStore::ProfilePath("PLOTTER"), ConfigFile("PLOTTER.ini"));
  EXPECT_EQ(frame.windowTitle(), "Made-up Plotter");
  EXPECT_EQ(frame.PaneCount(), 2);
  EXPECT_EQ(frame.recentFiles().capacity(), 9);
  EXPECT_FALSE(frame.acceptDrops());
  EXPECT_EQ(frame.actions().about->text(), "&About PLOTTER...\tF1");
  EXPECT_EQ(frame.actions().about->shortcut(), QKeySequence(Qt::Key_F1));
}

// With the switch on, File, View and Help alone until a document opens,
// and again once it is closed; Edit then begins with a separator. Without
// it every menu is offered from the start.
TEST_F(PlotProgramShellTest, DocumentCommandsFollowTheProgramsSwitch) {
  const QStringList bare{"&File", "&View", "&Help"};
  for (const bool needADocument : {true, false}) {
    SCOPED_TRACE(needADocument);
    PlotProgramShell shell(MadeUpProgram(needADocument));
    platform::ui::MainFrame& frame = shell.frame();
    const QStringList before = VisibleTexts(frame.menuBar()->actions());
    if (needADocument) {
      EXPECT_EQ(before, bare);
      EXPECT_FALSE(VisibleTexts(frame.fileMenu()->actions()).contains("&Close"));
    } else {
      EXPECT_TRUE(before.contains("&Edit")) << before.join("|").toStdString();
    }
    ASSERT_NE(frame.NewDocument(), nullptr);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(VisibleTexts(frame.menuBar()->actions()).contains("&Edit"));
    QMenu* edit = EditMenu(frame);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->actions().value(0)->isSeparator(), needADocument);

    frame.mdiArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_EQ(VisibleTexts(frame.menuBar()->actions()) == bare, needADocument);
  }
}

namespace fs = std::filesystem;
using platform::ui::test_support::ModalScript;

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A step that answers the question about unsaved changes with the button of
// that text; it notes the question's text.
ModalScript::Step Answer(const QString& button, QString* asked = nullptr) {
  return [button, asked](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box || box->windowTitle() != kor::kUnsavedChangesTitle) return false;
    if (asked) *asked = box->text();
    for (QAbstractButton* candidate : box->buttons()) {
      if (candidate->text() == button) {
        candidate->click();
        return true;
      }
    }
    ADD_FAILURE() << "no button " << button.toStdString();
    box->reject();
    return true;
  };
}

// A step that types path into the Save As dialog and accepts it, or cancels
// it when path is empty.
ModalScript::Step TypeIntoSaveAs(const std::string& path) {
  return [path](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) return false;
    auto* name = files->findChild<QLineEdit*>("fileNameEdit");
    if (path.empty() || !name) {
      files->reject();
      return true;
    }
    name->setText(QString::fromStdString(path));
    static_cast<QDialog*>(files)->accept();
    return true;
  };
}

// A step that fails the test at any dialog.
ModalScript::Step NoDialog() {
  return [](QWidget* dialog) {
    ADD_FAILURE() << "a dialog was shown: " << dialog->windowTitle().toStdString();
    if (auto* box = qobject_cast<QDialog*>(dialog)) box->reject();
    return true;
  };
}

// The made-up program's windows over lists that are moved away after a zoom.
class UnsavedChangesTest : public ProgramFolderTest {
 protected:
  UnsavedChangesTest() : ProgramFolderTest("plot_unsaved") {}

  // The list name (in the test's folder) opened in a new window of shell,
  // with Y 0..1 by hand; the window once its plot is shown.
  kor::PlotView* Open(PlotProgramShell& shell, const std::string& name) {
    const std::string list = File(name);
    std::ofstream(File("a.txt"), std::ios::binary) << "1 0\n2 0\n3 0\n";
    std::ofstream(list, std::ios::binary)
        << "#ANGLELIST\n#Xmin 0\n#Xmax 4\n#Ymin 0\n#Ymax 1\n#nAFlagX 0\n#nAFlagY 0\n"
           "a.txt A 1 1 1 1 1\n";
    if (!shell.frame().OpenDocumentFile(list)) return nullptr;
    QElapsedTimer clock;
    clock.start();
    // A bound for a hung start only.
    while (clock.elapsed() < 60000) {
      QApplication::processEvents(QEventLoop::AllEvents, 20);
      kor::PlotView* view = shell.ActiveView();
      if (view && view->dataReady() && view->document().GetPathName() == list) return view;
    }
    return nullptr;
  }

  // Opens name, moves the list away and zooms Y in (0..1 becomes
  // 0.25..0.75): the window holds the zoom its list could not take.
  kor::PlotView* OpenAndZoomWhileGone(PlotProgramShell& shell, const std::string& name) {
    kor::PlotView* view = Open(shell, name);
    if (!view) return nullptr;
    fs::rename(File(name), File(name) + ".away");
    view->ExecuteCommand(kor::PlotCommand::kZoomInY);
    view->FlushSave();
    EXPECT_TRUE(view->HoldsUnsavedChanges());
    return view;
  }

  static bool HoldsZoom(const std::string& path) {
    return ReadText(path).find("\r\n#Ymax 0.75\r\n") != std::string::npos;
  }
};

// File > Close and the main window's close (File > Exit) ask while the
// window holds changes its list could not take: Cancel keeps it, Discard
// closes it without them, Save As saves them under the name typed and
// closes, a Save As cancelled keeps it.
TEST_F(UnsavedChangesTest, TheCloseOfAWindowWithChangesItsListDidNotTakeAsks) {
  struct Case {
    const char* what;
    bool exit;
    QString button;
    std::string typed;  // into Save As; empty: cancelled
    bool closes;
  };
  const Case cases[] = {
      {"Close, Cancel", false, "Cancel", "", false},
      {"Close, Discard", false, "&Discard", "", true},
      {"Close, Save As", false, "Save &As...", "saved.agl", true},
      {"Close, Save As cancelled", false, "Save &As...", "", false},
      {"Exit, Cancel", true, "Cancel", "", false},
      {"Exit, Discard", true, "&Discard", "", true},
      {"Exit, Save As", true, "Save &As...", "saved.agl", true},
      {"Exit, Save As cancelled", true, "Save &As...", "", false},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case its own names in the test's folder.
    const std::string name = "l" + std::to_string(++number);
    const std::string typed = c.typed.empty() ? "" : File(name + c.typed);
    PlotProgramShell shell(MadeUpProgram(false));
    shell.frame().show();
    const std::string list = File(name + ".agl");
    kor::PlotView* view = OpenAndZoomWhileGone(shell, name + ".agl");
    ASSERT_NE(view, nullptr);
    const std::string away = ReadText(list + ".away");
    QString asked;
    std::vector<ModalScript::Step> steps{Answer(c.button, &asked)};
    if (c.button.startsWith("Save")) steps.push_back(TypeIntoSaveAs(typed));
    ModalScript script(steps);
    bool closed = false;
    if (c.exit) {
      closed = shell.frame().close();
    } else {
      shell.frame().actions().fileClose->trigger();
      DeleteClosedWindows();
      closed = shell.frame().mdiArea()->subWindowList().isEmpty();
    }
    EXPECT_EQ(script.done(), steps.size());
    EXPECT_TRUE(asked.contains(QString::fromStdString(list) + " is gone")) << asked.toStdString();
    EXPECT_EQ(closed, c.closes);
    if (!c.closes) {
      EXPECT_TRUE(shell.frame().isVisible());
      ASSERT_EQ(shell.ActiveView(), view);
      EXPECT_TRUE(view->HoldsUnsavedChanges());
    }
    if (!typed.empty()) {
      EXPECT_TRUE(HoldsZoom(typed));
    }
    EXPECT_FALSE(fs::exists(list));
    EXPECT_EQ(ReadText(list + ".away"), away);
    if (!c.closes) {
      // The window still holds the zoom: ended here, it says so.
      ::testing::internal::CaptureStderr();
      ModalScript none({NoDialog()});
      shell.EndBySignal();
      EXPECT_TRUE(shell.frame().close());
      EXPECT_NE(::testing::internal::GetCapturedStderr().find("The changes to " + list +
                                                              " were not saved\n"),
                std::string::npos);
    }
  }
}

// Windows that hold no such changes close without a question; of several
// that do, each is asked about in turn, and a Cancel at a later one keeps
// the changes of one discarded before.
TEST_F(UnsavedChangesTest, ExitAsksAboutEachWindowThatHoldsChanges) {
  PlotProgramShell shell(MadeUpProgram(false));
  shell.frame().show();
  ASSERT_NE(Open(shell, "saved.agl"), nullptr);
  kor::PlotView* first = OpenAndZoomWhileGone(shell, "first.agl");
  kor::PlotView* second = OpenAndZoomWhileGone(shell, "second.agl");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  QString askedFirst, askedSecond;
  {
    ModalScript script({Answer("&Discard", &askedFirst), Answer("Cancel", &askedSecond)});
    EXPECT_FALSE(shell.frame().close());
    EXPECT_EQ(script.done(), 2u);
  }
  EXPECT_TRUE(askedFirst.contains(QString::fromStdString(File("first.agl"))));
  EXPECT_TRUE(askedSecond.contains(QString::fromStdString(File("second.agl"))));
  EXPECT_TRUE(first->HoldsUnsavedChanges());
  EXPECT_TRUE(second->HoldsUnsavedChanges());
  EXPECT_EQ(shell.frame().mdiArea()->subWindowList().size(), 3);
  {
    ModalScript script({Answer("&Discard"), Answer("&Discard"), NoDialog()});
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(shell.frame().close());
    // Qt's own notes may come; no line of a list.
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find("were not saved"), std::string::npos);
    EXPECT_EQ(script.done(), 2u);
  }
}

// A termination signal asks nothing: the main window closes, and the
// console names each list whose changes were not saved, one line each.
TEST_F(UnsavedChangesTest, ASignalsEndNamesEachListWhoseChangesWereLost) {
  PlotProgramShell shell(MadeUpProgram(false));
  shell.frame().show();
  ASSERT_NE(Open(shell, "saved.agl"), nullptr);
  ASSERT_NE(OpenAndZoomWhileGone(shell, "first.agl"), nullptr);
  ASSERT_NE(OpenAndZoomWhileGone(shell, "second.agl"), nullptr);
  ModalScript none({NoDialog()});
  ::testing::internal::CaptureStderr();
  shell.EndBySignal();
  EXPECT_TRUE(shell.frame().close());
  // Qt's own notes may come between.
  std::string said;
  std::istringstream lines(::testing::internal::GetCapturedStderr());
  for (std::string line; std::getline(lines, line);)
    if (line.find("were not saved") != std::string::npos) said += line + "\n";
  const std::string program = platform::ProgramName();
  EXPECT_EQ(said, program + ": The changes to " + File("first.agl") + " were not saved\n" +
                      program + ": The changes to " + File("second.agl") + " were not saved\n");
  EXPECT_EQ(none.done(), 0u);
}

// The status pane's "Not saved" text goes once a save succeeds (the list
// back and saved at the file check, or Save As) or the window closes; a
// text written into the pane since stays.
TEST_F(UnsavedChangesTest, TheNotSavedTextGoesOnceASaveSucceeds) {
  enum class Then { kListBack, kSaveAs, kClosed, kOtherText };
  const std::pair<const char*, Then> cases[] = {{"list back", Then::kListBack},
                                                {"Save As", Then::kSaveAs},
                                                {"window closed", Then::kClosed},
                                                {"another text since", Then::kOtherText}};
  int number = 0;
  for (const auto& [what, then] : cases) {
    SCOPED_TRACE(what);
    const std::string name = "l" + std::to_string(++number);
    PlotProgramShell shell(MadeUpProgram(false));
    shell.frame().show();
    const std::string list = File(name + ".agl");
    kor::PlotView* view = OpenAndZoomWhileGone(shell, name + ".agl");
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(shell.frame().PaneText(0).startsWith("Not saved: " + QString::fromStdString(list)))
        << shell.frame().PaneText(0).toStdString();
    QString expected;
    switch (then) {
      case Then::kListBack:
        fs::rename(list + ".away", list);
        view->OnFileTimer();
        for (int k = 0; k < 10 && view->saveDue(); ++k) QApplication::processEvents();
        EXPECT_TRUE(HoldsZoom(list));
        break;
      case Then::kSaveAs: {
        ModalScript script({TypeIntoSaveAs(File(name + "saved.agl"))});
        view->ExecuteCommand(kor::PlotCommand::kSaveAs);
        EXPECT_EQ(script.done(), 1u);
        EXPECT_TRUE(HoldsZoom(File(name + "saved.agl")));
        break;
      }
      case Then::kClosed: {
        ModalScript script({Answer("&Discard")});
        shell.frame().actions().fileClose->trigger();
        DeleteClosedWindows();
        EXPECT_EQ(script.done(), 1u);
        EXPECT_TRUE(shell.frame().mdiArea()->subWindowList().isEmpty());
        break;
      }
      case Then::kOtherText:
        expected = "X=1; Y=2";
        shell.frame().SetPaneText(0, expected);
        fs::rename(list + ".away", list);
        view->SaveBeforeClose();
        EXPECT_TRUE(HoldsZoom(list));
        break;
    }
    EXPECT_EQ(shell.frame().PaneText(0).toStdString(), expected.toStdString());
  }
}

}  // namespace
