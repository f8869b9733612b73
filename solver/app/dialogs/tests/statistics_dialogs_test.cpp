// Dialogs 101, 102 and 170 driven as a user would, offscreen.

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "solver/app/dialogs/block_dialog.h"
#include "solver/app/dialogs/calc_time_dialog.h"
#include "solver/app/dialogs/statistics_dialog.h"

using namespace kor;
using namespace kor::app;
using platform::ui::test_support::ModalScript;

namespace {

// EXPECT_NE is used here instead of ASSERT_NE because gtest's ASSERT macros only work in functions
// returning void. A missing edit gives an empty string.
QString Text(QWidget* dialog, int control) {
  auto* edit = dialog->findChild<QLineEdit*>(QString("edit%1").arg(control));
  EXPECT_NE(edit, nullptr) << control;
  return edit ? edit->text() : QString();
}

// The function returns void, so ASSERT_NE can stop it before a null button is clicked.
void Click(QWidget* dialog, int control) {
  auto* button = dialog->findChild<QPushButton*>(QString("button%1").arg(control));
  ASSERT_NE(button, nullptr) << control;
  button->click();
}

class StatisticsDialogs : public ::testing::Test {
 protected:
  // All lines report into one CKorLibError, checked once after the blocks are added. Each of the
  // three blocks gets its own number as the second RECT_STAT value and a link position at 0, 0.
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    CKorLibError error;
    for (const char* line :
         {"LONG_UNIT mm;", "TIME_UNIT ns;", "FREQ_UNIT GHz;", "X_MIN 0;", "X_MAX 100;", "Y_MIN 0;",
          "Y_MAX 50;", "DELTA 1;", "TIME 0; 2;", "FREQ 1;"})
      param_.ParseLine(line, error);
    param_.Validate(error);
    topology_.SetParam(&param_);
    for (int n = 1; n <= 3; ++n) {
      topology_.AddBlockLine(
          "BLOCK " + std::to_string(n) + ";\nRECT_STAT 2; " + std::to_string(n) + "; 10; 0; 5;\n",
          error);
      topology_.GetBlockList()->SetLinkPosition(n, 0, 0, error);
    }
    ASSERT_FALSE(error.IsError()) << error.GetText();
    // Only the calc-time report tests read these two log fields. The project path is the one the
    // export name is built from.
    log_.kernelName = "Solvixar_X (kor_vxx)";
    log_.projectPath = "/w/model.tpl";
  }

  // Dialog 101 of step 2 with the records above.
  void Fill(CKorDialogStatistics& dialog, kor::core::CalcTimeLog* log) {
    // The dialog shows step 2 with the error text "Error:no"; the log may be null.
    dialog.data().SetStep(2, "Error:no", &param_, &topology_, &output_, log);
    dialog.ComputeDisplayValues();
  }

  CKorVXH_IndanParam param_;
  CKorVXH_IndanTopology topology_;
  CKorVXH_IndanOutput output_;
  kor::core::CalcTimeLog log_;
};

}  // namespace

TEST_F(StatisticsDialogs, StatisticsShowTheStepsValues) {
  CKorDialogStatistics dialog(kor::core::kXModeIdentity);
  Fill(dialog, nullptr);
  EXPECT_EQ(dialog.windowTitle(), "Statistics");
  EXPECT_EQ(Text(&dialog, 1001), "2");
  EXPECT_EQ(Text(&dialog, 1003), "mm");
  EXPECT_EQ(Text(&dialog, 1004), "GHz");
  // At 1 GHz the wavelength is 299792458 / 1e9 m, which is 299.792458 mm. With DELTA 1, wavelength
  // / delta gives the same number in 1020.
  EXPECT_EQ(Text(&dialog, 1015), "299.792458");
  EXPECT_EQ(Text(&dialog, 1020), "299.792458");
  EXPECT_EQ(Text(&dialog, 1007), "1");
  EXPECT_EQ(Text(&dialog, 1026), "5304");
  EXPECT_EQ(Text(&dialog, 1016), "3");
  EXPECT_EQ(Text(&dialog, 1024), "848");
  EXPECT_EQ(Text(&dialog, 1031), "0.0009 %");
  EXPECT_EQ(Text(&dialog, 1029), "Double Advanced");
  EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("edit1000")->toPlainText(), "Error:no");
}

TEST_F(StatisticsDialogs, ButtonsSetTheNavigationAndTheResult) {
  struct Case {
    int button;
    int navigation;
    int result;
  };
  // Each case uses a fresh dialog. OK leaves navigation at 0; Prev. and Next accept with -1 and
  // +1; Cancel rejects with -1.
  for (const Case& c : {Case{1, 0, QDialog::Accepted}, Case{6, -1, QDialog::Accepted},
                        Case{7, 1, QDialog::Accepted}, Case{2, -1, QDialog::Rejected}}) {
    CKorDialogStatistics dialog(kor::core::kXModeIdentity);
    Fill(dialog, nullptr);
    dialog.show();
    Click(&dialog, c.button);
    EXPECT_EQ(dialog.navigation(), c.navigation) << c.button;
    EXPECT_EQ(dialog.result(), c.result) << c.button;
  }
}

TEST_F(StatisticsDialogs, BlockBrowserStaysAtTheEndsOfTheList) {
  CKorDialogStatistics dialog(kor::core::kXModeIdentity);
  Fill(dialog, nullptr);
  std::vector<QString> shown;
  auto press = [&](int button) {
    return [&shown, button](QWidget* d) {
      // Each showing records the browser's 1002, 1008 and 1026. The first two follow the block, 1
      // to 3.
      shown.push_back(Text(d, 1002) + " " + Text(d, 1008) + " " + Text(d, 1026));
      Click(d, button);
      return true;
    };
  };
  // Previous on the first, Next to the last and beyond it, then OK.
  ModalScript script({press(5), press(6), press(6), press(6), press(1)});
  // In dialog 101, button 5 opens the browser. Inside the browser, 5 and 6 step back and forth,
  // and the expected list shows both stopping at the ends. The click returns only after the
  // script's OK closes the browser.
  Click(&dialog, 5);
  EXPECT_EQ(script.done(), 5u);
  EXPECT_EQ(shown,
            (std::vector<QString>{"1 1 Xmin", "1 1 Xmin", "2 2 Xmin", "3 3 Xmin", "3 3 Xmin"}));
}

TEST_F(StatisticsDialogs, CalcTimeButtonOpensTheReportOnlyWithALog) {
  CKorDialogStatistics dialog(kor::core::kXModeIdentity);
  Fill(dialog, &log_);
  QString report;
  ModalScript script({[&](QWidget* d) {
    EXPECT_EQ(d->objectName(), "dialog170");
    report = d->findChild<QPlainTextEdit*>("edit1901")->toPlainText();
    Click(d, 1);
    return true;
  }});
  Click(&dialog, 1900);
  EXPECT_EQ(script.done(), 1u);
  // The report starts with a rule of 78 '=' characters, followed by its title line.
  EXPECT_TRUE(report.startsWith(QString(78, '=') + "\n KOR Zedud - calculation time report\n"));
  EXPECT_TRUE(report.contains("\nProject (.tpl)     : /w/model.tpl\n"));

  CKorDialogStatistics withoutLog(kor::core::kXModeIdentity);
  Fill(withoutLog, nullptr);
  Click(&withoutLog, 1900);  // opens nothing: returns at once
}

namespace {

// A fixed clock and build date make the report text repeatable, so the exported file can be
// compared with BuildTimeReport.
ReportInputs Fixed() {
  ReportInputs inputs;
  inputs.now = {2026, 12, 13, 10, 22, 5, 0};
  inputs.buildDate = "Dec 13 2026";
  return inputs;
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps the line endings as written, so the comparison is byte for byte.
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

TEST_F(StatisticsDialogs, CalcTimeDialogRefreshesAndSaysNoDataWithoutALog) {
  CKorDialogCalcTime empty;
  empty.show();
  EXPECT_EQ(empty.ReportText(), "No data");
  EXPECT_EQ(empty.windowTitle(), "Calculation time");

  CKorDialogCalcTime dialog;
  dialog.SetLog(&log_);
  dialog.SetReportInputs(Fixed);
  dialog.show();
  EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QPushButton*>("button1"));
  // The columns line up as the user sees them: "i" is as wide as "W".
  const QFontMetrics metrics(dialog.findChild<QPlainTextEdit*>("edit1901")->font());
  // Equal widths for "i" and "W" show a fixed-pitch font, which the report's columns need to line
  // up.
  EXPECT_EQ(metrics.horizontalAdvance(QLatin1Char('i')),
            metrics.horizontalAdvance(QLatin1Char('W')));
  const QString before = dialog.ReportText();
  EXPECT_FALSE(before.contains('\r'));
  EXPECT_FALSE(
      before.contains(" PURE CALCULATION TIME, all steps                          : "
                      "0:00:02.000"));
  // Adding a finished step with two seconds of NodePass ticks and clicking 1903 must refresh the
  // report. Before the click, the total line with 0:00:02.000 is absent.
  log_.finished.push_back(kor::core::StepTiming{});
  log_.finished.back().step = 1;
  log_.finished.back().Ticks(kor::core::StepPhase::NodePass) = 2 * kor::core::kTicksPerSecond;
  Click(&dialog, 1903);
  EXPECT_TRUE(dialog.ReportText().contains(
      " PURE CALCULATION TIME, all steps                          : 0:00:02.000"));
}

TEST_F(StatisticsDialogs, ExportWritesTheReportOrSaysItCannot) {
  const std::string folder = std::string(KOR_TEST_TMP_DIR) + "/calc_time_export";
  std::filesystem::create_directories(folder);
  CKorDialogCalcTime dialog;
  dialog.SetLog(&log_);
  dialog.SetReportInputs(Fixed);
  QString initialName, message, target;
  // The injected chooser records the name it is offered and returns target, so no file dialog
  // opens. The name comes from the project path: "/w/model.tpl" becomes
  // "/w/model.timing_X_linux64.txt".
  dialog.SetFileChooser([&](QWidget*, const QString& initial) {
    initialName = initial;
    return target;
  });
  dialog.SetMessage([&](const QString& text) { message = text; });

  target = QString::fromStdString(folder + "/report.txt");
  Click(&dialog, 1902);
  EXPECT_EQ(initialName, "/w/model.timing_X_linux64.txt");
  EXPECT_EQ(message, "Report saved:\n" + target);
  EXPECT_EQ(ReadFile(target.toStdString()), BuildTimeReport(log_, Fixed()));

  // Saving into a folder that does not exist must report the system's error text and leave no file
  // behind.
  target = QString::fromStdString(folder + "/no_such_folder/report.txt");
  Click(&dialog, 1902);
  EXPECT_EQ(message, "Can't write file:\n" + target + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(target.toStdString()));
}

TEST_F(StatisticsDialogs, ExportAsksWithTheReportsNameAndFilter) {
  QStringList filters;
  QString file;
  QString suffix;
  // This time a real QFileDialog opens. The script reads its filters, default suffix and
  // preselected file, then rejects it, so ChooseReportFile returns an empty string.
  ModalScript script({[&](QWidget* d) {
    auto* chooser = qobject_cast<QFileDialog*>(d);
    EXPECT_NE(chooser, nullptr);
    if (!chooser) return false;
    filters = chooser->nameFilters();
    suffix = chooser->defaultSuffix();
    file = chooser->selectedFiles().value(0);
    chooser->reject();
    return true;
  }});
  EXPECT_EQ(ChooseReportFile(nullptr, "/tmp/model.timing_X_linux64.txt"), "");
  EXPECT_EQ(filters, (QStringList{"Text files (*.txt)", "All files (*.*)"}));
  EXPECT_EQ(suffix, "txt");
  EXPECT_TRUE(file.endsWith("model.timing_X_linux64.txt")) << file.toStdString();
}

TEST_F(StatisticsDialogs, BlockDialogShowsAPolygonsPoints) {
  CKorVXH_BlockList list;
  CKorLibError error;
  // The polygon has three points, (0, 0), (2, 0) and (0, 1.5). The dialog shows the count 3 and
  // the shape name with a trailing blank.
  list.AddBlockLine("BLOCK 7;\nPOLYGON_STAT 2;\nL 0; 0;\nL 2; 0;\nL 0; 1.5;\n", error, &param_);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  CKorVXH_DialogBlock dialog;
  dialog.SetBlockData(&param_, &list);
  EXPECT_EQ(Text(&dialog, 1005), "POLYGON_STAT ");
  EXPECT_EQ(Text(&dialog, 1036), "3");
  EXPECT_EQ(Text(&dialog, 1007), "2");
  EXPECT_EQ(Text(&dialog, 1017), "2");
  EXPECT_EQ(Text(&dialog, 1027), "0");
  EXPECT_EQ(Text(&dialog, 1028), "1.5");
  EXPECT_EQ(Text(&dialog, 1018), "0");
  EXPECT_EQ(Text(&dialog, 1019), "");
  EXPECT_EQ(Text(&dialog, 1026), "");
  EXPECT_EQ(Text(&dialog, 1006), "mm");
}
