// The field view's window offscreen (no OpenGL there: nothing is drawn):
// its sheet, its level dialog, its menu states and keys, and two views of
// one file sharing the profile.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMdiSubWindow>
#include <filesystem>

#include "field_viewer/control/tests/control_test_support.h"
#include "field_viewer/control/view_commands.h"
#include "field_viewer/shell/auto_color_dialog.h"
#include "field_viewer/shell/ornavu_view.h"
#include "field_viewer/shell/ornavux_shell.h"
#include "field_viewer/shell/parameters_sheet.h"
#include "platform/ui/swatch.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

using namespace kor;
using namespace kor::view_command;
using control_test::SectionTestStore;
namespace fs = std::filesystem;

// Each test writes a fresh frame file and opens it in one FieldDocument, and every view made here
// shares the same in-memory profile, so one view can overwrite what another wrote.
class ViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    path_ = control_test::WriteFrame();
    std::string error;
    // An ASSERT in SetUp stops the test when the file does not open, and prints the error text
    // with the failure.
    ASSERT_TRUE(document_.OpenFile(path_, error)) << error;
  }

  std::unique_ptr<COrnavuView> MakeView() {
    // The status callback keeps the latest text for each pane index in panes_.
    auto view = std::make_unique<COrnavuView>(
        document_, profile_, [this](int pane, const QString& text) { panes_[pane] = text; });
    // The error-screen test below prints this 400 × 300 size onto an 80 × 60 page.
    view->resize(400, 300);
    return view;
  }

  std::string path_;
  FieldDocument document_;
  SectionTestStore profile_;
  QString panes_[2];
};

// Page 3 (field) rejects a blend of 101 with one message and keeps the sheet open on that page;
// page 2 (eps) accepts 101, and the controller then holds 100.
TEST_F(ViewWindowTest, TheFieldPageRefusesABlendOf101AndTheEpsPageTakesIt) {
  auto view = MakeView();
  CKORDialogPropet& sheet = view->BeginParametersSheet();
  std::vector<QString> messages;
  // Routing the invalid-input reports into a vector lets the test count them and read their text.
  sheet.SetReportInvalid([&](const QString& text) { messages.push_back(text); });
  bool accepted = false;
  QObject::connect(&sheet, &QDialog::accepted, [&] { accepted = true; });
  sheet.tabs().setCurrentIndex(3);
  sheet.field().blend->setText(QStringLiteral("101"));
  sheet.okButton()->click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], QStringLiteral("Blend: Enter an integer between 0 and 100."));
  EXPECT_FALSE(accepted);
  EXPECT_EQ(sheet.CurrentPage(), 3);

  // The field page has to hold a valid blend first, or the second OK would fail on it again.
  sheet.field().blend->setText(QStringLiteral("40"));
  sheet.tabs().setCurrentIndex(2);
  sheet.eps().blend->setText(QStringLiteral("101"));
  sheet.okButton()->click();
  // The count is still one, so the eps page's 101 raised no report.
  EXPECT_EQ(messages.size(), 1u);
  EXPECT_TRUE(accepted);
  // The page number written to the profile is 2, the page that was current when OK was clicked.
  view->FinishParametersSheet(true);
  EXPECT_EQ(view->controller().Settings().EpsBlend, 100);
  EXPECT_EQ(view->controller().Settings().Blend, 40);
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_PropertyPageNumber"), "2");
}

TEST_F(ViewWindowTest, ApplyOfTheFieldPageAndCancel) {
  auto view = MakeView();
  view->controller().Settings().DrawFieldModulFlag = 1;
  CKORDialogPropet& sheet = view->BeginParametersSheet();
  sheet.tabs().setCurrentIndex(3);
  sheet.field().autoZ->setChecked(false);
  sheet.field().zMin->setText(QStringLiteral("-2"));
  sheet.field().zMax->setText(QStringLiteral("1"));
  // Apply waits for a use of the controls.
  EXPECT_FALSE(sheet.applyButton()->isEnabled());
  // Per the comment above, setChecked alone does not enable Apply but click() does; the following
  // setChecked(false) restores manual Z so that the typed limits are used.
  sheet.field().autoZ->click();
  sheet.field().autoZ->setChecked(false);
  ASSERT_TRUE(sheet.applyButton()->isEnabled());
  sheet.applyButton()->click();
  // Apply disables itself again once it has applied.
  EXPECT_FALSE(sheet.applyButton()->isEnabled());
  EXPECT_EQ(view->controller().Settings().Zmin, -2.0);
  EXPECT_EQ(view->controller().Settings().Zmax, 2.0);
  // The profile already holds the new Zmax right after Apply, before the sheet is closed.
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_Zmax"), "2");
  // Cancel keeps what Apply did and stores the page.
  sheet.cancelButton()->click();
  view->FinishParametersSheet(false);
  EXPECT_EQ(view->controller().Settings().Zmax, 2.0);
  EXPECT_EQ(view->controller().Settings().PropertyPageNumber, 3);
  // The next run opens on that page with the view's values.
  CKORDialogPropet& again = view->BeginParametersSheet();
  EXPECT_EQ(again.CurrentPage(), 3);
  EXPECT_EQ(again.field().zMax->text(), QStringLiteral("2"));
  // The zMax edit is enabled exactly when autoZ is unchecked.
  EXPECT_FALSE(again.field().zMax->isEnabled() == again.field().autoZ->isChecked());
  again.cancelButton()->click();
  view->FinishParametersSheet(false);
}

// Polls at most 20 rounds of event processing, 10 ms each, until the view drops its level dialog,
// then runs pending deferred deletions so the dialog object is gone; a dialog that never closes
// ends the loop, and the caller's check then fails.
void WaitForDialogToGo(COrnavuView& view) {
  for (int i = 0; i < 20 && view.levelDialog(); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ViewWindowTest, TheLevelDialogClosesOnOkCancelOrCloseAndComesBack) {
  auto view = MakeView();
  // Rounds 0, 1 and 2 close the dialog by accept, reject and close; reopening it with kLevel each
  // round shows it comes back after every kind of close.
  for (int how = 0; how < 3; ++how) {
    view->Execute(kLevel);
    CColorLevelDlg* dialog = view->levelDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // Level 0 shows the value of the last build: the bottom of the range.
    EXPECT_EQ(dialog->levelEdit(0)->text(),
              QString::number(view->controller().Scene().LevelValues[0], 'g', 15));
    view->Execute(kLevel);  // already open: nothing
    EXPECT_EQ(view->levelDialog(), dialog);
    if (how == 0) dialog->accept();
    if (how == 1) dialog->reject();
    if (how == 2) dialog->close();
    WaitForDialogToGo(*view);
    EXPECT_EQ(view->levelDialog(), nullptr) << how;
  }
}

// Colour 0 is black and colour 19 is 0x0000FF (red 255 by ColorRed's reading).
TEST_F(ViewWindowTest, LevelSwatchesFollowTheViewsResolution) {
  auto view = MakeView();
  ViewSettings& s = view->controller().Settings();
  s.ColorResolution = 1;
  s.ColorZField[19] = 0x0000FF;
  s.ColorZField[0] = 0x000000;
  view->Execute(kLevel);
  CColorLevelDlg* dialog = view->levelDialog();
  ASSERT_NE(dialog, nullptr);
  // Swatch has no meta object of its own: pick the swatches by type.
  std::vector<Swatch*> swatches;
  for (QWidget* child : dialog->findChildren<QWidget*>())
    if (auto* swatch = dynamic_cast<Swatch*>(child)) swatches.push_back(swatch);
  ASSERT_EQ(swatches.size(), static_cast<size_t>(kLevelCount));
  // Pixel (5, 5) lies inside each swatch. The expected reds 255, 241 and 0 for swatches 0, 1 and
  // 19 fit a ramp from colour 19 down to colour 0: 255 × 18 / 19 ≈ 241.6, cut to 241.
  EXPECT_EQ(qRed(swatches[0]->grab().toImage().pixel(5, 5)), 255);
  EXPECT_EQ(qRed(swatches[1]->grab().toImage().pixel(5, 5)), 241);
  EXPECT_EQ(qRed(swatches[19]->grab().toImage().pixel(5, 5)), 0);
  dialog->reject();
  WaitForDialogToGo(*view);
}

// The first view writes DrFlSurface 1 into the shared profile; the second view's command rewrites
// every value from its own settings, so the profile ends at 0 while the first view still holds 1.
TEST_F(ViewWindowTest, WithTwoViewsTheLastWrittenSettingsWin) {
  auto first = MakeView();
  auto second = MakeView();
  first->Execute(kFieldSurface);  // on in the first view only
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_DrFlSurface"), "1");
  second->Execute(kProportional);  // the second view writes all its values
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_DrFlSurface"), "0");
  EXPECT_EQ(profile_.Read("#KOR_GraphOutFld_Topology").substr(0, 1), "0");
  EXPECT_EQ(first->controller().Settings().DrFlSurface, 1);
}

TEST_F(ViewWindowTest, TheErrorScreenIsWhatPrintingPrints) {
  // The path minus its last three characters, plus ".tt", names the topology file beside the
  // frame; deleting it forces the view onto its error screen.
  fs::remove(path_.substr(0, path_.size() - 3) + ".tt");
  auto view = MakeView();
  const std::string text = view->controller().ErrorScreenText();
  // rfind with position 0 returns 0 only when the text starts with the given prefix.
  EXPECT_EQ(text.rfind("Error : Can't open topology file ", 0), 0u) << text;
  // 400 × 300 printed onto 80 × 60: black, with the text in the axis
  // colour (yellow) at the top left.
  QImage page(80, 60, QImage::Format_RGB32);
  page.fill(Qt::white);
  view->PrintTo(page);
  // The bottom-right pixel tests the black background.
  EXPECT_EQ(page.pixelColor(79, 59), QColor(Qt::black));
  int yellowish = 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 80; ++x) {
      const QColor c = page.pixelColor(x, y);
      // A pixel counts as yellowish when red and green are above 64 and blue is under half of red;
      // only the top 10 rows are scanned, where the text sits.
      yellowish += c.red() > 64 && c.green() > 64 && c.blue() < c.red() / 2;
    }
  EXPECT_GT(yellowish, 5);
  // The height of the window's font went into the settings.
  EXPECT_NE(view->controller().Settings().FontAxies.height, 0);
}

// "Num+" in the text has to become the keypad modifier; plain keys and "+" and "-" have to map to
// single chords.
TEST_F(ViewWindowTest, KeypadChordsAreKeypadShortcuts) {
  const std::vector<std::pair<std::string, QKeyCombination>> cases = {
      {"Alt+Num+8", QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_8)},
      {"Ctrl+Num+1", QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_1)},
      {"Shift+X", QKeyCombination(Qt::ShiftModifier, Qt::Key_X)},
      {"+", QKeyCombination(Qt::Key_Plus)},
      {"-", QKeyCombination(Qt::Key_Minus)},
      {"Left", QKeyCombination(Qt::Key_Left)},
  };
  for (const auto& [text, chord] : cases) {
    const QKeySequence key = KeyOfText(text);
    ASSERT_EQ(key.count(), 1) << text;
    EXPECT_EQ(key[0], chord) << text;
  }
}

// A dialog with no table returns 0 from ShowModal. Begin works on a copy, so OK writes the ramps
// back into the table and Cancel leaves it as it was.
TEST(AutoColorDialog, OkCopiesTheRampsAndCancelLeavesTheTable) {
  EnsureTestApplication();
  CKorASetColor none;
  EXPECT_EQ(none.ShowModal(nullptr), 0);
  for (bool ok : {true, false}) {
    LevelColors table{};
    table[19] = 0x0000FF;
    CKorASetColor dialog;
    ASSERT_TRUE(dialog.Begin(&table));
    // Opened on levels 1 and 20 (colours 0 and 19).
    EXPECT_EQ(dialog.startLevel()->checkedId(), 0);
    EXPECT_EQ(dialog.endLevel()->checkedId(), 19);
    dialog.findChild<QPushButton*>(QStringLiteral("Auto set"))->click();
    // Red 0 at colour 0 and 255 at colour 19 give 13 at index 1; together with 234 at index 18
    // this matches 13 × index, where 13 is 255 / 19 in integer division.
    EXPECT_EQ(ColorRed(dialog.WorkingColors()[1]), 13);
    // Levels 3 and 4 are too close: "Auto set Red" changes nothing.
    dialog.startLevel()->button(2)->click();
    dialog.endLevel()->button(3)->click();
    dialog.findChild<QPushButton*>(QStringLiteral("Auto set Red"))->click();
    EXPECT_EQ(ColorRed(dialog.WorkingColors()[18]), 234);
    if (ok)
      dialog.accept();
    else
      dialog.reject();
    // After OK the table holds the ramp's 13; after Cancel it keeps the 0 from LevelColors
    // table{}.
    EXPECT_EQ(ColorRed(table[1]), ok ? 13 : 0) << ok;
  }
}

// Each test gets its own config folder, named after the test, so the shell's settings from one
// test do not carry into another.
class ShellViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    setenv("XDG_CONFIG_HOME", (TestScratch() + "/config_" + Name()).c_str(), 1);
  }
  static std::string Name() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
};

// Only a plasma topology enables eps types N, Y and B, while the plain Eps type is enabled and
// checked with either topology.
TEST_F(ShellViewTest, PlasmaTypesNeedTheGridsOfAnXModeTopology) {
  for (bool plasma : {false, true}) {
    const std::string path = control_test::WriteFrame(plasma ? "x.ex" : "h.ex");
    // The topology is written beside the frame, with ".tt" in place of ".ex", where the shell
    // finds it at StartUp.
    control_test::WriteTopology(path.substr(0, path.size() - 3) + ".tt", plasma, control_test::kNX,
                                control_test::kNY, "0.001", "0.002", "-0.003");
    OrnavuxShell shell;
    ASSERT_TRUE(shell.StartUp(path));
    shell.viewMenu().UpdateStates();
    for (int id : {kEpsTypeN, kEpsTypeY, kEpsTypeB})
      EXPECT_EQ(shell.viewMenu().action(id)->isEnabled(), plasma) << id;
    EXPECT_TRUE(shell.viewMenu().action(kEpsTypeEps)->isEnabled());
    EXPECT_TRUE(shell.viewMenu().action(kEpsTypeEps)->isChecked());
    // The action runs the command in the active view.
    auto* view = dynamic_cast<COrnavuView*>(shell.frame().ActiveChild()->widget());
    ASSERT_NE(view, nullptr);
    const float before = view->controller().Settings().YTranslate;
    shell.viewMenu().action(kTranslateZTop)->trigger();
    EXPECT_FLOAT_EQ(view->controller().Settings().YTranslate, before + 0.04f);
    EXPECT_EQ(shell.viewMenu().action(kTranslateZTop)->shortcuts().size(), 1);
    // Closing the frame has to succeed before the next round builds a new shell.
    ASSERT_TRUE(shell.frame().close());
  }
}

}  // namespace
