/*
 * Tests drive a MainFrame, a multi-document main window, through start-up, stored window
 * placement, the recent-file list, child windows and their views, status panes, dropped files,
 * closing and the Window menu. SetUp gives each test a profile file and a scratch folder named
 * after the test, so tests run in parallel processes share nothing. MakeFrame builds a frame over
 * that profile with the text document kind, and every test calls StartUp before checking it.
 * Placement is stored as "left right top bottom" text under placementKey_ and read back through
 * the same profile. Closed child windows go only when EndClosedWindows delivers their deferred
 * deletion, so document and view counts are checked after it.
 */
#include "platform/ui/main_frame.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QUrl>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/ini_settings.h"
#include "platform/tests/test_file_writing.h"
#include "platform/ui/qt_settings_store.h"
#include "test_documents.h"
#include "ui_test_app.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::MainFrame;

// Closed child windows delete themselves from the event loop.
void EndClosedWindows() {
  // processEvents alone does not deliver posted DeferredDelete events, so they are sent explicitly
  // first; the processEvents after runs whatever else is pending.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

// The default place of the frame's placement; a test that needs another pair sets placementKey_
// before calling MakeFrame.
const platform::PlacementKey kSolverPlacement{"Solvix_H Config", "MainFrameSizeAndPlace__1"};

class MainFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    // The running test's name keys both the profile file and the files folder.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Tests run in parallel processes: each has its own profile and files.
    profilePath_ = platform::ui::QtSettingsStore::ProfilePath("ui_" + test);
    // Removing the old profile means every test starts with no stored placement and no recent
    // files, even after a failed earlier run.
    fs::remove(profilePath_);
    profile_ = std::make_unique<platform::ui::QtSettingsStore>(profilePath_);
    files_ = TestScratch() + "/files_" + test;
    // remove_all followed by create_directories leaves an empty folder whether or not one was left
    // behind.
    fs::remove_all(files_);
    fs::create_directories(files_);
  }

  // Seven recent files and accepted drops by default; the title and the three panes are what the
  // title and pane checks below compare against. The key is copied from placementKey_ at this
  // moment, so changing it later does not affect frames already built.
  std::unique_ptr<MainFrame> MakeFrame(int recentFiles = 7, bool acceptDrops = true) {
    platform::ui::MainFrameOptions options;
    options.title = "Test analyzer";
    options.paneCount = 3;
    options.recentFileCount = recentFiles;
    options.placementKey = placementKey_;
    options.acceptDrops = acceptDrops;
    options.documents = TextDocumentKind();
    return std::make_unique<MainFrame>(options, *profile_);
  }

  std::string MakeFile(const std::string& name, const std::string& text) {
    const std::string path = files_ + "/" + name;
    // A failed write is recorded as a test failure, but the path is still returned so the test
    // goes on.
    EXPECT_TRUE(kor_test::WriteTestFile(path, text));
    return path;
  }

  std::string StoredPlacement() const {
    return profile_->ReadString(placementKey_.section, placementKey_.name).value_or("<none>");
  }

  platform::PlacementKey placementKey_ = kSolverPlacement;
  std::string profilePath_;
  std::unique_ptr<platform::ui::QtSettingsStore> profile_;
  std::string files_;
};

// "10 810 20 620" is left 10, right 810, top 20, bottom 620, giving a window at (10, 20) of 800 x
// 600. After moving to (30, 40) and resizing to 1000 x 700, the stored text becomes 30, 30 + 1000,
// 40, 40 + 700.
TEST_F(MainFrameTest, StoredPlacementIsRestoredAndWrittenBackInTheNormalState) {
  // The solvers' value and a viewer's, whose names QSettings must escape.
  for (const platform::PlacementKey& key :
       {kSolverPlacement, platform::PlacementKey{"#KOR_GraphicsOutputFieldFile", "#INIWND"}}) {
    // Set before MakeFrame, which copies the key into the options.
    placementKey_ = key;
    profile_->WriteString(key.section, key.name, "10 810 20 620");
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->StartUp(MakeFile("a.txt", "A")));
    EXPECT_FALSE(frame->isMaximized());
    EXPECT_EQ(frame->x(), 10);                     // left
    EXPECT_EQ(frame->y(), 20);                     // top
    EXPECT_EQ(frame->x() + frame->width(), 810);   // right
    EXPECT_EQ(frame->y() + frame->height(), 620);  // bottom
    // close returns true when the frame accepted the close, and the placement is written then.
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(StoredPlacement(), "10 810 20 620");

    auto moved = MakeFrame();
    ASSERT_TRUE(moved->StartUp(""));
    moved->move(30, 40);
    moved->resize(1000, 700);
    // Lets the move and resize take effect, so the geometry the frame stores at close reflects
    // them.
    QApplication::processEvents();
    ASSERT_TRUE(moved->close());
    EXPECT_EQ(StoredPlacement(), "30 1030 40 740");
    // What the Qt-free readers see is the same text.
    EXPECT_EQ(platform::ReadIniValue(profilePath_, key.section, key.name), "30 1030 40 740");
  }
}

TEST_F(MainFrameTest, ClosingMaximisedOrMinimisedKeepsTheStoredRectangle) {
  profile_->WriteString(kSolverPlacement.section, kSolverPlacement.name, "10 810 20 620");
  // Both passes read the same stored text, since neither may change it.
  for (const bool maximise : {true, false}) {
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->StartUp(""));
    if (maximise)
      frame->showMaximized();
    else
      frame->showMinimized();
    QApplication::processEvents();
    ASSERT_TRUE(frame->close());
    EXPECT_EQ(StoredPlacement(), "10 810 20 620") << (maximise ? "maximised" : "minimised");
  }
}

TEST_F(MainFrameTest, WithoutAStoredRectangleTheWindowStartsMaximised) {
  // An empty value, only three numbers, and a right edge (10) left of the left edge (810) are each
  // rejected, and the window starts maximised.
  for (const char* stored : {"", "10 810 20", "810 10 20 620"}) {
    profile_->WriteString(kSolverPlacement.section, kSolverPlacement.name, stored);
    auto frame = MakeFrame();
    ASSERT_TRUE(frame->StartUp(""));
    EXPECT_TRUE(frame->isMaximized()) << stored;
    frame->close();
  }
}

TEST_F(MainFrameTest, ARectangleOffTheScreenIsMovedOntoIt) {
  profile_->WriteString(kSolverPlacement.section, kSolverPlacement.name, "3000 3800 2000 2600");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  // The 800 x 600 window against the right and bottom edges of 1920 x 1080.
  EXPECT_EQ(frame->pos(), QPoint(1120, 480));
  // 1920 - 800 = 1120 and 1080 - 600 = 480: the position is pulled in so the whole window fits,
  // and the size is kept.
  EXPECT_EQ(frame->size(), QSize(800, 600));
}

TEST_F(MainFrameTest, StartUpOpensTheFirstRecentFileThatStillOpens) {
  const std::string a = MakeFile("a.txt", "A"), b = MakeFile("b.txt", "B");
  const std::string deleted = files_ + "/deleted.txt";
  // File1 names a file that does not exist, so StartUp must pass over it to File2.
  profile_->WriteString(platform::kRecentFileSection, "File1", deleted);
  profile_->WriteString(platform::kRecentFileSection, "File2", a);
  profile_->WriteString(platform::kRecentFileSection, "File3", b);
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  ASSERT_EQ(frame->Documents().size(), 1u);
  ASSERT_NE(frame->ActiveDocument(), nullptr);
  EXPECT_EQ(frame->ActiveDocument()->path(), a);
  // The opened file moves to the front; the unopenable entry is kept, not dropped, and keeps its
  // order relative to b. The front entry is written back to the profile as File1.
  EXPECT_EQ(frame->recentFiles().entries(), (std::vector<std::string>{a, deleted, b}));
  EXPECT_EQ(profile_->ReadString(platform::kRecentFileSection, "File1"), a);
}

TEST_F(MainFrameTest, AFileOnTheCommandLineBeatsTheRecentList) {
  const std::string a = MakeFile("a.txt", "A"), b = MakeFile("b.txt", "B");
  profile_->WriteString(platform::kRecentFileSection, "File1", a);
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(b));
  ASSERT_EQ(frame->Documents().size(), 1u);
  EXPECT_EQ(frame->ActiveDocument()->path(), b);
}

TEST_F(MainFrameTest, NoOpenableEntryGivesANewEmptyDocument) {
  profile_->WriteString(platform::kRecentFileSection, "File1", files_ + "/deleted.txt");
  // Nine recent files here, so the result does not depend on the default count.
  auto frame = MakeFrame(9);
  ASSERT_TRUE(frame->StartUp(""));
  ASSERT_EQ(frame->Documents().size(), 1u);
  EXPECT_EQ(frame->ActiveDocument()->path(), "");
  // A new document with no path takes the title "Text1", and the frame title puts it in brackets
  // after the program's title.
  EXPECT_EQ(frame->ActiveDocument()->Title(), "Text1");
  EXPECT_EQ(frame->windowTitle(), "Test analyzer - [Text1]");
}

TEST_F(MainFrameTest, ADocumentThatRefusesItsFileEndsTheStartUp) {
  auto frame = MakeFrame();
  // The test document kind refuses this content: StartUp reports failure, no document is left
  // open, and the refused file never reaches the recent list.
  EXPECT_FALSE(frame->StartUp(MakeFile("bad.txt", "bad")));
  EXPECT_TRUE(frame->Documents().empty());
  EXPECT_TRUE(frame->recentFiles().entries().empty());
}

TEST_F(MainFrameTest, ChildWindowsOpenMaximisedAndTheActiveOneGivesTheDocument) {
  const std::string a = MakeFile("a.txt", "A"), b = MakeFile("b.txt", "B");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(a));
  platform::ui::Document* second = frame->OpenDocumentFile(b);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(frame->ActiveDocument(), second);
  // The frame's title follows the active document, here the one just opened.
  EXPECT_EQ(frame->windowTitle(), "Test analyzer - [b.txt]");
  // Qt lists subwindows in creation order by default, so front is a's window and back is b's.
  const auto children = frame->mdiArea()->subWindowList();
  ASSERT_EQ(children.size(), 2);
  EXPECT_TRUE(children.back()->isMaximized());
  // The area shows one child at a time: the one activated is maximised.
  frame->mdiArea()->setActiveSubWindow(children.front());
  EXPECT_TRUE(children.front()->isMaximized());
  EXPECT_EQ(frame->ActiveDocument()->path(), a);
  // Opening an open file again activates it.
  EXPECT_EQ(
      frame->OpenDocumentFile(files_ + "/../" + fs::path(files_).filename().string() + "/b.txt"),
      second);
  // The path went through "..", another spelling of b's path, yet no third child was made: it was
  // matched to the open document.
  EXPECT_EQ(frame->mdiArea()->subWindowList().size(), 2);
  EXPECT_EQ(frame->ActiveDocument(), second);
}

TEST_F(MainFrameTest, ChildWindowsLeaveTheirKeysToTheProgram) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  // Ctrl+F4 and Ctrl+W belong to the programs' own commands.
  const auto actions = frame->ActiveChild()->systemMenu()->actions();
  // A non-empty menu keeps the loop below from passing with nothing checked.
  ASSERT_FALSE(actions.empty());
  for (QAction* action : actions)
    EXPECT_TRUE(action->shortcuts().isEmpty()) << action->text().toStdString();
}

TEST_F(MainFrameTest, PanesShowOnlyWhatTheProgramWrote) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  EXPECT_EQ(frame->PaneCount(), 3);
  for (int pane = 0; pane < 3; ++pane) EXPECT_EQ(frame->PaneText(pane), "");
  EXPECT_EQ(frame->statusBar()->currentMessage(), "");  // no "Ready"

  // Index 3 is past the three panes; the checks below show it leaves panes 0 to 2 as they were.
  frame->SetPaneText(1, "Step 1 of 3");
  frame->SetPaneText(3, "beyond the panes");
  // Status tips, whether sent to the frame or to the MDI area, must not appear as the status bar's
  // message.
  QStatusTipEvent tip("Open an existing document");
  QApplication::sendEvent(frame.get(), &tip);
  QStatusTipEvent tipOnChild("Create a new document");
  QApplication::sendEvent(frame->mdiArea(), &tipOnChild);
  EXPECT_EQ(frame->statusBar()->currentMessage(), "");
  EXPECT_EQ(frame->PaneText(0), "");
  EXPECT_EQ(frame->PaneText(1), "Step 1 of 3");
  EXPECT_EQ(frame->PaneText(2), "");

  // The checkable action toggles both the bar's visibility and its own check mark.
  frame->actions().viewStatusBar->trigger();
  EXPECT_FALSE(frame->statusBar()->isVisible());
  EXPECT_FALSE(frame->actions().viewStatusBar->isChecked());
  frame->actions().viewStatusBar->trigger();
  EXPECT_TRUE(frame->statusBar()->isVisible());
}

TEST_F(MainFrameTest, DroppedFilesAreOpened) {
  const std::string a = MakeFile("a.txt", "A"), b = MakeFile("b.txt", "B");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  QMimeData data;
  // The web URL is not a local file, so only a and b become documents.
  data.setUrls({QUrl::fromLocalFile(QString::fromStdString(a)),
                QUrl::fromLocalFile(QString::fromStdString(b)), QUrl("https://example.org/x")});
  // A drop goes where the drag entered.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // The drag must be accepted on entry, or the drop that follows would not be handled.
  QApplication::sendEvent(frame.get(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(frame.get(), &drop);
  // StartUp("") with no recent files made an empty document first, so the dropped files come
  // second and third.
  ASSERT_EQ(frame->Documents().size(), 3u);  // the new empty one, a and b
  EXPECT_EQ(frame->Documents()[1]->path(), a);
  EXPECT_EQ(frame->Documents()[2]->path(), b);

  // The temporary frame built without drops is destroyed at the end of this statement.
  EXPECT_FALSE(MakeFrame(9, false)->acceptDrops());
}

TEST_F(MainFrameTest, AChildWindowClosesOnlyWhenItsDocumentAgrees) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(MakeFile("a.txt", "A")));
  auto* document = static_cast<TextDocument*>(frame->ActiveDocument());
  document->keepOpen = true;
  // keepOpen makes the document refuse, so the child stays and the document with it.
  EXPECT_FALSE(frame->ActiveChild()->close());
  EXPECT_EQ(frame->Documents().size(), 1u);

  // A second view of the same document: the document ends with its last view.
  frame->NewWindow(*document);
  // NewWindow gives the same document a second view, which becomes the active child.
  EXPECT_EQ(document->views().size(), 2u);
  document->keepOpen = false;
  // Closing one of two views ends the view, not the document.
  ASSERT_TRUE(frame->ActiveChild()->close());
  EndClosedWindows();
  ASSERT_EQ(frame->Documents().size(), 1u);
  EXPECT_EQ(document->views().size(), 1u);
  // Closing the last view ends the document, and the frame's title drops the bracketed name.
  ASSERT_TRUE(frame->ActiveChild()->close());
  EndClosedWindows();
  EXPECT_TRUE(frame->Documents().empty());
  EXPECT_EQ(frame->ActiveDocument(), nullptr);
  EXPECT_EQ(frame->windowTitle(), "Test analyzer");
}

TEST_F(MainFrameTest, TheCloseHandlerDecidesForTheMainWindow) {
  profile_->WriteString(kSolverPlacement.section, kSolverPlacement.name, "10 810 20 620");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(MakeFile("a.txt", "A")));
  static_cast<TextDocument*>(frame->ActiveDocument())->keepOpen = true;
  frame->move(50, 60);
  bool allow = false;
  int asked = 0;
  // The handler counts its calls and answers with whatever allow holds at that moment.
  frame->SetCloseHandler([&] {
    ++asked;
    return allow;
  });
  // Refused: documents stay open and the placement is not written, although the frame moved to
  // (50, 60).
  EXPECT_FALSE(frame->close());
  EXPECT_EQ(frame->Documents().size(), 1u);
  EXPECT_EQ(StoredPlacement(), "10 810 20 620");
  allow = true;
  // The main window closes its documents without asking them.
  EXPECT_TRUE(frame->close());
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(frame->Documents().empty());
  // 50, 50 + 800, 60, 60 + 600: the stored 800 x 600 size at the new position.
  EXPECT_EQ(StoredPlacement(), "50 850 60 660");
}

TEST_F(MainFrameTest, ANewPathGoesToTitleAndRecentList) {
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(""));
  const std::string saved = files_ + "/saved.txt";
  // Giving the document a path retitles its child window, the frame and File1 of the recent list
  // at once.
  frame->ActiveDocument()->SetPath(saved);
  EXPECT_EQ(frame->ActiveChild()->windowTitle(), "saved.txt");
  EXPECT_EQ(frame->windowTitle(), "Test analyzer - [saved.txt]");
  EXPECT_EQ(profile_->ReadString(platform::kRecentFileSection, "File1"), saved);
}

// The texts and check marks of the Window menu's list as it opens.
std::vector<std::pair<QString, bool>> WindowList(MainFrame& frame) {
  // The menu's list is built on aboutToShow, so emitting it fills the menu as opening it would.
  emit frame.windowMenu()->aboutToShow();
  std::vector<std::pair<QString, bool>> list;
  for (QAction* action : frame.windowMenu()->actions())
    if (!action->isSeparator()) list.emplace_back(action->text(), action->isChecked());
  return list;
}

TEST_F(MainFrameTest, TheWindowMenuListsTheChildWindowsAndViewsAreNumbered) {
  using List = std::vector<std::pair<QString, bool>>;
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(MakeFile("a.txt", "A")));
  platform::ui::Document* a = frame->ActiveDocument();
  EXPECT_EQ(WindowList(*frame), (List{{"&1 a.txt", true}}));
  ASSERT_NE(frame->OpenDocumentFile(MakeFile("b.txt", "B")), nullptr);
  // A second view of a: both of a's views now carry ":1" and ":2", and entries are numbered "&1"
  // onward in window order, checked where active.
  platform::ui::ChildFrame* second = frame->NewWindow(*a);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(WindowList(*frame),
            (List{{"&1 a.txt:1", false}, {"&2 b.txt", false}, {"&3 a.txt:2", true}}));
  EXPECT_EQ(frame->windowTitle(), "Test analyzer - [a.txt:2]");
  // Choosing an entry activates its window; the list is made afresh.
  frame->windowMenu()->actions()[1]->trigger();
  // Triggering b's entry made b's window the active one.
  EXPECT_EQ(frame->ActiveDocument()->Title(), "b.txt");
  EXPECT_EQ(WindowList(*frame),
            (List{{"&1 a.txt:1", false}, {"&2 b.txt", true}, {"&3 a.txt:2", false}}));
  // With one view left the document's window carries its plain name again.
  ASSERT_TRUE(second->close());
  // The closed view must be deleted before the list drops it and a's remaining view loses its
  // ":1".
  EndClosedWindows();
  EXPECT_EQ(WindowList(*frame), (List{{"&1 a.txt", false}, {"&2 b.txt", true}}));
}

TEST_F(MainFrameTest, ScreenshotWithTwoDocuments) {
  // A stored rectangle of 900 x 600 at the origin fixes the size of the grabbed image.
  profile_->WriteString(kSolverPlacement.section, kSolverPlacement.name, "0 900 0 600");
  auto frame = MakeFrame();
  ASSERT_TRUE(frame->StartUp(MakeFile("first.txt", "First document")));
  ASSERT_NE(frame->OpenDocumentFile(MakeFile("second.txt", "Second document")), nullptr);
  // An added toolbar action gives the picture a filled toolbar.
  frame->toolBar()->addAction("Run")->setToolTip("Run");
  frame->SetPaneText(0, "Step 2 of 5");
  frame->SetPaneText(1, "Model : Double Advanced");
  frame->SetPaneText(2, "Fields Topology");
  QApplication::processEvents();
  // grab renders the frame into an image, which is saved into the scratch folder for viewing.
  const QImage shot = frame->grab().toImage();
  const std::string file = TestScratch() + "/main_frame_two_documents.png";
  ASSERT_TRUE(shot.save(QString::fromStdString(file)));
  EXPECT_EQ(shot.size(), QSize(900, 600));
  EXPECT_GT(fs::file_size(file), 0u);
}

}  // namespace
