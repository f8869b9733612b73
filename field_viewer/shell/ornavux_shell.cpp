/*
 * Builds the viewer's main window and runs the program around it. The constructor fills
 * MainFrameOptions with the title, two panes, seven recent files, the placement key and a
 * document/view factory, and hands them with the shared profile to a new MainFrame. It then adds
 * the File, Window and toolbar commands, and then the View menu. Each view calls back into the
 * shell through frame_ and viewMenu_, so both are checked for null. The destructor empties both
 * before the frame and its views end. RunOrnavux makes the application first and the shell after
 * it, so the shell is destroyed before the application.
 */
#include "field_viewer/shell/ornavux_shell.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStyle>

#include "field_viewer/scene/view_settings_profile.h"
#include "field_viewer/shell/field_document.h"
#include "field_viewer/shell/ornavu_view.h"
#include "platform/ui/application.h"
#include "platform/ui/arrange_icons.h"
#include "platform/ui/end_on_signals.h"
#include "platform/ui/viewer_commands.h"

namespace kor {
namespace {

// Passed as recentFileCount; the shell test reads it back as recentFiles().capacity() == 7.
constexpr int kOrnavuxRecentFiles = 7;
// Views write their time text to pane 1, so at least two panes are needed.
constexpr int kOrnavuxPanes = 2;

}  // namespace

// Section and key under which the frame keeps its window rectangle. The shell test reads four
// numbers stored there, such as "10 800 20 600".
platform::PlacementKey OrnavuxPlacementKey() {
  return {kFieldViewSettingsSection, "#INIWND"};
}

// Only caption, lines and manualPath are set, so modelText stays empty, as the About test checks.
platform::ui::AboutBoxInfo OrnavuxAboutInfo() {
  platform::ui::AboutBoxInfo info;
  info.caption = QStringLiteral("About Zalen VxM Output Field Viewer");
  info.lines = {QStringLiteral("Zalen Vx Output Field Viewer Version 4.1"),
                QStringLiteral("for draw field")};
  info.manualPath = "ornavux/ornavux.html";
  return info;
}

OrnavuxShell::OrnavuxShell()
    : profile_(platform::ui::QtSettingsStore::ProfilePath(kOrnavuxProfileKey)) {
  platform::ui::MainFrameOptions options;
  options.title = QString::fromUtf8(kOrnavuxTitle);
  options.paneCount = kOrnavuxPanes;
  options.recentFileCount = kOrnavuxRecentFiles;
  options.placementKey = OrnavuxPlacementKey();
  options.acceptDrops = true;
  // Every new or opened file gets a fresh FieldDocument, handed over as a unique_ptr.
  options.documents.makeDocument = [] { return std::make_unique<FieldDocument>(); };
  // The static_cast relies on every document coming from makeDocument above. Both callbacks
  // capture this, so the shell must outlive every view, and the destructor keeps that order.
  options.documents.makeView = [this](platform::ui::Document& document) -> QWidget* {
    auto* view = new COrnavuView(static_cast<FieldDocument&>(document), profile_,
                                 [this](int pane, const QString& text) {
                                   // frame_ is null while the frame is ending in the destructor,
                                   // so a view that reports a pane text then is ignored.
                                   if (frame_) frame_->SetPaneText(pane, text);
                                 });
    view->SetStateChanged([this] {
      // viewMenu_ is null until the end of the constructor and after reset() in the destructor.
      if (viewMenu_) viewMenu_->UpdateStates();
    });
    return view;
  };
  // Untitled documents are numbered from this name; the tests see "Ornav1", then "Ornav2" after
  // File > New.
  options.documents.newDocumentName = QStringLiteral("Ornav");
  // Qt separates the patterns of a filter with blanks.
  options.documents.openFilter = QStringLiteral("Ornav Files (*.tf *.AMP *.FAZ *.ex)");
  // The frame is given the same profile object that the views receive in makeView.
  frame_ = std::make_unique<platform::ui::MainFrame>(std::move(options), profile_);
  // The panes show the texts of the active window's view.
  QObject::connect(frame_->mdiArea(), &QMdiArea::subWindowActivated, frame_.get(),
                   [this](QMdiSubWindow* child) {
                     // child is null when the last window loses activation. The dynamic_cast skips
                     // any child whose widget is no COrnavuView.
                     if (auto* view = child ? dynamic_cast<COrnavuView*>(child->widget()) : nullptr)
                       view->ShowStatusTexts();
                   });
  // Must run before ViewMenu is built, because AddCommands sets printAction_, which ViewMenu
  // takes.
  AddCommands();
  viewMenu_ = std::make_unique<ViewMenu>(*frame_, printAction_);
}

OrnavuxShell::~OrnavuxShell() {
  // The views write the pane through frame_ while they end.
  viewMenu_.reset();
  // Moving out leaves frame_ null before the frame and its views are destroyed, as ending goes out
  // of scope. The pane callback then skips, instead of using a half-destroyed frame.
  std::unique_ptr<platform::ui::MainFrame> ending = std::move(frame_);
}

void OrnavuxShell::AddCommands() {
  platform::ui::MainFrame& frame = *frame_;

  // Save and Save As follow Close; neither writes anything.
  QMenu* file = frame.fileMenu();
  // insertAction places each action before afterClose, so the items land directly after Close, in
  // the order they are inserted.
  QAction* afterClose = platform::ui::FileActionAfterClose(frame);
  auto* save = new QAction(QObject::tr("&Save"), &frame);
  save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  auto* saveAs = new QAction(QObject::tr("Save &As..."), &frame);
  for (QAction* action : {save, saveAs}) {
    // Both actions share RefuseSaving; no path here writes the document.
    QObject::connect(action, &QAction::triggered, &frame, [this] { RefuseSaving(); });
    file->insertAction(afterClose, action);
  }
  // Print and Print Preview print the active view's picture.
  auto* print = printAction_ = new QAction(QObject::tr("&Print..."), &frame);
  print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  print->setIcon(frame.style()->standardIcon(QStyle::SP_DialogSaveButton));
  auto* preview = new QAction(QObject::tr("Print Pre&view"), &frame);
  // The order that results is Save, Save As, a separator, Print, Print Preview.
  file->insertSeparator(afterClose);
  file->insertAction(afterClose, print);
  file->insertAction(afterClose, preview);
  // Captures the frame by reference. The connections below use &frame as their context, so they
  // end together with the frame.
  auto activeView = [&frame]() -> COrnavuView* {
    platform::ui::ChildFrame* child = frame.ActiveChild();
    return child ? dynamic_cast<COrnavuView*>(child->widget()) : nullptr;
  };
  QObject::connect(print, &QAction::triggered, &frame, [activeView] {
    if (COrnavuView* view = activeView()) view->OnPrint();
  });
  QObject::connect(preview, &QAction::triggered, &frame, [activeView] {
    if (COrnavuView* view = activeView()) view->OnPrintPreview();
  });

  QMenu* window = frame.windowMenu();
  window->addAction(QObject::tr("&New Window"), &frame, [&frame] {
    // Without an active document there is nothing to open a second window on, so the command does
    // nothing.
    if (platform::ui::Document* document = frame.ActiveDocument()) frame.NewWindow(*document);
  });
  window->addAction(QObject::tr("&Cascade"), frame.mdiArea(), &QMdiArea::cascadeSubWindows);
  window->addAction(QObject::tr("&Tile"), frame.mdiArea(), &QMdiArea::tileSubWindows);
  // Lines the minimised children up along the area's bottom edge, from the left, and leaves the
  // other windows where they are.
  window->addAction(QObject::tr("&Arrange Icons"), frame.mdiArea(),
                    [&frame] { platform::ui::ArrangeMinimizedChildren(*frame.mdiArea()); });

  platform::ui::InstallAboutAndToolBar(frame, QObject::tr("&About Ornavu..."), OrnavuxAboutInfo());
  // The about action exists only after InstallAboutAndToolBar, so Print is put on the toolbar just
  // before it afterwards.
  frame.toolBar()->insertAction(frame.actions().about, print);
}

void OrnavuxShell::RefuseSaving() {
  // With no active document the command is silent.
  if (!frame_->ActiveDocument()) return;
  QMessageBox::warning(frame_.get(), frame_->windowTitle(), QString::fromUtf8(kOrnavuxSaveRefusal),
                       QMessageBox::Ok);
}

int RunOrnavux(int argc, char** argv) {
  platform::ui::ViewerCommandLine commandLine(argc, argv);
  // Stays 1 unless CreateApplication sets another code through the pointer when it fails.
  int endCode = 1;
  const std::unique_ptr<QApplication> application = platform::ui::CreateApplication(
      commandLine.toolkitArgc(), commandLine.toolkitArgv(), &endCode);
  if (!application) return endCode;
  // Declared after application, so it is destroyed first. Its widgets need a live QApplication.
  OrnavuxShell shell;
  // Ended by a signal as by File > Exit: the frames shown lose the flag.
  platform::ui::EndOnTerminationSignals endOnSignals(shell.frame());
  // A false StartUp means the program ends with code 1, without entering the event loop.
  if (!shell.StartUp(commandLine.file())) return 1;
  return application->exec();
}

}  // namespace kor
