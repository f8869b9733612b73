// Dialogs 101 and 102 as a user reads them, offscreen: every value shown
// from its first character, numbers whole, and the error box labelled.
// Pictures of both dialogs go to the test's scratch folder.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/ui/test_support/offscreen_test_app.h"
#include "platform/ui/test_support/shown_text.h"
#include "solver/app/dialogs/block_dialog.h"
#include "solver/app/dialogs/statistics_dialog.h"

using namespace kor;
using namespace kor::app;
using platform::ui::test_support::ShowsTextFromItsStart;
using platform::ui::test_support::ShowsWholeText;

namespace {

// The long folder makes the output file names too long for their fields, so the test can check
// that long texts are still shown from their first character.
constexpr const char* kFolder = "/home/someone/projects/antennas/x_band/a_rather_long_folder_name";

class StatisticsLayout : public ::testing::Test {
 protected:
  // The many-digit X_MIN and link position test whether full-precision numbers fit their fields.
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    CKorLibError error;
    // 30 GHz: the wavelength is 299792458 / 30e9 m = 9.99308193333333 mm.
    for (const char* line :
         {"LONG_UNIT mm;", "TIME_UNIT ns;", "FREQ_UNIT GHz;", "X_MIN -23.0495389372651;",
          "X_MAX 100;", "Y_MIN 0;", "Y_MAX 50;", "DELTA 0.5;", "TIME 0; 2;", "FREQ 30;"})
      param_.ParseLine(line, error);
    param_.Validate(error);
    topology_.SetParam(&param_);
    topology_.AddBlockLine("BLOCK 1;\nRECT_STAT 2; -23.0495389372651; 10; 0; 5;\n", error);
    topology_.GetBlockList()->SetLinkPosition(1, -1.23456789012345, 0, error);
    for (const char* line : {"FILE run_of_the_x_band_horn;", "FIELDS", "TOPOLOGY"})
      output_.ParseLine(line, error);
    output_.CheckSection(error);
    output_.MakePathsAbsolute(kFolder);
    ASSERT_FALSE(error.IsError()) << error.GetText();
  }

  CKorVXH_IndanParam param_;
  CKorVXH_IndanTopology topology_;
  CKorVXH_IndanOutput output_;
};

// The pictures go to the test's scratch folder for a person to look at; only the save itself is
// checked.
std::string Picture(const char* name) {
  return std::string(KOR_TEST_TMP_DIR) + "/" + name;
}

TEST_F(StatisticsLayout, EveryValueReadsFromItsStartAndNumbersWhole) {
  CKorDialogStatistics dialog(kor::core::kXModeIdentity);
  dialog.data().SetStep(1, "Error at step 1\nsecond line", &param_, &topology_, &output_, nullptr);
  dialog.ComputeDisplayValues();
  dialog.show();
  const auto field = [&](int control) {
    return dialog.findChild<QLineEdit*>(QString("edit%1").arg(control));
  };
  ASSERT_NE(field(1015), nullptr);
  EXPECT_EQ(field(1015)->text(), "9.99308193333333");
  EXPECT_EQ(field(1010)->text(), "-23.0495389372651");
  EXPECT_EQ(field(1029)->text(), "Double Advanced");
  EXPECT_TRUE(field(1017)->text().startsWith(kFolder)) << field(1017)->text().toStdString();
  // Every line edit must start from its first character. Texts of at most 22 characters, such as
  // the 17-character "-23.0495389372651" and "Double Advanced", must also fit whole; the longer
  // file paths need not.
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    SCOPED_TRACE(edit->objectName().toStdString() + " " + edit->text().toStdString());
    EXPECT_TRUE(ShowsTextFromItsStart(edit));
    // Numbers and the data format are short enough to be shown whole.
    if (edit->text().size() <= 22) {
      EXPECT_TRUE(ShowsWholeText(edit));
    }
  }
  // The multi-line error box has its label.
  auto* error = dialog.findChild<QPlainTextEdit*>("edit1000");
  ASSERT_NE(error, nullptr);
  // The error box has no text of its own, so its label is found through buddy().
  const QLabel* label = nullptr;
  for (const QLabel* candidate : dialog.findChildren<QLabel*>())
    if (candidate->buddy() == error) label = candidate;
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Error message");
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(Picture("statistics_dialog.png"))));
}

TEST_F(StatisticsLayout, TheBlockDialogShowsItsValuesFromTheirStart) {
  CKorVXH_DialogBlock dialog;
  dialog.SetBlockData(&param_, topology_.GetBlockList());
  dialog.show();
  const auto field = [&](int control) {
    return dialog.findChild<QLineEdit*>(QString("edit%1").arg(control));
  };
  ASSERT_NE(field(1008), nullptr);
  EXPECT_EQ(field(1008)->text(), "-23.0495389372651");
  EXPECT_EQ(field(1003)->text(), "-1234.56789012345");  // m shown in mm
  // Unlike dialog 101, every field in the block dialog must show its whole text, since none holds
  // a path.
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    SCOPED_TRACE(edit->objectName().toStdString() + " " + edit->text().toStdString());
    EXPECT_TRUE(ShowsTextFromItsStart(edit));
    EXPECT_TRUE(ShowsWholeText(edit));
  }
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(Picture("block_dialog.png"))));
}

}  // namespace
