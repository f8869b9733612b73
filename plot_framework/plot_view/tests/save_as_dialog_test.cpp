// Save As from the plot view offscreen: the dialog opens in the list's
// folder with the list pattern as its name; a Save As that writes nothing
// leaves the view's document on its old file and says why; the list itself
// named through a linked folder is kept when it did not load whole.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/settings_store.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "plot_framework/lists/tests/table_loader.h"
#include "plot_framework/plot_view/plot_view.h"
#include "plot_framework/test_support/test_flavours.h"

namespace {

namespace fs = std::filesystem;

class Immediate : public ReloadWaiter {
 public:
  void Wait(QWidget*, const std::function<bool()>& done) override {
    while (!done()) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
};

// What the Save As dialog showed when it opened.
struct Seen {
  bool open = false;
  QString folder;
  QString name;
};

class SaveAsDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::string(KOR_TEST_TMP_DIR) + "/save_as_" + info->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_ + "/lists");
    Write("a.txt", "1 0\n2 0\n3 0\n");
    Write("lists/l.agl", "#ANGLELIST\n#Xmin 0\n#Xmax 4\n../a.txt A 1 1 1 1 1\n");
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(Path(name), std::ios::binary) << text;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }

  void Open(const std::string& list) {
    doc_ = std::make_unique<GraphListDocument>(
        test_support::AngleListFlavour([] { return std::make_unique<TableLoader>(nullptr); }),
        profile_);
    doc_->SetPathName(list);
    PlotViewHooks hooks;
    hooks.status = [this](int pane, const QString& text) {
      if (pane == 0) said_.push_back(text.toStdString());
    };
    hooks.pathChanged = [this](const std::string& path) { pathsTaken_.push_back(path); };
    view_ = std::make_unique<PlotView>(*doc_, test_support::AnglePlotFlavour(), profile_,
                                       std::move(hooks), std::make_unique<Immediate>());
    view_->resize(800, 600);
    view_->InitialUpdate();
  }

  // Runs Save As; the dialog, once open, is read and then given typed
  // (accepted with it), or cancelled when typed is empty.
  Seen SaveAs(const QString& typed) {
    Seen seen;
    QTimer::singleShot(0, [&seen, typed] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen.open = true;
      seen.folder = dialog->directory().absolutePath();
      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
      if (name) seen.name = name->text();
      if (typed.isEmpty() || !name) return dialog->reject();
      // The overwrite question is a program test's to answer.
      dialog->setOption(QFileDialog::DontConfirmOverwrite);
      name->setText(typed);
      static_cast<QDialog*>(dialog)->accept();
    });
    view_->ExecuteCommand(PlotCommand::kSaveAs);
    return seen;
  }

  std::string folder_;
  platform::MemorySettingsStore profile_;
  std::unique_ptr<GraphListDocument> doc_;
  std::unique_ptr<PlotView> view_;
  std::vector<std::string> said_;
  std::vector<std::string> pathsTaken_;
};

TEST_F(SaveAsDialog, OpensInTheListsFolderWithThePatternAsName) {
  Open(Path("lists/l.agl"));
  const Seen seen = SaveAs({});
  ASSERT_TRUE(seen.open);
  EXPECT_EQ(seen.folder.toStdString(),
            QDir(QString::fromStdString(Path("lists"))).absolutePath().toStdString());
  EXPECT_EQ(seen.name.toStdString(), "*.agl");
  EXPECT_TRUE(pathsTaken_.empty());
}

TEST_F(SaveAsDialog, AFailedSaveAsKeepsTheOldFileAndSaysWhy) {
  Open(Path("lists/l.agl"));
  const std::string missing = Path("missing/x.agl");
  ASSERT_TRUE(SaveAs(QString::fromStdString(missing)).open);
  EXPECT_EQ(doc_->GetPathName(), Path("lists/l.agl"));
  EXPECT_TRUE(pathsTaken_.empty());
  ASSERT_FALSE(said_.empty());
  EXPECT_EQ(said_.back(),
            "Not saved: when open file for write " + missing + ": No such file or directory");
  // The next change is saved in the old file.
  const std::string before = Read(Path("lists/l.agl"));
  view_->ExecuteCommand(PlotCommand::kZoomIn);
  // A range command's save runs once the queued events are handled.
  QApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_NE(Read(Path("lists/l.agl")), before);
  EXPECT_NE(Read(Path("lists/l.agl")).find("\r\n../a.txt A 1 1 1 1 1\r\n"), std::string::npos);
}

TEST_F(SaveAsDialog, TheListThroughALinkedFolderIsKeptWhenItDidNotLoadWhole) {
  std::string text = "#ANGLELIST\n";
  for (int i = 0; i < 100001; ++i) text += "../a.txt\n";
  Write("lists/big.agl", text);
  fs::create_directory_symlink(Path("lists"), Path("linked"));
  Open(Path("lists/big.agl"));
  ASSERT_NE(doc_->ErrorText(), "");
  ASSERT_TRUE(SaveAs(QString::fromStdString(Path("linked/big.agl"))).open);
  EXPECT_EQ(Read(Path("lists/big.agl")), text);
  EXPECT_EQ(doc_->GetPathName(), Path("lists/big.agl"));
  EXPECT_TRUE(pathsTaken_.empty());
  ASSERT_FALSE(said_.empty());
  EXPECT_EQ(said_.back(), "Not saved: " + Path("lists/big.agl") +
                              " did not load whole: writing it would drop what was not read");
}

}  // namespace
