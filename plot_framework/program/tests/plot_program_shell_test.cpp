// The plot program shell with a made-up program: the frame the program's
// texts give, and the document commands hidden without a document when the
// program asks for it, offered at once when not.

#include "plot_framework/program/plot_program_shell.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include "platform/ui/tests/ui_test_app.h"
#include "plot_framework/lists/tests/table_loader.h"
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

}  // namespace
