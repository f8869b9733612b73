#include "plot_framework/program/plot_program_shell.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include "platform/console.h"
#include "platform/ui/application.h"
#include "platform/ui/end_on_signals.h"
#include "platform/ui/keys_activate_window.h"
#include "platform/ui/viewer_commands.h"
#include "plot_framework/plot_view/list_window_document.h"
#include "plot_framework/plot_view/plot_menus.h"
#include "plot_framework/plot_view/reload_worker.h"
#include "plot_framework/plot_view/unsaved_changes_question.h"
#include "plot_framework/viewer/dialog_runners.h"

namespace kor {
namespace {

constexpr int kRecentFiles = 9;
constexpr int kPanes = 2;

void SayChangesLost(const std::string& list) {
  platform::WriteStandardError(platform::ProgramName() + ": The changes to " + list +
                               " were not saved\n");
}

}  // namespace

platform::PlacementKey PlotProgramPlacementKey() {
  return {kViewSettingsSection, "#INIWND"};
}

PlotProgramShell::PlotProgramShell(PlotProgram program)
    : program_(std::move(program)),
      profile_(platform::ui::QtSettingsStore::ProfilePath(program_.texts.profileKey)) {
  const PlotProgramTexts& texts = program_.texts;
  platform::ui::MainFrameOptions options;
  options.title = texts.title;
  options.paneCount = kPanes;
  options.recentFileCount = kRecentFiles;
  options.placementKey = PlotProgramPlacementKey();
  options.acceptDrops = false;
  options.documents.makeDocument = [this] {
    return std::make_unique<ListWindowDocument>(program_.flavour.list, profile_);
  };
  options.documents.makeView = [this](platform::ui::Document& document) {
    return MakeView(document);
  };
  options.documents.newDocumentName = texts.newDocumentName;
  options.documents.openFilter = texts.openFilter;
  frame_ = std::make_unique<platform::ui::MainFrame>(std::move(options), profile_);
  frame_->SetCloseHandler([this] { return MayCloseEveryWindow(); });
  AddCommands();
}

PlotProgramShell::~PlotProgramShell() {
  // The views write the panes through frame_ while they end.
  std::unique_ptr<platform::ui::MainFrame> ending = std::move(frame_);
}

QWidget* PlotProgramShell::MakeView(platform::ui::Document& document) {
  auto& listDocument = static_cast<ListWindowDocument&>(document);
  if (document.path().empty()) listDocument.list().SetTitle(document.Title().toStdString());
  PlotViewHooks hooks;
  hooks.status = [this](int pane, const QString& text) {
    if (frame_) frame_->SetPaneText(pane, text);
  };
  hooks.statusShown = [this](int pane) { return frame_ ? frame_->PaneText(pane) : QString(); };
  hooks.changesLost = SayChangesLost;
  hooks.pathChanged = [&document](const std::string& path) { document.SetPath(path); };
  hooks.dialog = [this](PlotView& view, PlotCommand dialog) {
    RunPlotDialog(view, dialog, program_.flavour.dialogs);
  };
  auto* view = new PlotView(listDocument.list(), program_.flavour.plot(listDocument.list()),
                            profile_, std::move(hooks), program_.makeWaiter());
  // The first update reloads with a modal wait and may give the document
  // another path: after the window is in place.
  QTimer::singleShot(0, view, [view] { view->InitialUpdate(); });
  return view;
}

bool PlotProgramShell::MayCloseEveryWindow() {
  if (endingBySignal_) return true;
  std::vector<PlotView*> discarded;
  for (QMdiSubWindow* child : frame_->mdiArea()->subWindowList()) {
    auto* view = dynamic_cast<PlotView*>(child->widget());
    bool discard = false;
    if (view && !MayCloseListWindow(*view, &discard)) return false;
    if (discard) discarded.push_back(view);
  }
  // Dropped only now: a Cancel at a later window keeps them too.
  for (PlotView* view : discarded) view->DiscardUnsavedChanges();
  return true;
}

PlotView* PlotProgramShell::ActiveView() const {
  QMdiSubWindow* child = frame_->mdiArea()->activeSubWindow();
  return child ? dynamic_cast<PlotView*>(child->widget()) : nullptr;
}

void PlotProgramShell::AddCommands() {
  platform::ui::MainFrame& frame = *frame_;
  const PlotProgramTexts& texts = program_.texts;
  const auto addMenus = [this, &frame, &texts] {
    AddPlotCommandMenus(frame, texts.commands, [this] { return ActiveView(); });
  };
  if (program_.commandsNeedADocument)
    HideCommandsWithoutADocument(addMenus);
  else
    addMenus();
  if (texts.editMenuBeginsWithSeparator) {
    for (QAction* menu : frame.menuBar()->actions()) {
      if (menu->text() == "&Edit" && menu->menu())
        menu->menu()->insertSeparator(menu->menu()->actions().value(0));
    }
  }
  platform::ui::InstallAboutAndToolBar(frame, texts.aboutCommand, texts.about);
  if (!texts.aboutKey.isEmpty()) frame.actions().about->setShortcut(texts.aboutKey);
}

void PlotProgramShell::HideCommandsWithoutADocument(const std::function<void()>& addMenus) {
  platform::ui::MainFrame& frame = *frame_;
  const QList<QAction*> fileBefore = frame.fileMenu()->actions();
  const QList<QAction*> viewBefore = frame.viewMenu()->actions();
  const QList<QAction*> barBefore = frame.menuBar()->actions();
  addMenus();
  // What the plot's menus added, and Close, need a document.
  const auto added = [this](const QList<QAction*>& now, const QList<QAction*>& before) {
    for (QAction* action : now)
      if (!before.contains(action)) documentCommands_.push_back(action);
  };
  added(frame.fileMenu()->actions(), fileBefore);
  added(frame.viewMenu()->actions(), viewBefore);
  added(frame.menuBar()->actions(), barBefore);
  if (frame.actions().fileClose) documentCommands_.push_back(frame.actions().fileClose);
  QObject::connect(frame.mdiArea(), &QMdiArea::subWindowActivated, &frame,
                   [this, &frame](QMdiSubWindow*) {
                     // A closing window is still listed while it is deactivated;
                     // a frame that ends takes the pending call with it.
                     if (frame_) QTimer::singleShot(0, &frame, [this] { ShowDocumentCommands(); });
                   });
  ShowDocumentCommands();
}

void PlotProgramShell::ShowDocumentCommands() {
  if (!frame_) return;
  const bool open = !frame_->mdiArea()->subWindowList().isEmpty();
  for (QAction* action : documentCommands_) action->setVisible(open);
}

int RunPlotProgram(int argc, char** argv, const std::function<PlotProgram()>& makeProgram) {
  platform::ui::ViewerCommandLine commandLine(argc, argv);
  int endCode = 1;
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(
      commandLine.toolkitArgc(), commandLine.toolkitArgv(), &endCode);
  if (!application) return endCode;
  // Without a window manager the keys can reach a window the toolkit does
  // not count as active: its shortcuts would never fire.
  platform::ui::KeysActivateTheirWindow keysActivate;
  application->installEventFilter(&keysActivate);
  PlotProgramShell shell(makeProgram());
  // Ended by a signal as by File > Exit (a reload under way stops first,
  // and nothing is asked): the lists and the files of the shown patterns go
  // as on a close.
  platform::ui::EndOnTerminationSignals endOnSignals(shell.frame(), [&shell] {
    CalcStopFlag.store(1);
    shell.EndBySignal();
  });
  if (!shell.StartUp(commandLine.file())) return 1;
  return application->exec();
}

}  // namespace kor
