/*
 * Builds the MDI main window and runs its life: the constructor makes the central QMdiArea, the
 * menus and toolbar, the status panes and the recent-file entries, in that order. StartUp then
 * clears stale temporaries, opens the command-line file, a recent file or a new document, and
 * shows the window at its stored rectangle. Closing asks the close handler, saves the placement
 * and deletes the child windows. Dropped local files are opened one by one, and the frame and
 * child titles follow the active window and the views of each document.
 */
#include "platform/ui/main_frame.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>

#include "platform/atomic_file.h"
#include "platform/profile_settings_store.h"

namespace platform::ui {
namespace {

// Minimised is tested first. Full screen is stored as maximised, since only three show states are
// kept.
WindowShowState ShowState(const QWidget& window) {
  const Qt::WindowStates state = window.windowState();
  if (state & Qt::WindowMinimized) return WindowShowState::kMinimized;
  if (state & (Qt::WindowMaximized | Qt::WindowFullScreen)) return WindowShowState::kMaximized;
  return WindowShowState::kNormal;
}

// Right and bottom are left + width and top + height, one past QRect::right(): QRect(10, 20, 100,
// 50) gives {10, 20, 110, 70}.
WindowRect ToWindowRect(const QRect& rect) {
  return WindowRect{rect.left(), rect.top(), rect.left() + rect.width(),
                    rect.top() + rect.height()};
}

// Only local files count; other URLs are dropped silently, and missing data gives an empty list.
std::vector<std::string> DroppedFiles(const QMimeData* data) {
  std::vector<std::string> files;
  if (!data) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

}  // namespace

MainFrame::MainFrame(MainFrameOptions options, SettingsStore& profile, QWidget* parent)
    : QMainWindow(parent),
      options_(std::move(options)),
      profile_(profile),
      recent_(options_.recentFileCount > 0 ? options_.recentFileCount : 1) {
  setWindowTitle(options_.title);
  mdiArea_ = new QMdiArea(this);
  setCentralWidget(mdiArea_);
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this] { UpdateTitle(); });
  CreateMenusAndBars();
  panes_ =
      std::make_unique<StatusPanes>(*statusBar(), options_.paneCount > 0 ? options_.paneCount : 1);
  setAcceptDrops(options_.acceptDrops);
  // Must follow CreateMenusAndBars: the rebuild inserts the entries before the recentEnd_
  // separator.
  recent_.Load(profile_);
  RebuildRecentFileActions();
}

MainFrame::~MainFrame() {
  // The views go first: each one's end releases its document while the
  // frame is still whole.
  CloseAllDocuments();
  // Runs after the child windows are gone, so no view outlives its document.
  documents_.clear();
}

void MainFrame::CreateMenusAndBars() {
  fileMenu_ = menuBar()->addMenu(tr("&File"));
  actions_.fileNew = fileMenu_->addAction(tr("&New"), this, [this] { NewDocument(); });
  actions_.fileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  actions_.fileOpen = fileMenu_->addAction(tr("&Open..."), this, [this] { AskAndOpenDocument(); });
  actions_.fileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  actions_.fileClose = fileMenu_->addAction(tr("&Close"), this, [this] {
    if (ChildFrame* child = ActiveChild()) child->close();
  });
  fileMenu_->addSeparator();
  // Recent entries are inserted before this separator, so they sit between the two.
  recentEnd_ = fileMenu_->addSeparator();
  // Exit goes through close(), so closeEvent and its handler run just as for the title-bar close.
  actions_.exit = fileMenu_->addAction(tr("E&xit"), this, [this] { close(); });

  toolBar_ = addToolBar(tr("Toolbar"));
  toolBar_->setObjectName(QStringLiteral("toolbar"));
  toolBar_->setIconSize(QSize(16, 16));

  viewMenu_ = menuBar()->addMenu(tr("&View"));
  // The toolbar's own toggle action keeps the menu check in step with the toolbar's visibility.
  actions_.viewToolBar = toolBar_->toggleViewAction();
  actions_.viewToolBar->setText(tr("&Toolbar"));
  viewMenu_->addAction(actions_.viewToolBar);
  actions_.viewStatusBar = viewMenu_->addAction(tr("&Status Bar"));
  actions_.viewStatusBar->setCheckable(true);
  actions_.viewStatusBar->setChecked(true);
  connect(actions_.viewStatusBar, &QAction::toggled, this,
          [this](bool shown) { statusBar()->setVisible(shown); });

  windowMenu_ = menuBar()->addMenu(tr("&Window"));
  connect(windowMenu_, &QMenu::aboutToShow, this, [this] { RebuildWindowList(); });
  // Shown only while a child window exists; UpdateTitle and each child's end handler switch it.
  windowMenu_->menuAction()->setVisible(false);

  helpMenu_ = menuBar()->addMenu(tr("&Help"));
  actions_.about = helpMenu_->addAction(tr("&About..."));
}

QMenu* MainFrame::AddMenuBeforeHelp(const QString& title) {
  auto* menu = new QMenu(title, this);
  // Inserted before the Window menu's action, so every program menu stays ahead of Window and
  // Help.
  menuBar()->insertMenu(windowMenu_->menuAction(), menu);
  return menu;
}

void MainFrame::RebuildWindowList() {
  for (QAction* action : windowListActions_) {
    windowMenu_->removeAction(action);
    action->deleteLater();
  }
  windowListActions_.clear();
  if (children_.empty()) return;
  // The separator is recorded with the list, so the next rebuild removes it too; the program's own
  // entries are never in windowListActions_.
  if (!windowMenu_->actions().isEmpty()) windowListActions_.push_back(windowMenu_->addSeparator());
  const ChildFrame* active = ActiveChild();
  for (size_t i = 0; i < children_.size(); ++i) {
    ChildFrame* child = children_[i];
    // A '&' of a file name is shown, not taken as the entry's key.
    QString title = child->windowTitle();
    title.replace('&', QStringLiteral("&&"));
    // Numbering starts at 1 and makes the digit the entry's key, as in "&1 report".
    auto* action = windowMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(title));
    action->setCheckable(true);
    action->setChecked(child == active);
    // An entry whose window closed while the menu was open does nothing.
    const QPointer<ChildFrame> target(child);
    connect(action, &QAction::triggered, this, [this, target] {
      if (target) mdiArea_->setActiveSubWindow(target);
    });
    windowListActions_.push_back(action);
  }
}

void MainFrame::RemoveLeftoverTemporaries(const std::string& commandLineFile) const {
  // Only a profile store of this type has a file path beside which temporaries can lie.
  if (const auto* store = dynamic_cast<const ProfileSettingsStore*>(&profile_))
    RemoveStaleTemporaries(store->path());
  for (const std::string& entry : recent_.entries()) RemoveStaleTemporaries(entry);
  if (!commandLineFile.empty()) RemoveStaleTemporaries(commandLineFile);
}

bool MainFrame::StartUp(const std::string& commandLineFile) {
  RemoveLeftoverTemporaries(commandLineFile);
  std::string file = commandLineFile;
  if (file.empty()) {
    if (std::optional<std::string> recent = recent_.FirstOpenable()) file = *recent;
  }
  Document* document = file.empty() ? NewDocument() : OpenDocumentFile(file);
  if (!document) return false;
  ShowAtStoredPlacement();
  return true;
}

void MainFrame::ShowAtStoredPlacement() {
  const std::optional<WindowRect> stored = LoadPlacement(profile_, options_.placementKey);
  if (!stored) {
    showMaximized();
    return;
  }
  // The stored rectangle's centre picks the screen: {0, 0, 800, 600} looks at (400, 300). With no
  // screen there, the primary screen is used; with none at all, the rectangle is kept unfitted.
  const QPoint centre((stored->left + stored->right) / 2, (stored->top + stored->bottom) / 2);
  QScreen* screen = QGuiApplication::screenAt(centre);
  if (!screen) screen = QGuiApplication::primaryScreen();
  WindowRect rect = *stored;
  if (screen) rect = FitIntoScreen(rect, ToWindowRect(screen->availableGeometry()));
  // pos() and move() take the frame's corner, size() and resize() the inner
  // size: the same pair is stored, so the rectangle comes back unchanged.
  move(rect.left, rect.top);
  resize(rect.Width(), rect.Height());
  showNormal();
}

void MainFrame::SavePlacement() {
  if (!isVisible()) return;  // never placed: nothing to keep
  // Same right and bottom rule as ToWindowRect: frame corner plus inner size, the pair that
  // ShowAtStoredPlacement restores.
  const WindowRect normal{x(), y(), x() + width(), y() + height()};
  platform::SavePlacement(profile_, options_.placementKey, normal, ShowState(*this));
}

void MainFrame::SetPaneText(int pane, const QString& text) {
  panes_->SetText(pane, text);
}

QString MainFrame::PaneText(int pane) const {
  return panes_->Text(pane);
}

bool MainFrame::event(QEvent* event) {
  // Menu and toolbar prompts would write into the status bar: it shows only
  // the program's panes.
  if (event->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(event);
}

void MainFrame::closeEvent(QCloseEvent* event) {
  // A refusing handler leaves everything as it was: nothing is saved and nothing closes.
  if (closeHandler_ && !closeHandler_()) {
    event->ignore();
    return;
  }
  // Saved before the documents close, while the window is still visible, which SavePlacement
  // needs.
  SavePlacement();
  CloseAllDocuments();
  event->accept();
}

void MainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Accepted only when a local file is offered, so drops of anything else never reach dropEvent.
  if (!DroppedFiles(event->mimeData()).empty()) event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent* event) {
  const std::vector<std::string> files = DroppedFiles(event->mimeData());
  if (files.empty()) return;
  event->acceptProposedAction();
  // A file that fails does not stop the rest, and an already open file is only activated.
  for (const std::string& file : files) OpenDocumentFile(file);
}

void MainFrame::UpdateTitle() {
  const ChildFrame* child = ActiveChild();
  setWindowTitle(child ? options_.title + QStringLiteral(" - [") + child->windowTitle() + ']'
                       : options_.title);
  // As the frame's menu without a document: no Window menu while nothing is open.
  windowMenu_->menuAction()->setVisible(!children_.empty());
}

void MainFrame::UpdateChildTitles() {
  for (ChildFrame* child : children_) {
    // number is the view's place among the views of its document, in children_ order. For children
    // A, B, A the titles are "A:1", "B" and "A:2".
    int number = 0, count = 0;
    for (const ChildFrame* other : children_) {
      if (&other->document() != &child->document()) continue;
      ++count;
      if (other == child) number = count;
    }
    const QString title = child->document().Title();
    child->setWindowTitle(count > 1 ? title + ':' + QString::number(number) : title);
  }
}

}  // namespace platform::ui
