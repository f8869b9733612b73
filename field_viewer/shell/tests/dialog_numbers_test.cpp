// Numbers in the field view's dialogs offscreen: the Parameters sheet takes
// finite numbers only and names the refused field; the level dialog shows
// every value whole, with its sign.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <filesystem>

#include "field_viewer/control/tests/control_test_support.h"
#include "field_viewer/shell/color_level_dialog.h"
#include "field_viewer/shell/ornavu_view.h"
#include "field_viewer/shell/parameters_sheet.h"
#include "platform/ui/test_support/shown_text.h"
#include "platform/ui/tests/ui_test_app.h"

namespace {

using namespace kor;
using control_test::SectionTestStore;
using platform::ui::test_support::ShowsWholeText;

// Every test opens a freshly written frame, so the views built on document_ have a field to show.
class DialogNumbers : public ::testing::Test {
 protected:
  void SetUp() override {
    EnsureTestApplication();
    path_ = control_test::WriteFrame();
    std::string error;
    ASSERT_TRUE(document_.OpenFile(path_, error)) << error;
  }

  std::string path_;
  FieldDocument document_;
  SectionTestStore profile_;
};

// Each case gives the page, the edit to spoil, its text and the message expected. "1e999"
// overflows to infinity; "1,5" uses a decimal comma.
TEST_F(DialogNumbers, TheSheetRefusesNanAndInfinityNamingTheField) {
  const struct {
    int page;
    QLineEdit* (*edit)(CKORDialogPropet&);
    const char* text;
    const char* message;
  } cases[] = {
      {0, [](CKORDialogPropet& s) { return s.place().xMin; }, "nan",
       "X axies min: Enter a number."},
      {0, [](CKORDialogPropet& s) { return s.place().yMax; }, "inf",
       "Y axies max: Enter a number."},
      {0, [](CKORDialogPropet& s) { return s.place().xMax; }, "1e999",
       "X axies max: Enter a number."},
      {0, [](CKORDialogPropet& s) { return s.place().yMin; }, "1,5",
       "Y axies min: Enter a number."},
      {2, [](CKORDialogPropet& s) { return s.eps().zMin; }, "-inf", "Z axies min: Enter a number."},
      {3, [](CKORDialogPropet& s) { return s.field().zMax; }, "NaN",
       "Z axies max: Enter a number."},
      {3, [](CKORDialogPropet& s) { return s.field().blend; }, "nan",
       "Blend: Enter an integer between 0 and 100."},
      {1, [](CKORDialogPropet& s) { return s.topology().blend; }, "inf",
       "Blend: Enter an integer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new view for each case gives a sheet without the shown pages or edits of the case before.
    COrnavuView view(document_, profile_, [](int, const QString&) {});
    const ViewSettings before = view.controller().Settings();
    CKORDialogPropet& sheet = view.BeginParametersSheet();
    std::vector<QString> messages;
    sheet.SetReportInvalid([&](const QString& text) { messages.push_back(text); });
    bool accepted = false;
    QObject::connect(&sheet, &QDialog::accepted, [&] { accepted = true; });
    // Opening the page marks it as shown, which is what makes OK store it.
    sheet.tabs().setCurrentIndex(c.page);
    c.edit(sheet)->setText(c.text);
    sheet.okButton()->click();
    // Exactly one message: the first refused page stops the others.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), c.message);
    EXPECT_FALSE(accepted);
    // The sheet stays open on the failing page.
    EXPECT_EQ(sheet.CurrentPage(), c.page);
    sheet.cancelButton()->click();
    // With the sheet cancelled, the view's settings must be unchanged.
    view.FinishParametersSheet(false);
    const ViewSettings& after = view.controller().Settings();
    EXPECT_EQ(after.Xmin, before.Xmin);
    EXPECT_EQ(after.Zmax, before.Zmax);
    EXPECT_EQ(after.TopologyBlend, before.TopologyBlend);
  }
}

TEST_F(DialogNumbers, TheLevelDialogShowsNegativeValuesWhole) {
  const LevelColors colours = DefaultFieldColors();
  const int resolution = 0;
  // Resolution 0 and a callback that ignores its argument.
  CColorLevelDlg dialog(colours, resolution, [](int) {});
  std::array<double, kLevelCount> values{};
  // Levels from -23.0495389372651 up in steps of 2.4261620986594 (the
  // texts below are these numbers with 15 significant digits).
  for (int k = 0; k < kLevelCount; ++k) values[k] = -23.0495389372651 + 2.4261620986594 * k;
  dialog.SetLevelValues(values);
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.levelEdit(0)->text(), "-23.0495389372651");
  EXPECT_EQ(dialog.levelEdit(1)->text(), "-20.6233768386057");
  for (int k = 0; k < kLevelCount; ++k) {
    const QLineEdit* edit = dialog.levelEdit(k);
    EXPECT_TRUE(ShowsWholeText(edit)) << k << ": " << edit->text().toStdString();
    // Cursor at 0, so the start of the text, the sign first, is what the edit shows.
    EXPECT_EQ(edit->cursorPosition(), 0) << k;
  }
  const std::string picture = std::string(KOR_TEST_TMP_DIR) + "/level_dialog_negative.png";
  // Saves a picture of the dialog to the test's scratch folder.
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(picture)));
  dialog.reject();
  QApplication::processEvents();
}

}  // namespace
