/*
 * Builds KORPLOT's main window on the platform frame and wires it to the plot framework. The
 * constructor gives the frame a document factory, which makes one ListWindowDocument per list, and
 * a view factory, MakeView, which wraps that list in a PlotView. AddCommands then adds the plot
 * menus and collects the actions that need a document, so they can be shown or hidden as windows
 * open and close. On destruction frame_ is null while the frame ends, so every path that touches
 * it checks for null first. RunKorplot ties the application, the shell and the event loop
 * together.
 */
#include "smatrix_viewer/shell/korplot_shell.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTimer>

#include "platform/ui/application.h"
#include "platform/ui/viewer_commands.h"
#include "plot_framework/plot_view/list_window_document.h"
#include "plot_framework/plot_view/plot_menus.h"
#include "plot_framework/viewer/dialog_runners.h"
#include "smatrix_viewer/shell/korplot_viewer_flavour.h"

namespace kor {
namespace {

constexpr int kKorplotRecentFiles = 9;
constexpr int kKorplotPanes = 2;

}  // namespace

platform::PlacementKey KorplotPlacementKey() {
  return {kViewSettingsSection, "#INIWND"};
}

platform::ui::AboutBoxInfo KorplotAboutInfo() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("About  Zalen S-matrix Viewer");
  info.lines = {QStringLiteral("S-matrix Output Characteristics Viewer "),
                QStringLiteral("Version 5.1")};
  info.manualPath = "viewers/korplot.html";
  return info;
}

// Each entry is copied, so prompt edits leave the shared table untouched. Characteristics goes in
// just before Add Characteristics, Viewport just after Redraw, and Graphics just after Point, so
// each new command sits beside its neighbour in the menus.
std::vector<PlotCommandInfo> KorplotCommandTable() {
  using C = PlotCommand;
  std::vector<PlotCommandInfo> table;
  for (PlotCommandInfo info : PlotCommandTable()) {
    if (info.id == C::kAddCharacteristics) {
      table.push_back({C::kCharacteristics, "Edit", "&Characteristics\tCtrl+D",
                       "Edit number of  input and mode, identificator of graphics, S-matrix file "
                       "name"});
      info.prompt = "Add new S-matrix file";
    }
    if (info.id == C::kEditor) info.prompt = "Call extern editor for edit file.soc";
    table.push_back(info);
    if (info.id == C::kRedraw)
      table.push_back({C::kViewport, "View", "&Viewport\tCtrl+H", "Edit viewport parameters"});
    if (info.id == C::kPoint)
      table.push_back({C::kGraphics, "Config/Color", "&Graphics", "Change color for graphics"});
  }
  return table;
}

KorplotShell::KorplotShell()
    : flavour_(KorplotViewerFlavour()),
      profile_(platform::ui::QtSettingsStore::ProfilePath(kKorplotProfileKey)) {
  platform::ui::MainFrameOptions options;
  options.title = QString::fromUtf8(kKorplotTitle);
  options.paneCount = kKorplotPanes;
  options.recentFileCount = kKorplotRecentFiles;
  options.placementKey = KorplotPlacementKey();
  options.acceptDrops = false;
  // The factories capture this, so the frame (owned by frame_) must not outlive the shell.
  options.documents.makeDocument = [this] {
    return std::make_unique<ListWindowDocument>(flavour_.list, profile_);
  };
  options.documents.makeView = [this](platform::ui::Document& document) {
    return MakeView(document);
  };
  options.documents.newDocumentName = QStringLiteral("KORGRO");
  // Qt separates the patterns of a filter with blanks.
  options.documents.openFilter = QStringLiteral(
      "*.soc;*.$oc;*.s;*.s2p;*.s4p;*.s6p;*.s8p;*.tab "
      "(*.soc *.$oc *.SOC *.$OC *.s *.s2p *.s4p *.s6p *.s8p *.tab)");
  frame_ = std::make_unique<platform::ui::MainFrame>(std::move(options), profile_);
  AddCommands();
}

// Moving the frame out leaves frame_ null during its destruction; the status hook and
// ShowDocumentCommands test frame_ and then do nothing.
KorplotShell::~KorplotShell() {
  // The views write the panes through frame_ while they end.
  std::unique_ptr<platform::ui::MainFrame> ending = std::move(frame_);
}

QWidget* KorplotShell::MakeView(platform::ui::Document& document) {
  // The static_cast holds only because makeDocument is the sole source of documents, and it always
  // makes a ListWindowDocument.
  auto& korplot = static_cast<ListWindowDocument&>(document);
  // A list with no file yet takes the frame's title for the document, for example one named from
  // "KORGRO".
  if (document.path().empty()) korplot.list().SetTitle(document.Title().toStdString());
  PlotViewHooks hooks;
  hooks.status = [this](int pane, const QString& text) {
    if (frame_) frame_->SetPaneText(pane, text);
  };
  // The hook keeps a reference to document, so the document must outlive the view.
  hooks.pathChanged = [&document](const std::string& path) { document.SetPath(path); };
  hooks.dialog = [this](PlotView& view, PlotCommand command) {
    RunPlotDialog(view, command, flavour_.dialogs);
  };
  // Reloads run at once on this thread: the view never waits.
  auto* view = new PlotView(korplot.list(), flavour_.plot(korplot.list()), profile_,
                            std::move(hooks), MakeReloadWaiter());
  // The first update may give the document another path: after the window
  // is in place.
  QTimer::singleShot(0, view, [view] { view->InitialUpdate(); });
  return view;
}

// The commands show when at least one subwindow is listed; with none they are hidden.
void KorplotShell::ShowDocumentCommands() {
  if (!frame_) return;
  const bool open = !frame_->mdiArea()->subWindowList().isEmpty();
  for (QAction* action : documentCommands_) action->setVisible(open);
}

PlotView* KorplotShell::ActiveView() const {
  // Null when no child is active or its widget is not a PlotView.
  QMdiSubWindow* child = frame_->mdiArea()->activeSubWindow();
  return child ? dynamic_cast<PlotView*>(child->widget()) : nullptr;
}

void KorplotShell::AddCommands() {
  platform::ui::MainFrame& frame = *frame_;
  // The menus are listed before and after AddPlotCommandMenus; whatever appears only afterwards is
  // a document command.
  const QList<QAction*> fileBefore = frame.fileMenu()->actions();
  const QList<QAction*> viewBefore = frame.viewMenu()->actions();
  const QList<QAction*> barBefore = frame.menuBar()->actions();
  AddPlotCommandMenus(frame, KorplotCommandTable(), [this] { return ActiveView(); });
  // What the plot's menus added, and Close, need a document.
  const auto added = [this](const QList<QAction*>& now, const QList<QAction*>& before) {
    for (QAction* action : now)
      if (!before.contains(action)) documentCommands_.push_back(action);
  };
  added(frame.fileMenu()->actions(), fileBefore);
  added(frame.viewMenu()->actions(), viewBefore);
  added(frame.menuBar()->actions(), barBefore);
  if (frame.actions().fileClose) documentCommands_.push_back(frame.actions().fileClose);
  // Activation fires while a closing window is still listed, so the visibility update is posted to
  // a later turn of the event loop.
  QObject::connect(frame.mdiArea(), &QMdiArea::subWindowActivated, &frame,
                   [this, &frame](QMdiSubWindow*) {
                     // A closing window is still listed while it is deactivated;
                     // a frame that ends takes the pending call with it.
                     if (frame_) QTimer::singleShot(0, &frame, [this] { ShowDocumentCommands(); });
                   });
  ShowDocumentCommands();
  // The Edit menu begins with a separator.
  for (QAction* menu : frame.menuBar()->actions()) {
    // When the Edit menu is empty, value(0) gives null and the separator is appended instead.
    if (menu->text() == "&Edit" && menu->menu())
      menu->menu()->insertSeparator(menu->menu()->actions().value(0));
  }

  platform::ui::InstallAboutAndToolBar(frame, QObject::tr("&About KORPLOT...\tF1"),
                                       KorplotAboutInfo());
  // F1 is set after the About action is installed, so it replaces whatever shortcut the install
  // gave.
  frame.actions().about->setShortcut(QKeySequence(Qt::Key_F1));
}

int RunKorplot(int argc, char** argv) {
  // The application is declared before the shell, so the shell and its frame are destroyed while
  // the QApplication still exists.
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(argc, argv);
  KorplotShell shell;
  // A failed start-up ends the program with exit code 1 before the event loop runs.
  if (!shell.StartUp(platform::ui::CommandLineFile(QCoreApplication::arguments()))) return 1;
  return application->exec();
}

}  // namespace kor
