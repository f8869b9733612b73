// The dialog kit offscreen: numbers shown from their first character and,
// where asked, whole; typed numbers read by the one rule, the refusal
// naming its field.

#include "platform/ui/dialog_controls.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/test_support/shown_text.h"
#include "platform/ui/tests/ui_test_app.h"

using namespace kor;
using platform::ui::test_support::ShowsWholeText;
using platform::ui::test_support::TextRoom;

namespace {

// Values whose text is longer than a narrow edit, with the text "%.15g"
// gives them (worked out by hand).
const struct {
  // The value given to SetNumber.
  double value;
  // The text expected back: 15 significant digits, so -8.888888888888888e-308 is rounded to
  // -8.88888888888889e-308 and 1e300 comes out in exponent form as "1e+300".
  const char* text;
} kLongNumbers[] = {
    {-23.0495389372651, "-23.0495389372651"},
    {9.99308193333333, "9.99308193333333"},
    {-0.000123456789012345, "-0.000123456789012345"},
    {-8.888888888888888e-308, "-8.88888888888889e-308"},
    {1e300, "1e+300"},
};

// A 40-pixel edit is narrower than each text, so the check is that the cursor sits at 0 and the
// first characters show.
TEST(DialogControls, ANumberIsShownFromItsFirstCharacter) {
  EnsureTestApplication();
  QDialog dialog;
  auto* edit = new QLineEdit(&dialog);
  edit->setFixedWidth(40);
  dialog.show();
  for (const auto& c : kLongNumbers) {
    SetNumber(edit, c.value);
    EXPECT_EQ(edit->text(), c.text);
    EXPECT_EQ(edit->cursorPosition(), 0) << c.text;
  }
  SetFieldText(edit, "/a/long/folder/name/of/results/run.t");
  EXPECT_EQ(edit->cursorPosition(), 0);
  // A whole value keeps no decimal point or exponent: -12345 is shown as "-12345".
  SetNumber(edit, -12345);
  EXPECT_EQ(edit->text(), "-12345");
  EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST(DialogControls, AFittedEditHoldsEveryNumberWhole) {
  EnsureTestApplication();
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  auto* plain = new QLineEdit(&dialog);
  auto* fitted = new QLineEdit(&dialog);
  FitNumberWidth(fitted);
  auto* row = new QHBoxLayout;
  row->addWidget(plain);
  row->addWidget(fitted);
  layout->addLayout(row);
  dialog.show();
  // Laid out after showing, so the widths that ShowsWholeText and TextRoom measure are the ones
  // the layout gives.
  dialog.adjustSize();
  // The widest text of all: an unfitted edit of the default width cuts it.
  SetNumber(plain, -8.888888888888888e-308);
  // The width and text room are printed so a failure shows how far the text overran.
  EXPECT_FALSE(ShowsWholeText(plain)) << plain->width() << " " << TextRoom(plain);
  for (const auto& c : kLongNumbers) {
    SetNumber(fitted, c.value);
    EXPECT_TRUE(ShowsWholeText(fitted)) << c.text << ": " << fitted->width();
  }
}

// A dialog with a labelled edit, a named one and one without a name.
class TypedNumbers : public ::testing::Test {
 protected:
  // labelled_ gets its label from the form row; named_ has both a label and an accessible name,
  // and its refusal below uses the name; plain_ has neither.
  void SetUp() override {
    EnsureTestApplication();
    dialog_ = std::make_unique<QDialog>();
    auto* form = new QFormLayout(dialog_.get());
    labelled_ = new QLineEdit(dialog_.get());
    form->addRow("X mm", labelled_);
    named_ = new QLineEdit(dialog_.get());
    named_->setAccessibleName("Z axies max");
    form->addRow("max", named_);
    plain_ = new QLineEdit(dialog_.get());
    form->addRow(plain_);
  }
  std::unique_ptr<QDialog> dialog_;
  QLineEdit* labelled_ = nullptr;
  QLineEdit* named_ = nullptr;
  QLineEdit* plain_ = nullptr;
};

TEST_F(TypedNumbers, OnlyFiniteNumbersAreTakenAndARefusalNamesTheField) {
  const struct {
    const char* text;
    bool taken;
    double value;
  } cases[] = {{" -2.5 ", true, -2.5}, {"1e-3", true, 0.001}, {"nan", false, 0},
               {"inf", false, 0},      {"-inf", false, 0},    {"1e999", false, 0},
               {"1,5", false, 0},      {"", false, 0},        {"  ", false, 0}};
  for (const auto& c : cases) {
    labelled_->setText(c.text);
    // 7 is a marker: a refusal must leave the value as it was.
    double value = 7;
    QString error;
    EXPECT_EQ(TakeNumber(labelled_, value, error), c.taken) << c.text;
    EXPECT_EQ(value, c.taken ? c.value : 7) << c.text;
    // A taken number leaves the error empty; a refusal prefixes the field's label, e.g. "X mm:
    // Enter a number."; the cases show that spaces around a number are taken, while a decimal
    // comma, an overflow such as 1e999, nan, inf, an empty text and blanks are refused.
    EXPECT_EQ(error, c.taken ? "" : "X mm: Enter a number.") << c.text;
  }
  named_->setText("nan");
  plain_->setText("inf");
  double value = 0;
  QString error;
  EXPECT_FALSE(TakeNumber(named_, value, error));
  EXPECT_EQ(error, "Z axies max: Enter a number.");
  // With no label and no name the message has no prefix.
  EXPECT_FALSE(TakeNumber(plain_, value, error));
  EXPECT_EQ(error, "Enter a number.");
}

TEST_F(TypedNumbers, IntegersAndTheReaderOfAWholeDialog) {
  labelled_->setText("3.5");
  int whole = 7;
  QString error;
  // The int overload refuses a fraction with its own message.
  EXPECT_FALSE(TakeNumber(labelled_, whole, error));
  EXPECT_EQ(error, "X mm: Enter an integer.");
  labelled_->setText("101");
  // The bounds are inclusive: 101 is refused for 0..100, while " 100 " below is taken, spaces and
  // all.
  EXPECT_FALSE(TakeInteger(labelled_, 0, 100, whole, error));
  EXPECT_EQ(error, "X mm: Enter an integer between 0 and 100.");
  EXPECT_EQ(whole, 7);
  labelled_->setText(" 100 ");
  EXPECT_TRUE(TakeInteger(labelled_, 0, 100, whole, error));
  EXPECT_EQ(whole, 100);

  // The first refusal is kept with its field; later fields are not read.
  labelled_->setText("1");
  named_->setText("-inf");
  plain_->setText("2");
  double first = 0, second = 0, third = 0;
  // The reader keeps the first refusal; once it has one, later fields are not read, so third stays
  // 0 although its text is "2".
  FieldReader reader;
  reader.Number(labelled_, first);
  reader.Number(named_, second);
  reader.Number(plain_, third);
  EXPECT_EQ(reader.Message(), "Z axies max: Enter a number.");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(third, 0);
  // Shown before Succeeded, so that the focus can move to the refused field, as the last check
  // shows.
  dialog_->show();
  QString reported;
  // Succeeded returns false and hands the kept message to the callback.
  EXPECT_FALSE(reader.Succeeded([&](const QString& text) { reported = text; }));
  EXPECT_EQ(reported, "Z axies max: Enter a number.");
  EXPECT_EQ(dialog_->focusWidget(), named_);
}

}  // namespace
