/*
 * Tests the about box offscreen: its texts and the look of its manual link, and what a click on
 * that link does, which is opening a manual found beside the program or, for a missing one, asking
 * about the online manual or giving a notice. SetUp hands the file and https URL handlers to a
 * recorder, so each URL the box would open lands in recorder_.opened and no browser starts;
 * TearDown takes them back. The question and notice boxes are modal and run their own loop inside
 * the click, so a zero-delay timer queued before the click answers them from within that loop.
 */
#include "platform/ui/about_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>
#include <filesystem>

#include "platform/paths.h"
#include "ui_test_app.h"

// Takes the URLs that would go to the desktop, so no browser starts.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  // Every URL handed to Open, in order; the tests count it to tell whether the link opened
  // anything.
  QList<QUrl> opened;

 public slots:
  // Found by its name "Open" through setUrlHandler, so it must stay a slot of this name taking a
  // const QUrl&.
  void Open(const QUrl& url) { opened.push_back(url); }
};

namespace {

namespace fs = std::filesystem;

class AboutBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    // Both schemes go to the recorder: a local manual opens as a file URL, the online one as
    // https.
    for (const char* scheme : {"file", "https"})
      QDesktopServices::setUrlHandler(scheme, &recorder_, "Open");
    // The lookup starts at this program's folder, inside the build tree;
    // no manual lies there nor above it, and no install path is stored.
    setenv("XDG_CONFIG_DIRS", (TestScratch() + "/no_system_config").c_str(), 1);
  }
  void TearDown() override {
    for (const char* scheme : {"file", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }

  // The caption and the line differ ("H" and "X"), so the title check in the first test shows that
  // the caption, not the line, becomes the window title.
  platform::ui::AboutBoxInfo Info(const std::string& manualPath) {
    platform::ui::AboutBoxInfo info;
    info.caption = "Solvix H analyzer";
    info.lines = {"Solvix X analyzer Version 1.0"};
    info.modelText = "Model : Double Advanced";
    info.manualPath = manualPath;
    info.onlineManualUrl = "https://docs.example.org/manual";
    return info;
  }

  // Only a release at (2, 2) is sent, with no press; the tests that count opened URLs show that
  // this alone sets off the link.
  static void Click(QWidget* widget) {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2),
                        widget->mapToGlobal(QPointF(2, 2)), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
  }

  // Answers the question box that the next click opens.
  static void AnswerNextQuestion(QMessageBox::StandardButton answer, QString* seenText) {
    // A zero-delay timer fires only once an event loop turns, here the message box's own loop
    // inside the click, so this must be queued before Click; seenText is written before the answer
    // closes the box.
    QTimer::singleShot(0, [answer, seenText] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      *seenText = box->windowTitle() + "|" + box->text();
      box->button(answer)->click();
    });
  }

  // The receiver of both URL handlers; it lives as long as the fixture, and TearDown removes the
  // handlers.
  UrlRecorder recorder_;
};

TEST_F(AboutBoxTest, ShowsTheTextsAndAnUnderlinedBlueLink) {
  platform::ui::AboutBox box(Info("kernels/solvix_ar_x.html"));
  EXPECT_EQ(box.windowTitle(), "Solvix H analyzer");
  QLabel* link = box.manualLink();
  EXPECT_EQ(link->text(), QString::fromUtf8("Открыть руководство пользователя"));
  EXPECT_TRUE(link->font().underline());
  EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 238));
  EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
  const auto models = box.findChildren<QLineEdit*>();
  // The model text is the only line edit; a viewer's info without modelText gets none, as the end
  // of this test checks.
  ASSERT_EQ(models.size(), 1);
  EXPECT_TRUE(models.front()->isReadOnly());
  EXPECT_EQ(models.front()->text(), "Model : Double Advanced");

  platform::ui::AboutBoxInfo viewer = Info("viewers/korlobe.html");
  viewer.modelText.clear();
  EXPECT_TRUE(platform::ui::AboutBox(viewer).findChildren<QLineEdit*>().empty());
}

TEST_F(AboutBoxTest, AManualBesideTheProgramIsOpened) {
  // The manual name "ui_test_manual.html" is looked for under docs beside the program, so the test
  // writes it there.
  const std::string manual = platform::ProgramFolder() + "/docs/ui_test_manual.html";
  fs::create_directories(platform::ProgramFolder() + "/docs");
  ASSERT_TRUE(kor_test::WriteTestFile(manual, "<html></html>"));
  platform::ui::AboutBox box(Info("ui_test_manual.html"));
  Click(box.manualLink());
  // Removed before the checks, so a failing ASSERT cannot leave the file behind for other tests.
  fs::remove(manual);
  ASSERT_EQ(recorder_.opened.size(), 1);
  EXPECT_EQ(recorder_.opened.front(), QUrl::fromLocalFile(QString::fromStdString(manual)));
}

TEST_F(AboutBoxTest, AMissingManualOffersTheOnlineOne) {
  platform::ui::AboutBox box(Info("kernels/no_such_manual.html"));
  QString seen;
  // First No: the question is seen, and nothing is opened.
  AnswerNextQuestion(QMessageBox::No, &seen);
  Click(box.manualLink());
  EXPECT_EQ(seen, QString::fromUtf8(platform::ui::kManualMissingCaption) + "|" +
                      QString::fromUtf8(platform::ui::kManualMissingQuestion));
  EXPECT_TRUE(recorder_.opened.empty());

  // Then Yes on a second click: seen is overwritten, and the online address is the one URL opened.
  AnswerNextQuestion(QMessageBox::Yes, &seen);
  Click(box.manualLink());
  ASSERT_EQ(recorder_.opened.size(), 1);
  EXPECT_EQ(recorder_.opened.front(), QUrl("https://docs.example.org/manual"));
}

// No online address: a plain notice with OK, no question whose Yes would do
// nothing.
TEST_F(AboutBoxTest, AMissingManualWithoutAnOnlineAddressIsANotice) {
  platform::ui::AboutBoxInfo info = Info("kernels/no_such_manual.html");
  info.onlineManualUrl.clear();
  platform::ui::AboutBox box(info);
  QString seen;
  // The notice must offer OK and no Yes button; OK is clicked to end its loop.
  QTimer::singleShot(0, [&seen] {
    auto* notice = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(notice, nullptr);
    seen = notice->windowTitle() + "|" + notice->text();
    EXPECT_EQ(notice->button(QMessageBox::Yes), nullptr);
    ASSERT_NE(notice->button(QMessageBox::Ok), nullptr);
    notice->button(QMessageBox::Ok)->click();
  });
  Click(box.manualLink());
  EXPECT_EQ(seen, QString::fromUtf8(platform::ui::kManualMissingCaption) + "|" +
                      QString::fromUtf8(platform::ui::kManualMissingNotice));
  EXPECT_TRUE(recorder_.opened.empty());
}

}  // namespace

#include "about_box_test.moc"
#include "platform/tests/test_file_writing.h"
