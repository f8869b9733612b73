/*
 * Drives the two deviation dialogs, and the Characteristics buttons that open them, on an
 * offscreen application. Errors go to a recorder instead of message boxes, and file choices go to
 * a scripted chooser. Each test writes its inputs under per-test scratch names and fills edits
 * found by their numeric object names. It then presses OK or a button and checks the recorded
 * errors, whether the dialog stayed open, and the files written. Engine output is checked only by
 * its opening text and by single rows.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>
#include <string>
#include <vector>

#include "graph_viewer/korlobe/deviation_dialog.h"
#include "graph_viewer/korlobe/deviation_pattern_dialog.h"
#include "graph_viewer/korlobe/deviation_tool_buttons.h"
#include "graph_viewer/random_sequence.h"
#include "platform/ui/test_support/modal_script.h"
#include "platform/ui/test_support/offscreen_test_app.h"
#include "platform/ui/test_support/shown_text.h"
#include "plot_framework/dialogs/characteristics_dialog.h"

using namespace kor;

namespace {

// ctest runs every test as its own process, side by side: each test gets its
// own file names.
std::string Scratch(const std::string& name) {
  // current_test_info is non-null only while a test runs, so Scratch may be called only from
  // inside a test.
  const auto* test = testing::UnitTest::GetInstance()->current_test_info();
  std::string prefix = std::string(test->name()) + "_";
  for (char& c : prefix)
    if (c == '/') c = '_';  // parameterised names hold a slash
  // For test DeviationOkWritesTheCopy and name "dialog_source.dat" this gives
  // KOR_TEST_TMP_DIR/DeviationOkWritesTheCopy_dialog_source.dat.
  return std::string(KOR_TEST_TMP_DIR) + "/" + prefix + name;
}

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode keeps the "\r\n" line ends exactly as the tests give them.
  std::FILE* f = std::fopen(path.c_str(), "wb");
  // In a void helper, a failed ASSERT returns from WriteText only; the calling test goes on with
  // the file missing.
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

std::string ReadText(const std::string& path) {
  std::string out;
  // A file that cannot be opened reads as empty text, so the tests can use emptiness to check
  // whether a file was written.
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

// Two emitters 150 mm apart at 1 GHz, with equal amplitude and zero phase, in the engine's
// emitter-file layout with CRLF line ends.
const char* kEmitters =
    "Frequence = 1 Ghz;\r\nN = 2;\r\n1.\r\n"
    "1   X = 0 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n"
    "2   X = 150 mm; Y = 0 mm; Amplitude = 1; Faza = 0 degree;\r\n";

QLineEdit* Edit(QWidget& dialog, int id) {
  // Controls are found by object names built from their ids, so id 1137 gives "edit1137"; a
  // missing control yields null.
  return dialog.findChild<QLineEdit*>(QString("edit%1").arg(id));
}
QPushButton* Button(QWidget& dialog, int id) {
  return dialog.findChild<QPushButton*>(QString("button%1").arg(id));
}
void ClickOk(QWidget& dialog) {
  // Clicking the box's Ok button runs the dialog's own OK handling, just as a user's click would.
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
}

class DeviationDialogs : public testing::Test {
 protected:
  void SetUp() override { platform::ui::test_support::EnsureOffscreenTestApplication(); }
  std::vector<QString> errors_;
  ErrorReporter Recorder() {
    // The lambda captures this, so the reporter must not outlive the fixture; tests count errors_
    // and compare its texts.
    return [this](QWidget*, const QString& text) { errors_.push_back(text); };
  }
};

TEST_F(DeviationDialogs, PatternOkWritesTheDeviationFile) {
  const std::string emitters = Scratch("dialog_emitters.dat");
  const std::string required = Scratch("dialog_required.opt");
  const std::string deviation = Scratch("dialog_result.dev");
  WriteText(emitters, kEmitters);
  // The required pattern is amplitude 1 at 0, 90 and 180 degrees, with one row per angle.
  WriteText(required, "0 1\r\n90 1\r\n180 1\r\n");
  // Removing any earlier result means a non-empty read below shows that this run wrote the file.
  std::remove(deviation.c_str());
  CDeviatDirPat dialog;
  dialog.SetErrorReporter(Recorder());
  dialog.show();
  Edit(dialog, 1137)->setText(QString::fromStdString(deviation));
  Edit(dialog, 1134)->setText(QString::fromStdString(emitters));
  Edit(dialog, 1136)->setText(QString::fromStdString(required));
  ClickOk(dialog);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  const std::string text = ReadText(deviation);
  // The result starts with a tab-separated header, then one row per required angle: the angle, the
  // required amplitude and the computed one.
  EXPECT_EQ(
      text.rfind("!Degree\tAmplitudeDirectPatternRequired\tAmplitudeDirectPattern\r\n0\t1\t", 0),
      0u);
  // The 90-degree row carries the computed amplitude 0.999001 in the engine's number format.
  EXPECT_NE(text.find("\r\n90\t1\t0.999001\r\n"), std::string::npos);
}

TEST_F(DeviationDialogs, PatternFailureShowsTheEngineTextAndStaysOpen) {
  const std::string emitters = Scratch("dialog_emitters.dat");
  WriteText(emitters, kEmitters);
  const std::string required = Scratch("dialog_no_such.opt");
  CDeviatDirPat dialog;
  dialog.SetErrorReporter(Recorder());
  // SetNames fills the deviation, emitter and required-pattern edits in that order. The required
  // file is never written, so OK must fail.
  dialog.SetNames({Scratch("dialog_never.dev"), emitters, required});
  dialog.show();
  ClickOk(dialog);
  ASSERT_EQ(errors_.size(), 1u);
  // The reported text is the engine's message, followed by the path and the system's error text.
  EXPECT_EQ(errors_[0].toStdString(),
            "Error when open optimization file " + required + ": No such file or directory");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_NE(dialog.result(), QDialog::Accepted);
  // A failed OK leaves the entered names as they were.
  EXPECT_EQ(Edit(dialog, 1136)->text().toStdString(), required);
}

// Choosing the deviation file calculates at once; a cancelled choice changes
// nothing.
TEST_F(DeviationDialogs, PatternChangeDeviationFileCalculates) {
  const std::string emitters = Scratch("dialog_emitters.dat");
  const std::string required = Scratch("dialog_required.opt");
  const std::string deviation = Scratch("dialog_chosen.dev");
  WriteText(emitters, kEmitters);
  WriteText(required, "0 1\r\n90 1\r\n");
  std::remove(deviation.c_str());
  CDeviatDirPat dialog;
  dialog.SetErrorReporter(Recorder());
  std::vector<FileRequest> requests;
  QString answer;
  // The chooser records each request and returns answer. While answer is empty the choice counts
  // as cancelled.
  dialog.SetFileChooser([&](QWidget*, const FileRequest& request) {
    requests.push_back(request);
    return answer;
  });
  dialog.SetNames({"", emitters, required});
  Button(dialog, 1139)->click();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].save);
  EXPECT_EQ(requests[0].title, "Save *.dev file with Deviation Directional Pattern");
  EXPECT_EQ(requests[0].initialName, "*.dev");
  EXPECT_EQ(requests[0].filter, "Zalen Deviation Directional Pattern");
  // After the cancelled choice, the deviation edit is still empty.
  EXPECT_TRUE(Edit(dialog, 1137)->text().isEmpty());
  answer = QString::fromStdString(deviation);
  // This time the chooser returns a path, which fills edit 1137 and writes the deviation file at
  // once, without OK.
  Button(dialog, 1139)->click();
  EXPECT_EQ(Edit(dialog, 1137)->text(), answer);
  EXPECT_FALSE(ReadText(deviation).empty());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(DeviationDialogs, DeviationOkWritesTheCopy) {
  const std::string source = Scratch("dialog_source.dat");
  const std::string destination = Scratch("dialog_destination.dat");
  WriteText(source, kEmitters);
  std::remove(destination.c_str());
  RandomSequence random;
  cDeviation dialog(random);
  dialog.SetErrorReporter(Recorder());
  // SetValues takes the source, the destination, then four numbers; the last two fill edits 1139
  // and 1140 and read back as "10".
  dialog.SetValues({source, destination, 0, 0, 10, 10});
  EXPECT_EQ(Edit(dialog, 1139)->text(), "10");
  EXPECT_EQ(Edit(dialog, 1140)->text(), "10");
  dialog.show();
  // Edit 1134 feeds xRangeMm, as reading Values() after OK shows.
  Edit(dialog, 1134)->setText("0.5");
  ClickOk(dialog);
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Values().xRangeMm, 0.5);
  // The check stops at "X = ", so the emitter positions after it are left unchecked.
  EXPECT_EQ(ReadText(destination).rfind("Frequence = 1 Ghz;\r\nN = 2;\r\n1.\r\n1   X = ", 0), 0u);
}

TEST_F(DeviationDialogs, DeviationFailuresStayOpen) {
  RandomSequence random;
  cDeviation dialog(random);
  dialog.SetErrorReporter(Recorder());
  const std::string missing = Scratch("dialog_missing.dat");
  dialog.SetValues({missing, Scratch("dialog_never.dat"), 0, 0, 10, 10});
  dialog.show();
  // The first OK fails validation on "abc" in the Y edit. The second passes validation, then fails
  // to open the missing source. Each failure adds one error and leaves the dialog open.
  Edit(dialog, 1137)->setText("abc");
  ClickOk(dialog);
  Edit(dialog, 1137)->setText("0");
  ClickOk(dialog);
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[0], "Y mm: Enter a number.");
  EXPECT_EQ(errors_[1].toStdString(),
            "Error when open input data file " + missing + ": No such file or directory");
  EXPECT_TRUE(dialog.isVisible());
}

// A range longer than its edit is shown from its sign.
TEST_F(DeviationDialogs, DeviationShowsLongNumbersFromTheirSign) {
  RandomSequence random;
  cDeviation dialog(random);
  // A small negative value printed at full precision gives a text much longer than the edit.
  dialog.SetValues({"s.dat", "d.dat", -1.23456789012345e-300, 0, 0, 0});
  dialog.show();
  QLineEdit* edit = Edit(dialog, 1134);
  EXPECT_EQ(edit->text(), "-1.23456789012345e-300");
  // The width is set to half the text's pixel advance, so the text cannot fit and the test can see
  // which end is shown.
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(edit->text()) / 2);
  ASSERT_FALSE(platform::ui::test_support::ShowsWholeText(edit));
  EXPECT_TRUE(platform::ui::test_support::ShowsTextFromItsStart(edit));
}

// Choosing the destination makes the deviation at once.
TEST_F(DeviationDialogs, DeviationChangeDestinationMakesIt) {
  const std::string source = Scratch("dialog_source.dat");
  const std::string destination = Scratch("dialog_chosen.dat");
  WriteText(source, kEmitters);
  std::remove(destination.c_str());
  RandomSequence random;
  cDeviation dialog(random);
  dialog.SetErrorReporter(Recorder());
  std::vector<FileRequest> requests;
  dialog.SetFileChooser([&](QWidget*, const FileRequest& request) {
    requests.push_back(request);
    // The chooser answers save requests with the destination and open requests with the source.
    return QString::fromStdString(request.save ? destination : source);
  });
  // Button 1132 chooses the source, which only fills edit 1130. Button 1133 then chooses the
  // destination and makes the deviation file at once.
  Button(dialog, 1132)->click();
  EXPECT_EQ(Edit(dialog, 1130)->text().toStdString(), source);
  EXPECT_FALSE(ReadText(source).empty());
  Button(dialog, 1133)->click();
  // One request per button click, in click order.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].title, "Change source *.dat file");
  EXPECT_EQ(requests[1].title, "Change distination *.dat file");
  EXPECT_EQ(requests[1].filter, "Zalen Directional Pattern");
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(ReadText(destination).empty());
}

// KORLOBE's Characteristics dialog carries the two tools: their captions, and
// the dialog each opens (the distribution with amplitude and phase 10).
TEST_F(DeviationDialogs, CharacteristicsButtonsOpenTheTwoTools) {
  RandomSequence random;
  CDialogDoc characteristics(CharacteristicsRecord{}, DialogForm::kPattern,
                             DeviationToolButtons(random));
  // The blanks of the two captions lay out their lines.
  EXPECT_EQ(Button(characteristics, 1041)->text(), "Make Distribution\nDeviation");
  EXPECT_EQ(Button(characteristics, 1042)->text(), "Calculate Directional\nPattern\nDeviation");
  std::vector<std::string> opened;
  // The script answers the next two modal dialogs in order. Each step rejects its dialog, so the
  // button's click returns.
  platform::ui::test_support::ModalScript script(
      {[&](QWidget* d) {
         // The distribution dialog is recognised by its type and by the amplitude and phase of 10
         // it opens with.
         auto* deviation = dynamic_cast<cDeviation*>(d);
         opened.push_back(deviation && deviation->Values().amplitudePercent == 10 &&
                                  deviation->Values().phaseDegrees == 10
                              ? "distribution"
                              : "other");
         static_cast<QDialog*>(d)->reject();
         return true;
       },
       [&](QWidget* d) {
         opened.push_back(dynamic_cast<CDeviatDirPat*>(d) ? "pattern" : "other");
         static_cast<QDialog*>(d)->reject();
         return true;
       }});
  characteristics.show();
  Button(characteristics, 1041)->click();
  Button(characteristics, 1042)->click();
  EXPECT_EQ(opened, (std::vector<std::string>{"distribution", "pattern"}));
  // done() counts the steps that ran, so 2 shows that both dialogs opened.
  EXPECT_EQ(script.done(), 2u);
}

}  // namespace
