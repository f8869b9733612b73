// OK in the print dialog with a file name: the name is examined by our
// writer before anything opens it; a name that cannot be written keeps the
// dialog open with the program's message, one that can is held open until
// the pages are printed into it.

#include "platform/ui/print_dialog.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QTimer>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/tests/test_file_writing.h"
#include "platform/text_lines.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

namespace fs = std::filesystem;

// lstat does not follow links, so the link itself is described; mode, inode and size together show
// whether the node at the name was replaced, changed kind or grew, and "none" means nothing is
// there.
std::string NodeState(const fs::path& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return "none";
  return std::to_string(st.st_mode) + " " + std::to_string(st.st_ino) + " " +
         std::to_string(st.st_size);
}

// Bound by its name in its folder, from a child that goes there: a whole
// path may be longer than a socket address holds.
void MakeSocket(const fs::path& path) {
  // Only the file name goes into the address; the child changes into the folder so bind resolves
  // it there, and the test process keeps its own working folder.
  const std::string folder = path.parent_path().string(), name = path.filename().string();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The name and its terminating null must both fit, hence strictly less.
  ASSERT_LT(name.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, name.c_str());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && chdir(folder.c_str()) == 0 &&
                       bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    // _exit leaves the child without running the copied process's exit handlers. The socket file
    // stays on disk after the child ends, bound but with nobody listening.
    _exit(bound ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
}

// Every message box shown while OK is handled: its text, answered Yes
// where it asks, else closed.
class MessageAnswers {
 public:
  MessageAnswers() {
    // Clicking OK runs each message box's own event loop, and this timer keeps firing inside it;
    // ticks with no message box on top do nothing.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      texts_.push_back(box->text().toStdString());
      // A box with a Yes button is a question, answered Yes; any other box is closed with accept.
      if (QAbstractButton* yes = box->button(QMessageBox::Yes))
        yes->click();
      else
        box->accept();
    });
    timer_.start(20);
  }
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  QTimer timer_;
  std::vector<std::string> texts_;
};

TEST(PrintDialog, OkExaminesTheFileNameBeforeAnythingOpensIt) {
  EnsureTestApplication();
  const fs::path folder = fs::path(TestScratch()) / "print_dialog";
  fs::remove_all(folder);
  fs::create_directories(folder / "elsewhere");
  struct Case {
    const char* name;
    bool needsRoot;
    std::function<void(const fs::path& path)> plant;
    std::string refusal;  // the end of the message; empty: accepted
    bool asked;           // whether to overwrite
    fs::path printed;     // the file that takes the pages, below folder
  };
  // A new name, an existing file, a dangling link, a link to an existing file, and then a FIFO
  // with no reader, a folder, a socket and a block device, each of the last four refused with its
  // message.
  const Case cases[] = {
      {"new.pdf", false, [](const fs::path&) {}, "", false, "new.pdf"},
      {"old.pdf", false,
       [](const fs::path& path) { kor_test::WriteTestFile(path.string(), "old"); }, "", true,
       "old.pdf"},
      {"dangling.pdf", false,
       [](const fs::path& path) { fs::create_symlink("elsewhere/made.pdf", path); }, "", false,
       "elsewhere/made.pdf"},
      {"linked.pdf", false,
       [&](const fs::path& path) {
         // The link's target exists here, so unlike the dangling case the overwrite question is
         // asked.
         kor_test::WriteTestFile((folder / "elsewhere/kept.pdf").string(), "old");
         fs::create_symlink("elsewhere/kept.pdf", path);
       },
       "", true, "elsewhere/kept.pdf"},
      {"lonely.pdf", false, [](const fs::path& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       ": not a regular file (a FIFO that nobody reads)", false, ""},
      {"folder.pdf", false, [](const fs::path& path) { fs::create_directories(path / "kept"); },
       ": not a regular file", false, ""},
      {"socket.pdf", false, MakeSocket, ": not a regular file", false, ""},
      {"disk.pdf", true,
       [](const fs::path& path) {
         // Making a block device needs root, hence needsRoot.
         ASSERT_EQ(mknod(path.c_str(), S_IFBLK | 0600, makedev(7, 200)), 0);
       },
       ": not a regular file", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && geteuid() != 0) {
      // printf keeps the skipped case visible in the output.
      std::printf("%s skipped: mknod needs root\n", c.name);
      continue;
    }
    const fs::path path = folder / c.name;
    c.plant(path);
    // Taken before OK; compared afterwards, it shows OK changed nothing at the name: refused nodes
    // are untouched, and accepted ones are not written until the pages are printed.
    const std::string before = NodeState(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path.string()));
    QPrintDialog dialog(&printer);
    // The check is attached to this dialog; its writer stays null until an OK is accepted.
    platform::ui::PrintFileCheck* check = platform::ui::PrintFileCheck::Install(dialog);
    ASSERT_NE(check, nullptr);
    // open shows the dialog and returns at once, so the test can go on and click OK itself.
    dialog.open();
    ASSERT_TRUE(dialog.isVisible());
    // The dialog's file-name field, looked up by its object name; it must already show the chosen
    // path.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(field->isEnabled());
    ASSERT_EQ(field->text().toStdString(), path.string());
    {
      MessageAnswers answers;
      // The click handles OK to the end before returning, with the message boxes answered by the
      // timer.
      dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      // Zero or one overwrite question, in the exact text the check shows.
      const std::vector<std::string> asked(
          c.asked ? 1 : 0, path.string() + " already exists.\nDo you want to overwrite it?");
      if (c.refusal.empty()) {
        EXPECT_EQ(answers.texts(), asked);
      } else {
        EXPECT_EQ(answers.texts(),
                  std::vector<std::string>{"Can't write file:\n" + path.string() + c.refusal});
      }
    }
    EXPECT_EQ(NodeState(path), before);
    // A refusal keeps the dialog open with no writer; rejecting it ends this case before the next.
    if (!c.refusal.empty()) {
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(check->writer(), nullptr);
      dialog.reject();
      continue;
    }
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_NE(check->writer(), nullptr);
    // The paint function draws into the writer's target, and an empty result means the pages were
    // written.
    EXPECT_EQ(platform::ui::PrintIntoWriter(printer, *check->writer(), check->target(),
                                            [](QPrinter& target) {
                                              QPainter painter(&target);
                                              painter.drawRect(10, 10, 100, 100);
                                            }),
              "");
    // The name stays a link exactly in the cases whose pages went to a file elsewhere; the link is
    // not replaced by the file.
    EXPECT_EQ(fs::is_symlink(path), c.printed != fs::path(c.name));
    std::string text;
    ASSERT_TRUE(platform::ReadWholeFile((folder / c.printed).string(), text));
    // rfind at position 0 only tests whether the text starts with "%PDF".
    EXPECT_EQ(text.rfind("%PDF", 0), 0u);
  }
  // No file carrying the temporary mark is left anywhere below the folder, elsewhere included.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(platform::kTemporaryMark), std::string::npos)
        << entry.path();
}

// The preview's Print button shows the same dialog with the same check,
// and prints through our writer.
TEST(PrintDialog, ThePreviewsPrintButtonTakesTheSameWay) {
  EnsureTestApplication();
  const fs::path folder = fs::path(TestScratch()) / "print_preview";
  fs::remove_all(folder);
  fs::create_directories(folder / "elsewhere");
  const fs::path lonely = folder / "lonely.pdf";
  ASSERT_EQ(mkfifo(lonely.c_str(), 0600), 0);
  const fs::path dangling = folder / "dangling.pdf";
  fs::create_symlink("elsewhere/made.pdf", dangling);
  for (const fs::path& path : {lonely, dangling}) {
    SCOPED_TRACE(path.string());
    const std::string before = NodeState(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path.string()));
    QPrintPreviewDialog preview(&printer);
    // The returned action goes through the same dialog and check, and prints the pages with this
    // paint function.
    QAction* print = platform::ui::LeadPreviewPrint(preview, printer, [](QPrinter& target) {
      QPainter painter(&target);
      painter.drawRect(10, 10, 100, 100);
    });
    ASSERT_NE(print, nullptr);
    preview.open();
    // The print dialog: OK the first time, Cancel after; messages closed.
    std::vector<std::string> texts;
    int dialogs = 0;
    QTimer answers;
    // One timer answers both kinds of modal window: message boxes are recorded and closed, and the
    // print dialog gets OK on its first tick and Cancel on any later one.
    QObject::connect(&answers, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        texts.push_back(box->text().toStdString());
        box->accept();
      } else if (auto* dialog = qobject_cast<QPrintDialog*>(modal)) {
        // Clicked from the event loop: this slot is not run again while
        // it waits in a message box.
        if (dialogs++ == 0)
          QMetaObject::invokeMethod(
              dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), "click",
              Qt::QueuedConnection);
        else
          dialog->reject();
      }
    });
    answers.start(20);
    // trigger returns only after the dialogs and message boxes it opened have ended.
    print->trigger();
    if (path == lonely) {
      EXPECT_EQ(texts, std::vector<std::string>{"Can't write file:\n" + path.string() +
                                                ": not a regular file (a FIFO that nobody reads)"});
      // Two ticks met the print dialog: OK, then, after the refusal left it open, Cancel; the
      // preview stays and nothing at the name changed.
      EXPECT_EQ(dialogs, 2);
      EXPECT_TRUE(preview.isVisible());
      EXPECT_EQ(NodeState(path), before);
    } else {
      EXPECT_TRUE(texts.empty());
      EXPECT_EQ(dialogs, 1);
      // The dangling link was accepted without a question, the preview closed accepted, and the
      // pages went to the link's target while the link stayed as it was.
      EXPECT_EQ(preview.result(), QDialog::Accepted);
      EXPECT_EQ(NodeState(path), before);
      std::string text;
      ASSERT_TRUE(platform::ReadWholeFile((folder / "elsewhere/made.pdf").string(), text));
      EXPECT_EQ(text.rfind("%PDF", 0), 0u);
    }
  }
}

}  // namespace
