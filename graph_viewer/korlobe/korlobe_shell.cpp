/*
 * Creates the main frame and wires it to KORLOBE's documents and views. Each new document is a
 * KorlobeDocument over the shared profile and list flavour. Each view is a PlotView whose status,
 * path and dialog hooks call back into the shell. The shell owns the profile and the frame, and
 * the destructor releases the frame first. RunKorlobe creates the application, starts the shell on
 * the command-line file and runs the event loop.
 */
#include "graph_viewer/korlobe/korlobe_shell.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTimer>

#include "graph_viewer/korlobe/korlobe_dialogs.h"
#include "graph_viewer/korlobe/korlobe_document.h"
#include "graph_viewer/korlobe/korlobe_viewer_flavour.h"
#include "platform/ui/application.h"
#include "platform/ui/viewer_commands.h"
#include "plot_framework/plot_view/plot_menus.h"

namespace kor {
namespace {

constexpr int kKorlobeRecentFiles = 9;
constexpr int kKorlobePanes = 2;

}  // namespace

platform::PlacementKey KorlobePlacementKey() {
  return {kViewSettingsSection, "#INIWND"};
}

platform::ui::AboutBoxInfo KorlobeAboutInfo() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("About  Zalen Directional Pattern Viewer");
  info.lines = {QStringLiteral("Zalen Directional Pattern Viewer"),
                QStringLiteral("for draw directional pattern Zalen program on graphics "),
                QStringLiteral("Version 4.1")};
  info.manualPath = "viewers/korlobe.html";
  return info;
}

// Members are initialised in declaration order (makeWaiter_, flavour_, profile_, frame_), so
// flavour_ and profile_ exist before the frame whose callbacks use them.
KorlobeShell::KorlobeShell(std::function<std::unique_ptr<ReloadWaiter>()> makeWaiter)
    : makeWaiter_(std::move(makeWaiter)),
      flavour_(KorlobeViewerFlavour()),
      profile_(platform::ui::QtSettingsStore::ProfilePath(kKorlobeProfileKey)) {
  platform::ui::MainFrameOptions options;
  options.title = QString::fromUtf8(kKorlobeTitle);
  options.paneCount = kKorlobePanes;
  options.recentFileCount = kKorlobeRecentFiles;
  options.placementKey = KorlobePlacementKey();
  options.acceptDrops = false;
  // Captures this: documents and views borrow flavour_ and profile_, so they must not outlive the
  // shell.
  options.documents.makeDocument = [this] {
    return std::make_unique<KorlobeDocument>(flavour_.list, profile_);
  };
  options.documents.makeView = [this](platform::ui::Document& document) {
    return MakeView(document);
  };
  options.documents.newDocumentName = QStringLiteral("KORVXOS");
  // Qt separates the patterns of a filter with blanks.
  options.documents.openFilter = QStringLiteral("*.dat;*.dop;*.$op (*.dat *.DAT *.dop *.$op)");
  // The frame uses the same profile_ as the documents and views.
  frame_ = std::make_unique<platform::ui::MainFrame>(std::move(options), profile_);
  AddCommands();
}

KorlobeShell::~KorlobeShell() {
  // The views write the panes through frame_ while they end.
  std::unique_ptr<platform::ui::MainFrame> ending = std::move(frame_);
}

QWidget* KorlobeShell::MakeView(platform::ui::Document& document) {
  auto& korlobe = static_cast<KorlobeDocument&>(document);
  // A document without a path gives its list the document's title.
  if (document.path().empty()) korlobe.list().SetTitle(document.Title().toStdString());
  PlotViewHooks hooks;
  hooks.status = [this](int pane, const QString& text) {
    // frame_ is null once the destructor has taken it, so status texts from ending views are
    // dropped.
    if (frame_) frame_->SetPaneText(pane, text);
  };
  // The hook holds a reference to document, which must outlive the view.
  hooks.pathChanged = [&document](const std::string& path) { document.SetPath(path); };
  hooks.dialog = [this](PlotView& view, PlotCommand dialog) {
    RunPlotDialog(view, dialog, flavour_.dialogs);
  };
  // The view shares the document's list and the profile, and gets its own waiter from makeWaiter_.
  auto* view = new PlotView(korlobe.list(), flavour_.plot(korlobe.list()), profile_,
                            std::move(hooks), makeWaiter_());
  // The first update reloads with a modal wait: after the window is in place.
  QTimer::singleShot(0, view, [view] { view->InitialUpdate(); });
  return view;
}

PlotView* KorlobeShell::ActiveView() const {
  QMdiSubWindow* child = frame_->mdiArea()->activeSubWindow();
  // Null when no window is active or its widget is not a PlotView.
  return child ? dynamic_cast<PlotView*>(child->widget()) : nullptr;
}

void KorlobeShell::AddCommands() {
  platform::ui::MainFrame& frame = *frame_;
  // The menu actions look up the active view when they run, not when they are added.
  AddPlotCommandMenus(frame, KorlobeMenuCommands(), [this] { return ActiveView(); });
  platform::ui::InstallAboutAndToolBar(frame, QObject::tr("&About KORLOBE..."), KorlobeAboutInfo());
}

int RunKorlobe(int argc, char** argv) {
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(argc, argv);
  KorlobeShell shell;
  // A failed startup returns exit code 1 before the event loop runs.
  if (!shell.StartUp(platform::ui::CommandLineFile(QCoreApplication::arguments()))) return 1;
  return application->exec();
}

}  // namespace kor
