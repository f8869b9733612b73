// The graph dialogs offscreen: what OK and Cancel carry back, the enabling
// of controls, the refusal of typed values and the progress display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/ui/test_support/offscreen_test_app.h"
#include "platform/ui/test_support/shown_text.h"
#include "plot_framework/dialogs/characteristics_dialog.h"
#include "plot_framework/dialogs/graph_styles_dialog.h"
#include "plot_framework/dialogs/line_style_dialog.h"
#include "plot_framework/dialogs/progress_dialog.h"
#include "plot_framework/dialogs/t_to_s_dialog.h"
#include "plot_framework/dialogs/viewport_dialog.h"
#include "plot_framework/test_support/fixed_progress_loader.h"
#include "plot_framework/test_support/signal_file_fixture.h"

using namespace kor;

namespace {

template <typename T>
T* Control(QWidget& dialog, const char* kind, int id) {
  T* control = dialog.findChild<T*>(QString("%1%2").arg(kind).arg(id));
  EXPECT_NE(control, nullptr) << kind << id;
  return control;
}
QLineEdit* Edit(QWidget& d, int id) {
  return Control<QLineEdit>(d, "edit", id);
}
QCheckBox* Check(QWidget& d, int id) {
  return Control<QCheckBox>(d, "check", id);
}
QRadioButton* Radio(QWidget& d, int id) {
  return Control<QRadioButton>(d, "radio", id);
}
QPushButton* Button(QWidget& d, int id) {
  return Control<QPushButton>(d, "button", id);
}
QPushButton* Box(QWidget& d, QDialogButtonBox::StandardButton which) {
  return d.findChild<QDialogButtonBox*>()->button(which);
}

// Runs answer on the next modal dialog that a Run... function shows.
void AnswerNextDialog(std::function<void(QDialog&)> answer) {
  QTimer::singleShot(0, [answer] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    answer(*dialog);
  });
}

// Runs answer on the file dialog once one is shown (looked for every
// 20 ms); after 10 s without one, the looking ends, and a file dialog still
// open then is cancelled, so a test never hangs on it.
void AnswerFileDialog(std::function<void(QFileDialog&)> answer) {
  auto* timer = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  QObject::connect(timer, &QTimer::timeout, [timer, waited, answer] {
    QFileDialog* shown = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* files = qobject_cast<QFileDialog*>(widget); files && files->isVisible())
        shown = files;
    if (!shown && waited->elapsed() < 10000) return;
    timer->stop();
    timer->deleteLater();
    delete waited;
    if (shown) answer(*shown);
  });
  timer->start(20);
}

class GraphDialogs : public testing::Test {
 protected:
  void SetUp() override {
    platform::ui::test_support::EnsureOffscreenTestApplication();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::string(KOR_TEST_TMP_DIR) + "/" + info->test_suite_name() + "_" + info->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ErrorReporter Recorder() {
    return [this](QWidget*, const QString& text) { errors_.push_back(text.toStdString()); };
  }
  std::string dir_;
  std::vector<std::string> errors_;
};

TEST_F(GraphDialogs, LineStyleDotForcesWidthOneAndSolidKeepsIt) {
  const struct {
    DialogForm form;
    int solid, dot;
  } forms[] = {{DialogForm::kPattern, 1129, 1131}, {DialogForm::kSMatrix, 1052, 1054}};
  for (const auto& f : forms) {
    CKorGrParColTypWid dialog(LineStyle{0, 4, 0x0000FF}, f.form);
    EXPECT_TRUE(Radio(dialog, 1060)->isChecked());
    Radio(dialog, f.dot)->click();
    EXPECT_TRUE(Radio(dialog, 1057)->isChecked());
    for (int id = 1058; id <= 1061; ++id) EXPECT_FALSE(Radio(dialog, id)->isEnabled()) << id;
    Radio(dialog, f.solid)->click();
    for (int id = 1058; id <= 1061; ++id) EXPECT_TRUE(Radio(dialog, id)->isEnabled()) << id;
    EXPECT_EQ(dialog.Chosen().width, 1);
    EXPECT_EQ(dialog.Chosen().penStyle, 0);
    Radio(dialog, 1061)->click();
    EXPECT_EQ(dialog.Chosen().width, 5);
  }
}

TEST_F(GraphDialogs, LineStyleColourAndAWidthWithoutButton) {
  CKorGrParColTypWid dialog(LineStyle{0, 0, 0x0000FF}, DialogForm::kPattern);
  for (int id = 1057; id <= 1061; ++id) EXPECT_FALSE(Radio(dialog, id)->isChecked()) << id;
  dialog.SetColorChooser([](QWidget*, ColorRef) { return std::optional<ColorRef>(0x00FF00); });
  Button(dialog, 1049)->click();
  EXPECT_EQ(dialog.Chosen().color, 0x00FF00u);
  dialog.SetColorChooser([](QWidget*, ColorRef) { return std::optional<ColorRef>(); });
  Button(dialog, 1049)->click();  // cancelled: the colour stays
  EXPECT_EQ(dialog.Chosen().color, 0x00FF00u);
  EXPECT_EQ(dialog.Chosen().width, 3);
  EXPECT_EQ(FromQColor(ToQColor(0x123456)), 0x123456u);
}

TEST_F(GraphDialogs, LineStyleOkTakesTheChoiceAndCancelKeepsTheStyle) {
  LineStyle style{1, 2, 0x0000FF};
  AnswerNextDialog([](QDialog& d) {
    Radio(d, 1055)->click();  // "DashDot" of KORPLOT's form
    Box(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunLineStyleDialog(nullptr, style, DialogForm::kSMatrix));
  EXPECT_EQ(style.penStyle, 1);
  EXPECT_EQ(style.width, 2);
  AnswerNextDialog([](QDialog& d) {
    Radio(d, 1129)->click();  // "Solid"
    Radio(d, 1059)->click();  // width 3
    Box(d, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunLineStyleDialog(nullptr, style, DialogForm::kPattern));
  EXPECT_EQ(style.penStyle, 0);
  EXPECT_EQ(style.width, 3);
  EXPECT_EQ(style.color, 0x0000FFu);
}

TEST_F(GraphDialogs, GraphStylesOkStoresAndCancelAfterDefaultKeeps) {
  StyleSlots document = DefaultStyleSlots(255);
  document[5].PenWidth = 14;
  document[5].Color = 0x010203;
  // OK after changing slot 5: widths come back in steps of 15.
  AnswerNextDialog([](QDialog& d) {
    auto& dialog = static_cast<CKorPlotColorGraphDialog&>(d);
    dialog.SetLineStyleEditor([](QWidget*, LineStyle& style) {
      EXPECT_EQ(style.width, 0);
      style.penStyle = 3;
      style.width = 3;
      return true;
    });
    Button(dialog, 1107)->click();
    Box(dialog, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunGraphStylesDialog(nullptr, document, DialogForm::kPattern));
  EXPECT_EQ(document[5].PenStyle, 3);
  EXPECT_EQ(document[5].PenWidth, 45);
  EXPECT_EQ(document[5].Color, 0x010203u);
  EXPECT_EQ(document[0].PenWidth, 45);

  const StyleSlots before = document;
  AnswerNextDialog([](QDialog& d) {
    Button(d, 3)->click();  // "Default"
    EXPECT_EQ(static_cast<CKorPlotColorGraphDialog&>(d).Slots()[5].PenStyle, 0);
    Box(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunGraphStylesDialog(nullptr, document, DialogForm::kSMatrix));
  EXPECT_EQ(document[5].PenStyle, before[5].PenStyle);
  EXPECT_EQ(document[5].Color, before[5].Color);
}

TEST_F(GraphDialogs, ViewportUserUnitIsEnabledByUserAndKept) {
  ViewportRecord record;
  record.xTypeIndex = 0;
  record.yTypeIndex = 0;
  record.userUnit = 1e-9;
  record.userName = "ns";
  record.autoX = 1;
  record.drawPoint = 1;
  record.pointSize = 1;
  AnswerNextDialog([](QDialog& d) {
    EXPECT_FALSE(Edit(d, 1006)->isEnabled());
    EXPECT_FALSE(Edit(d, 1007)->isEnabled());
    EXPECT_FALSE(Edit(d, 1001)->isEnabled());
    EXPECT_TRUE(Edit(d, 1003)->isEnabled());
    EXPECT_TRUE(Edit(d, 1010)->isEnabled());
    Radio(d, 1043)->click();  // "User"
    EXPECT_TRUE(Edit(d, 1006)->isEnabled());
    EXPECT_TRUE(Edit(d, 1007)->isEnabled());
    Edit(d, 1007)->setText("us");
    Radio(d, 1039)->click();  // "GHz"
    EXPECT_FALSE(Edit(d, 1007)->isEnabled());
    EXPECT_EQ(Edit(d, 1007)->text(), "us");
    Check(d, 1029)->click();  // markers off
    EXPECT_FALSE(Edit(d, 1010)->isEnabled());
    EXPECT_FALSE(Check(d, 1030)->isEnabled());
    Radio(d, 1052)->click();  // "Phase S grad"
    Box(d, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(record.xTypeIndex, 0);
  EXPECT_EQ(record.yTypeIndex, 4);
  EXPECT_EQ(record.userName, "us");
  EXPECT_EQ(record.userUnit, 1e-9);
  EXPECT_EQ(record.drawPoint, 0);
}

// With "User" chosen the unit divides every frequency: 0 (the default) or a
// negative factor is refused with a message and the dialog stays open; with
// another unit the factor is not used and stays as typed.
TEST_F(GraphDialogs, ViewportRefusesAUserUnitThatIsNotPositive) {
  ViewportRecord record;
  record.xTypeIndex = 4;  // "User"
  record.yTypeIndex = 0;
  record.userUnit = 0;
  record.autoX = 1;
  record.autoY = 1;
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CKORPLOTDIALOGView&>(d).SetErrorReporter(Recorder());
    for (const char* refused : {"0", "-1e6"}) {
      Edit(d, 1006)->setText(refused);
      Box(d, QDialogButtonBox::Ok)->click();
      EXPECT_TRUE(d.isVisible()) << refused;
    }
    Edit(d, 1006)->setText("1e6");
    Box(d, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kSMatrix));
  ASSERT_EQ(errors_.size(), 2u);
  EXPECT_EQ(errors_[0], "The unit factor of the user unit must be a number greater than 0.");
  EXPECT_EQ(record.userUnit, 1e6);

  record.xTypeIndex = 0;  // "GHz": the unit is not used
  record.userUnit = 0;
  AnswerNextDialog([](QDialog& d) { Box(d, QDialogButtonBox::Ok)->click(); });
  EXPECT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(errors_.size(), 2u);
}

TEST_F(GraphDialogs, ViewportRequestsDefaultFormatAndRefusals) {
  ViewportRecord record;
  record.xTypeIndex = 3;  // no button in KORLOBE's form
  record.yTypeIndex = 1;
  record.normalised = 1;
  record.xFormat = "%g";
  record.yFormat = "%.2f";
  // "Default Grid Format" and Cancel: nothing changes.
  const ViewportRecord before = record;
  AnswerNextDialog([](QDialog& d) {
    Button(d, 8)->click();
    EXPECT_EQ(Edit(d, 1006)->text(), "%4.3lg");
    Box(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunViewportDialog(nullptr, record, DialogForm::kPattern));
  EXPECT_EQ(record.xFormat, before.xFormat);
  EXPECT_EQ(record.yFormat, before.yFormat);
  // A point size above 100 is refused and the dialog stays; "Grid" then
  // leaves it as OK with the request.
  AnswerNextDialog([this](QDialog& d) {
    auto& dialog = static_cast<CKORPLOTDIALOGView&>(d);
    dialog.SetErrorReporter(Recorder());
    EXPECT_FALSE(Radio(d, 1039)->isChecked());
    EXPECT_FALSE(Radio(d, 1040)->isChecked());
    EXPECT_TRUE(Check(d, 1031)->isChecked());
    Edit(d, 1008)->setText("101");
    Button(d, 5)->click();
    EXPECT_TRUE(d.isVisible());
    Edit(d, 1008)->setText("2.5");
    // Labels of millions of digits would stall every draw.
    for (const char* format : {"%.2000000f", "%31.2f"}) {
      Edit(d, 1007)->setText(format);
      Button(d, 5)->click();
      EXPECT_TRUE(d.isVisible()) << format;
    }
    Edit(d, 1007)->setText("%30.30f");
    Button(d, 5)->click();
  });
  EXPECT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kPattern));
  const std::string tooWide = "Y Format: Enter a format whose width and precision are at most 30.";
  EXPECT_EQ(errors_, (std::vector<std::string>{"Point Size: Enter a number between 0 and 100.",
                                               tooWide, tooWide}));
  EXPECT_EQ(record.yFormat, "%30.30f");
  EXPECT_EQ(record.gridRequest, 1);
  EXPECT_EQ(record.pointSize, 2.5);
  EXPECT_EQ(record.xTypeIndex, -1);
  EXPECT_EQ(record.yTypeIndex, 1);
}

// A field the user leaves as it was shown gives back the record's value,
// not what the field made of it: an axis name in bytes that are no UTF-8,
// numbers with more digits than a field shows. A field typed into is read.
TEST_F(GraphDialogs, ViewportFieldsLeftAloneKeepTheListsValues) {
  ViewportRecord record;
  record.xTypeIndex = kUserXTypeIndex;
  record.yTypeIndex = 0;
  record.userUnit = 1.0 / 3.0;
  record.userName = " Freq_\xB5s_lab";
  record.xmin = 0.1 + 0.2;
  record.xmax = 2.0 / 3.0;
  record.ymin = -1.0 / 7.0;
  record.ymax = 5.0;
  record.pointSize = 10.0 / 9.0;
  record.drawPoint = 1;
  record.xFormat = "%4.3lg";
  record.yFormat = "%.2f";
  const ViewportRecord opened = record;
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CKORPLOTDIALOGView&>(d).SetErrorReporter(Recorder());
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(Edit(d, 1007)->isEnabled());  // the name shows, as far as it decodes
    Edit(d, 1003)->setText("2.5");            // Y max typed
    Box(d, QDialogButtonBox::Ok)->click();
    if (d.isVisible()) d.reject();
  });
  ASSERT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(record.userName, opened.userName);
  EXPECT_EQ(record.userUnit, opened.userUnit);
  EXPECT_EQ(record.xmin, opened.xmin);
  EXPECT_EQ(record.xmax, opened.xmax);
  EXPECT_EQ(record.ymin, opened.ymin);
  EXPECT_EQ(record.pointSize, opened.pointSize);
  EXPECT_EQ(record.xFormat, opened.xFormat);
  EXPECT_EQ(record.yFormat, opened.yFormat);
  EXPECT_EQ(record.ymax, 2.5);

  // Typed over, the name is what was typed.
  AnswerNextDialog([](QDialog& d) {
    Edit(d, 1007)->setText("ms");
    Box(d, QDialogButtonBox::Ok)->click();
    if (d.isVisible()) d.reject();
  });
  ASSERT_TRUE(RunViewportDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(record.userName, "ms");
  EXPECT_EQ(record.xmin, opened.xmin);
}

TEST_F(GraphDialogs, CharacteristicsSMatrixRowTakesNumbersFromOneTo10000) {
  CharacteristicsRecord record;
  record.documentName = "/d/l.kyd";
  record.rows[1] = {"b.s", "B", 0, 1, {1, 2, 1, 1}};
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CDialogDoc&>(d).SetErrorReporter(Recorder());
    EXPECT_EQ(Edit(d, 1034)->text(), "/d/l.kyd");
    EXPECT_EQ(Edit(d, 1090)->text(), "2");  // Mod 1 of row 2
    EXPECT_FALSE(Check(d, 1174)->isChecked());
    Edit(d, 1032)->setText("a.s");
    Edit(d, 1153)->setText("A");
    Edit(d, 1068)->setText("0");
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    for (auto [id, text] : {std::pair{1068, "2"}, {1089, "1"}, {1110, "1"}, {1131, "1"}}) {
      Edit(d, id)->setText(text);
    }
    Edit(d, 1173)->setText(QString(301, 'x'));  // legend of row 20
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    Edit(d, 1173)->clear();
    Edit(d, 1049)->setText(QString(301, 'f'));  // file of row 2
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    Edit(d, 1049)->setText("b.s");
    Box(d, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(RunCharacteristicsDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Input 1, row 1: Enter an integer between 1 and 10000.",
                                      "GraphName, row 20: Enter no more than 300 characters.",
                                      "S FileName or expression, row 2: Enter no more than 300 "
                                      "characters."}));
  EXPECT_EQ(record.rows[0].fileName, "a.s");
  EXPECT_EQ(record.rows[0].graphName, "A");
  EXPECT_EQ(record.rows[0].numbers.Input1, 2);
  EXPECT_EQ(record.rows[0].visible, 1);
  EXPECT_EQ(record.rows[1].numbers.Mod1, 2);
  EXPECT_EQ(record.addRequest, 0);
}

// A cell the user leaves as it was shown gives back the list's value, not
// what the cell made of it: bytes that are no UTF-8, a drawing flag other
// than 0 or 1, a name longer than a typed one may be, an element number
// out of the range typed ones keep to. A cell typed into is checked.
TEST_F(GraphDialogs, CharacteristicsCellsLeftAloneKeepTheListsValues) {
  CharacteristicsRecord record;
  record.documentName = "/d/l.kyd";
  const std::string latin1 = "caf\xE9.s";
  const std::string longName(400, 'n');
  record.rows[0] = {latin1, "LAT\xE9", 1, 1, {1, 1, 1, 1}};
  record.rows[1] = {"b.s", "B", 2, 1, {1, 1, 1, 1}};
  record.rows[2] = {"c.s", longName, -3, 1, {0, 1, 20000, 1}};
  record.rows[3] = {"d.s", "D", 5, 1, {1, 1, 1, 1}};
  const CharacteristicsRecord opened = record;
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CDialogDoc&>(d).SetErrorReporter(Recorder());
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(Check(d, 1174)->isChecked());  // row 2 shows flag 2 as visible
    Edit(d, 1156)->setText("Typed");           // legend of row 4
    Check(d, 1176)->click();                   // "Visible" of row 4: off
    Box(d, QDialogButtonBox::Ok)->click();
    if (d.isVisible()) d.reject();
  });
  ASSERT_TRUE(RunCharacteristicsDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_TRUE(errors_.empty()) << errors_.front();
  for (size_t k = 0; k < 3; ++k) EXPECT_EQ(record.rows[k], opened.rows[k]) << "row " << k + 1;
  EXPECT_EQ(record.rows[3].graphName, "Typed");
  EXPECT_EQ(record.rows[3].visible, 0);

  // Typed over, the same limits hold as for any typed text.
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CDialogDoc&>(d).SetErrorReporter(Recorder());
    Edit(d, 1155)->setText(QString(301, 'x'));  // legend of row 3
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    Edit(d, 1155)->setText("short");
    Edit(d, 1070)->setText("-1");  // Input 1 of row 3, which showed 0
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    d.reject();
  });
  EXPECT_FALSE(RunCharacteristicsDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"GraphName, row 3: Enter no more than 300 characters.",
                                      "Input 1, row 3: Enter an integer between 1 and 10000."}));
}

TEST_F(GraphDialogs, CharacteristicsPatternAddAndToolButtons) {
  CharacteristicsRecord record;
  record.documentName = "/d/" + std::string(400, 'l') + ".agl";  // shown only: never refused
  record.rows[0] = {"a.dat", "A", 1, 0, {}};
  int toolsOpened = 0;
  QWidget* toolParent = nullptr;
  const std::vector<CharacteristicsTool> tools = {
      {"  First   tool", 1041,
       [&](QWidget* parent) {
         ++toolsOpened;
         toolParent = parent;
       }},
      {"Second", 1042, [&](QWidget*) { toolsOpened += 10; }}};
  AnswerNextDialog([&](QDialog& d) {
    static_cast<CDialogDoc&>(d).SetErrorReporter(Recorder());
    EXPECT_FALSE(Check(d, 1036)->isChecked());
    // The blanks of a caption lay out its lines.
    EXPECT_EQ(Button(d, 1041)->text(), "First\ntool");
    EXPECT_EQ(Button(d, 1042)->text(), "Second");
    Button(d, 1041)->click();
    EXPECT_EQ(toolParent, &d);
    Button(d, 1042)->click();
    Check(d, 1193)->click();  // "Reduce" of row 2
    Edit(d, 1049)->setText("b.dat");
    Button(d, 1035)->click();  // "Add"
    if (d.isVisible()) d.reject();
  });
  EXPECT_TRUE(RunCharacteristicsDialog(nullptr, record, DialogForm::kPattern, tools));
  EXPECT_TRUE(errors_.empty());
  EXPECT_EQ(toolsOpened, 11);
  EXPECT_EQ(record.addRequest, 1);
  EXPECT_EQ(record.rows[0].reduce, 0);
  EXPECT_EQ(record.rows[1].fileName, "b.dat");
  EXPECT_EQ(record.rows[1].reduce, 0);  // was 1, clicked off

  const CharacteristicsRecord before = record;
  AnswerNextDialog([](QDialog& d) {
    Edit(d, 1032)->clear();
    Box(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunCharacteristicsDialog(nullptr, record, DialogForm::kPattern));
  EXPECT_EQ(record.rows[0].fileName, before.rows[0].fileName);
}

TEST_F(GraphDialogs, ProgressIsShownAndHideIsRefusedWhileBusy) {
  LoadProgress load;
  progress_fixture::FixedProgressLoader loader(50, 7);
  load.index = 2;
  load.count = 4;
  load.loader = &loader;
  CalculationProgress progress;
  progress.load = &load;
  progress.startSeconds = 100;
  progress.busy = true;
  CThreadCalcDirPat dialog(progress);
  dialog.SetClock([] { return int64_t{100 + 3725}; });
  dialog.show();
  EXPECT_EQ(Edit(dialog, 1014)->text(), "1");
  dialog.OnTimer();
  EXPECT_EQ(Edit(dialog, 1011)->text(), " 50.0%");
  EXPECT_EQ(Edit(dialog, 1012)->text(), " 62.5%");
  EXPECT_EQ(Edit(dialog, 1014)->text(), "3");
  EXPECT_EQ(Edit(dialog, 1015)->text(), "4");
  EXPECT_EQ(Edit(dialog, 1017)->text(), "7");
  EXPECT_EQ(Edit(dialog, 1013)->text(), " 1: 2: 5");
  EXPECT_EQ(Control<QProgressBar>(dialog, "progress", 1020)->value(), 50);
  EXPECT_EQ(Control<QProgressBar>(dialog, "progress", 1021)->value(), 62);
  Button(dialog, 2)->click();  // "Hide" while busy
  EXPECT_TRUE(dialog.isVisible());
  progress.busy = false;
  Button(dialog, 2)->click();  // before the next poll: closes
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // The poll that finds the reload ended closes the display.
  progress.busy = true;
  CThreadCalcDirPat polled(progress);
  polled.show();
  progress.busy = false;
  polled.OnTimer();
  EXPECT_FALSE(polled.isVisible());
}

TEST_F(GraphDialogs, RunProgressReturnsWhenTheReloadEnds) {
  CalculationProgress progress;
  progress.busy = true;
  // The reload's end, seen by a later poll of the running display.
  QTimer::singleShot(0, [&progress] { progress.busy = false; });
  RunProgressDialog(nullptr, progress);
  EXPECT_FALSE(progress.busy);
}

TEST_F(GraphDialogs, TtoSButtonsFillAddDeleteAndExport) {
  std::ofstream(dir_ + "/two.t", std::ios::binary) << signal_fixture::TwoPortSignalFile();
  TtoSRecord record;
  record.documentPath = dir_ + "/l.agl";
  record.signalFiles[0] = "two.t";
  record.exportFlags[2] = 0;
  record.timeFactor = 1e-9;
  record.tmin = 0.1;
  record.tmax = 0.9;
  record.timeUnit = "ns";
  PrepareTtoSNames(record);
  CDialogTtoS dialog(record);
  dialog.SetErrorReporter(Recorder());
  std::vector<FileRequest> requests;
  dialog.SetFileChooser([&](QWidget*, const FileRequest& request) {
    requests.push_back(request);
    return QString::fromStdString(dir_ + "/added.t");
  });
  bool answer = false;
  int questions = 0;
  dialog.SetQuestion([&answer, &questions](QWidget*, const QString&) {
    ++questions;
    return answer;
  });
  dialog.show();
  EXPECT_EQ(Edit(dialog, 1135)->text().toStdString(), dir_ + "/l.s");
  EXPECT_EQ(Edit(dialog, 1032)->text().toStdString(), dir_ + "/two.t");
  EXPECT_FALSE(Check(dialog, 1175)->isChecked());
  EXPECT_EQ(Edit(dialog, 1215)->text(), "ns");
  Edit(dialog, 1216)->setText("2e9");
  Button(dialog, 1075)->click();  // "Fill X value"
  EXPECT_EQ(Edit(dialog, 1034)->text(), "2000000000");
  EXPECT_EQ(Edit(dialog, 1074)->text(), "3900000000");  // row 20
  Button(dialog, 1035)->click();                        // "Add": the first empty row
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].title, "Add *.t characteristics");
  EXPECT_EQ(requests[0].initialName.toStdString(), dir_ + "/*.t");
  EXPECT_EQ(Edit(dialog, 1049)->text().toStdString(), dir_ + "/added.t");
  Edit(dialog, 1049)->clear();
  Button(dialog, 1136)->click();  // "Change" of the S-matrix file
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].title, "Change *.s file name");
  EXPECT_EQ(requests[1].initialName.toStdString(), dir_ + "/*.s");
  EXPECT_EQ(Edit(dialog, 1135)->text().toStdString(), dir_ + "/added.t");
  Edit(dialog, 1135)->setText(QString::fromStdString(dir_ + "/l.s"));

  Button(dialog, 1036)->click();  // "Export to S"
  EXPECT_EQ(Edit(dialog, 1076)->text(), "No error");
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/l.s"));
  Button(dialog, 1137)->click();  // "Delete", answered No
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/l.s"));
  answer = true;
  Button(dialog, 1137)->click();
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/l.s"));
  Button(dialog, 1137)->click();  // nothing left to delete: no question
  EXPECT_EQ(questions, 2);

  // OK with a row that fails: the failure is shown, the dialog closes.
  Edit(dialog, 1049)->setText("missing.t");
  Box(dialog, QDialogButtonBox::Ok)->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Can't open file {missing.t}: No such file or directory"}));
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/l.s"));  // row 1 stored before
  EXPECT_TRUE(Box(dialog, QDialogButtonBox::Cancel)->isDefault());
}

// "Delete" with names it cannot look at, and with links: the reason is
// said and the dialog stays; a link goes itself after the question that
// names it, the file it leads to stays.
TEST_F(GraphDialogs, TtoSDeleteTellsWhyAndRemovesALinkItself) {
  namespace fs = std::filesystem;
  fs::create_directories(dir_ + "/elsewhere");
  std::ofstream(dir_ + "/elsewhere/kept.s", std::ios::binary) << "SMT";
  fs::create_symlink(dir_ + "/elsewhere/kept.s", dir_ + "/link.s");
  fs::create_symlink("self.s", dir_ + "/self.s");
  fs::create_directory_symlink("loop", dir_ + "/loop");
  TtoSRecord record;
  record.documentPath = dir_ + "/l.agl";
  PrepareTtoSNames(record);
  CDialogTtoS dialog(record);
  dialog.SetErrorReporter(Recorder());
  std::vector<std::string> questions;
  dialog.SetQuestion([&questions](QWidget*, const QString& text) {
    questions.push_back(text.toStdString());
    return true;
  });
  dialog.show();
  // Relative: the edit takes 300 characters.
  const std::string tooLong = std::string(260, 'n') + ".s";
  const std::string looped = dir_ + "/loop/wg.s";
  for (const std::string& name : {tooLong, looped}) {
    Edit(dialog, 1135)->setText(QString::fromStdString(name));
    Button(dialog, 1137)->click();
  }
  EXPECT_TRUE(questions.empty());
  EXPECT_EQ(errors_, (std::vector<std::string>{
                         "Can't delete the file " + tooLong + ": " + std::strerror(ENAMETOOLONG),
                         "Can't delete the file " + looped + ": " + std::strerror(ELOOP)}));
  EXPECT_TRUE(dialog.isVisible());
  errors_.clear();
  for (const char* name : {"/link.s", "/self.s"}) {
    Edit(dialog, 1135)->setText(QString::fromStdString(dir_ + name));
    Button(dialog, 1137)->click();
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ + name))) << name;
  }
  EXPECT_EQ(questions, (std::vector<std::string>{"Delete the file " + dir_ + "/link.s?",
                                                 "Delete the file " + dir_ + "/self.s?"}));
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(fs::is_regular_file(dir_ + "/elsewhere/kept.s"));
}

// A value longer than its edit is shown from its sign, in table cells as in
// labelled fields.
// "Add" and "Change" with the real file dialog: it opens in the list's
// folder with the pattern alone as its filter, lists the signal file there
// and hands the chosen one to the row.
TEST_F(GraphDialogs, TtoSFileDialogsListTheFilesOfTheListsFolder) {
  std::ofstream(dir_ + "/two.t", std::ios::binary) << signal_fixture::TwoPortSignalFile();
  std::ofstream(dir_ + "/old.s", std::ios::binary) << "SMT";
  std::ofstream(dir_ + "/other.dat", std::ios::binary) << "0";
  TtoSRecord record;
  record.documentPath = dir_ + "/l.agl";
  PrepareTtoSNames(record);
  CDialogTtoS dialog(record);
  dialog.show();
  struct Case {
    int button;
    const char* title;
    const char* filter;
    const char* listed;
    int edit;
  };
  const Case cases[] = {{1035, "Add *.t characteristics", "Zalen Vx-Signal (*.t)", "two.t", 1032},
                        {1136, "Change *.s file name", "Zalen S-matrix (*.s)", "old.s", 1135}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    bool seen = false;
    QStringList listed;
    AnswerFileDialog([&](QFileDialog& shown) {
      QFileDialog* files = &shown;
      seen = true;
      EXPECT_EQ(files->windowTitle(), c.title);
      EXPECT_EQ(files->directory().absolutePath().toStdString(), dir_);
      EXPECT_EQ(files->selectedNameFilter(), c.filter);
      // The folder is read in the background: wait for its one match.
      auto* view = files->findChild<QListView*>(QStringLiteral("listView"));
      if (!view) {
        ADD_FAILURE() << "no file list";
        return files->reject();
      }
      QElapsedTimer waited;
      waited.start();
      while (waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        listed.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
          listed << view->model()->index(row, 0, root).data().toString();
        if (!listed.isEmpty()) break;
      }
      // The listed file chosen in the list, as a click would.
      const QModelIndex root = view->rootIndex();
      for (int row = 0; row < view->model()->rowCount(root); ++row)
        if (view->model()->index(row, 0, root).data().toString() == c.listed)
          view->setCurrentIndex(view->model()->index(row, 0, root));
      auto* buttons = files->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
      if (buttons && buttons->button(QDialogButtonBox::Open))
        buttons->button(QDialogButtonBox::Open)->click();
      if (files->isVisible()) {
        ADD_FAILURE() << "the file dialog did not take " << c.listed;
        files->reject();
      }
    });
    Button(dialog, c.button)->click();
    ASSERT_TRUE(seen) << "no file dialog";
    EXPECT_EQ(listed, QStringList{c.listed});
    EXPECT_EQ(Edit(dialog, c.edit)->text().toStdString(), dir_ + "/" + c.listed);
  }
}

TEST_F(GraphDialogs, LongNegativeNumbersAreShownFromTheirSign) {
  using platform::ui::test_support::ShowsTextFromItsStart;
  using platform::ui::test_support::ShowsWholeText;
  const double kLong = -1.23456789012345e-300;
  ViewportRecord viewport;
  viewport.xmin = kLong;
  CKORPLOTDIALOGView viewportDialog(viewport, DialogForm::kPattern);
  TtoSRecord timeSignals;
  timeSignals.documentPath = dir_ + "/l.agl";
  timeSignals.xValues[0] = kLong;
  timeSignals.tmin = kLong;
  CDialogTtoS signalsDialog(timeSignals);
  const struct {
    QDialog* dialog;
    int id;
  } cases[] = {{&viewportDialog, 1000}, {&signalsDialog, 1034}, {&signalsDialog, 1213}};
  for (const auto& c : cases) {
    c.dialog->show();
    QLineEdit* edit = Edit(*c.dialog, c.id);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "-1.23456789012345e-300") << c.id;
    // Narrower than the text, whatever the style makes of the layout.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(edit->text()) / 2);
    ASSERT_FALSE(ShowsWholeText(edit)) << c.id;
    EXPECT_TRUE(ShowsTextFromItsStart(edit)) << c.id;
  }
}

// Typed values that are not finite numbers are refused, and the refusal
// names the table cell by its column and row.
TEST_F(GraphDialogs, ARefusedTableCellIsNamedByColumnAndRow) {
  struct Case {
    const char* text;
    int id;
    const char* message;
  };
  const Case cases[] = {
      {"nan", 1038, "Value for X axies, row 3: Enter a number."},
      {"inf", 1034, "Value for X axies, row 1: Enter a number."},
      {"1,5", 1074, "Value for X axies, row 20: Enter a number."},
  };
  for (const Case& c : cases) {
    errors_.clear();
    TtoSRecord record;
    record.documentPath = dir_ + "/l.agl";
    CDialogTtoS dialog(record);
    dialog.SetErrorReporter(Recorder());
    dialog.show();
    Edit(dialog, c.id)->setText(c.text);
    Box(dialog, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(dialog.isVisible()) << c.text;
    EXPECT_EQ(errors_, std::vector<std::string>{c.message}) << c.text;
  }
  CharacteristicsRecord record;
  AnswerNextDialog([this](QDialog& d) {
    static_cast<CDialogDoc&>(d).SetErrorReporter(Recorder());
    errors_.clear();
    Edit(d, 1113)->setText("nan");  // Input 2 of row 4
    Box(d, QDialogButtonBox::Ok)->click();
    EXPECT_TRUE(d.isVisible());
    Box(d, QDialogButtonBox::Cancel)->click();
  });
  EXPECT_FALSE(RunCharacteristicsDialog(nullptr, record, DialogForm::kSMatrix));
  EXPECT_EQ(errors_,
            (std::vector<std::string>{"Input 2, row 4: Enter an integer between 1 and 10000."}));
}

}  // namespace
