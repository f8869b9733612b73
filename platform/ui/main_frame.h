#pragma once
// The main window of the suite's MDI programs: child windows (maximised) in
// a QMdiArea, a toolbar, the status panes that only the program writes, the
// recent-file list and the stored window placement. The program gives its
// texts, pane and list sizes, placement key and document kind, adds its own
// menus and toolbar buttons, and calls StartUp once.

#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/recent_file_list.h"
#include "platform/settings_store.h"
#include "platform/ui/child_frame.h"
#include "platform/ui/document.h"
#include "platform/ui/status_panes.h"
#include "platform/window_placement.h"

namespace platform::ui {

struct MainFrameOptions {
  QString title;            // the main window's title ("Solvix X analyzer")
  int paneCount = 3;        // status panes: 3 in the solvers, 2 in the viewers
  int recentFileCount = 7;  // 7, or 9 in the graph viewers
  PlacementKey placementKey;
  bool acceptDrops = true;  // dropped files are opened as with File Open
  DocumentKind documents;
};

class MainFrame : public QMainWindow {
 public:
  // profile is borrowed and outlives the frame.
  MainFrame(MainFrameOptions options, SettingsStore& profile, QWidget* parent = nullptr);
  ~MainFrame() override;

  // The start-up after the program's own steps: opens commandLineFile, or
  // without one the most recent recent-file entry that can be opened (the
  // others skipped), or else a new empty document; then shows the window at
  // its stored placement (maximised without one). False when that document
  // cannot be opened or made: the program ends. First the temporary files
  // that an earlier run killed while writing left beside the profile, the
  // recent files and commandLineFile go (a writer at work keeps its own).
  bool StartUp(const std::string& commandLineFile);
  void ShowAtStoredPlacement();
  // Stores the normal rectangle when the window is in the normal state.
  void SavePlacement();

  // Opens path in a new document and child window; an open document of that
  // file is activated instead. Null (after telling the user) on failure.
  Document* OpenDocumentFile(const std::string& path);
  Document* NewDocument();
  void AskAndOpenDocument();  // File Open
  // Another view of document in a new child window.
  ChildFrame* NewWindow(Document& document);
  // Closes every child window without asking the documents.
  void CloseAllDocuments();

  // The document of the current child window, or null.
  Document* ActiveDocument() const;
  ChildFrame* ActiveChild() const;
  std::vector<Document*> Documents() const;

  // The panes' texts. GUI thread only.
  void SetPaneText(int pane, const QString& text);
  QString PaneText(int pane) const;
  int PaneCount() const { return panes_->count(); }

  // Called when the window is asked to close, before anything closes: false
  // keeps it open (the solvers' question and stop).
  void SetCloseHandler(std::function<bool()> handler) { closeHandler_ = std::move(handler); }

  struct Actions {
    QAction* fileNew = nullptr;
    QAction* fileOpen = nullptr;
    QAction* fileClose = nullptr;
    QAction* exit = nullptr;
    QAction* viewToolBar = nullptr;
    QAction* viewStatusBar = nullptr;
    QAction* about = nullptr;  // the program connects its About box
  };
  const Actions& actions() const { return actions_; }
  QMenu* fileMenu() const { return fileMenu_; }
  QMenu* viewMenu() const { return viewMenu_; }
  QMenu* helpMenu() const { return helpMenu_; }
  // The Window menu: the program's own entries first, then the list of the
  // open child windows (made as the menu opens), the active one checked.
  QMenu* windowMenu() const { return windowMenu_; }
  // A program menu, placed before Window and Help.
  QMenu* AddMenuBeforeHelp(const QString& title);
  // The list of child windows at the end of the Window menu as it is now.
  void RebuildWindowList();
  QToolBar* toolBar() const { return toolBar_; }
  QMdiArea* mdiArea() const { return mdiArea_; }

  const RecentFileList& recentFiles() const { return recent_; }
  SettingsStore& profile() const { return profile_; }
  const MainFrameOptions& options() const { return options_; }

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenusAndBars();
  void RemoveLeftoverTemporaries(const std::string& commandLineFile) const;
  Document* AddDocument(std::unique_ptr<Document> document);
  ChildFrame* AddChild(Document& document);
  void ViewGone(Document* document, QWidget* view);
  void PathChanged(Document& document);
  void NoteRecentFile(const std::string& path);
  void RebuildRecentFileActions();
  void OpenRecentFile(const std::string& path);
  void UpdateTitle();
  // Several views of one document are titled "name:1", "name:2", ... in
  // the order they were opened; a single view is titled "name".
  void UpdateChildTitles();

  MainFrameOptions options_;
  SettingsStore& profile_;
  RecentFileList recent_;
  QMdiArea* mdiArea_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  std::unique_ptr<StatusPanes> panes_;
  Actions actions_;
  QMenu* fileMenu_ = nullptr;
  QMenu* viewMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  std::vector<QAction*> windowListActions_;
  QAction* recentEnd_ = nullptr;  // separator after the recent-file entries
  std::vector<QAction*> recentActions_;
  std::vector<std::unique_ptr<Document>> documents_;
  std::vector<ChildFrame*> children_;  // the live child windows
  int untitledCount_ = 0;
  std::function<bool()> closeHandler_;
};

}  // namespace platform::ui
