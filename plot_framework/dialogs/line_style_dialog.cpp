/*
 * Lets the user pick the colour, pen style and width step of one line style through two radio
 * groups, a "Color" button and a column of samples. choice_ is the state behind the buttons: a
 * style click goes through ChooseStyle, a width click sets widthIndex, and ShowChoice redraws the
 * buttons from choice_, enabling the width buttons after the first only as WideButtonsEnabled
 * says. Chosen joins choice_ and color_, and RunLineStyleDialog copies that out only on OK.
 */
#include "plot_framework/dialogs/line_style_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_rows.h"

namespace kor {

namespace {
const char* const kStyleNames[kLineStyleCount] = {"Solid", "Dash", "Dot", "DashDot", "DashDotDot"};
// The form picks which of these two id tables the style buttons get; the fifth id is the same in
// both.
const int kPatternStyleIds[kLineStyleCount] = {1129, 1130, 1131, 1132, 1056};
const int kSMatrixStyleIds[kLineStyleCount] = {1052, 1053, 1054, 1055, 1056};
// Width button k gets kFirstWidthId + k, so the button for width 3 is 1059.
constexpr int kFirstWidthId = 1057;

// The samples: each style at width 1, and the solid pen at widths 1 to 5,
// in the current colour.
class LineSamples : public QWidget {
 public:
  LineSamples(const ColorRef& color, QWidget* parent) : QWidget(parent), color_(color) {
    // 12 pixels per sample line plus a margin of 12: with five styles and five widths, 132 pixels.
    setMinimumSize(90, 12 * (kLineStyleCount + kWidthButtonCount) + 12);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Lines start at y 8 and step down 12, the styles first, then the solid widths.
    int y = 8;
    for (int style = 0; style < kLineStyleCount; ++style, y += 12) {
      painter.setPen(QPen(ToQColor(color_), 1, QtPenStyle(style)));
      painter.drawLine(0, y, 30, y);
    }
    for (int width = 1; width <= kWidthButtonCount; ++width, y += 12) {
      painter.setPen(QPen(ToQColor(color_), width, Qt::SolidLine));
      painter.drawLine(0, y, 30, y);
    }
  }

 private:
  // Refers to the dialog's color_, so a colour picked later shows on the next repaint.
  const ColorRef& color_;
};
}  // namespace

std::optional<ColorRef> ChooseColorWithDialog(QWidget* parent, ColorRef current) {
  const QColor color = QColorDialog::getColor(ToQColor(current), parent);
  // An invalid colour is what the dialog returns when cancelled.
  if (!color.isValid()) return std::nullopt;
  return FromQColor(color);
}

CKorGrParColTypWid::CKorGrParColTypWid(const LineStyle& style, DialogForm form, QWidget* parent)
    : QDialog(parent), choice_(OpeningChoice(style)), color_(style.color) {
  setWindowTitle("Graphics parameters");
  auto* layout = new QHBoxLayout(this);
  auto* styleGroup = new QGroupBox("Style", this);
  auto* styleColumn = new QVBoxLayout(styleGroup);
  auto* styleButtons = new QButtonGroup(this);
  const int* styleIds = form == DialogForm::kPattern ? kPatternStyleIds : kSMatrixStyleIds;
  for (int k = 0; k < kLineStyleCount; ++k) {
    styles_[static_cast<size_t>(k)] = MakeRadio(styleGroup, kStyleNames[k], styleIds[k]);
    styleButtons->addButton(styles_[static_cast<size_t>(k)], k);
    styleColumn->addWidget(styles_[static_cast<size_t>(k)]);
  }
  // Each style button's group id is its style index, so idClicked passes the index; ShowChoice
  // then redraws every button and width enabling from the new choice.
  connect(styleButtons, &QButtonGroup::idClicked, this, [this](int k) { ChooseStyleButton(k); });
  auto* widthGroup = new QGroupBox("Width", this);
  auto* widthColumn = new QVBoxLayout(widthGroup);
  auto* widthButtons = new QButtonGroup(this);
  for (int k = 0; k < kWidthButtonCount; ++k) {
    widths_[static_cast<size_t>(k)] =
        MakeRadio(widthGroup, QString::number(k + 1), kFirstWidthId + k);
    widthButtons->addButton(widths_[static_cast<size_t>(k)], k);
    widthColumn->addWidget(widths_[static_cast<size_t>(k)]);
  }
  // No redraw is needed here: the clicked width button is already checked.
  connect(widthButtons, &QButtonGroup::idClicked, this, [this](int k) { choice_.widthIndex = k; });
  samples_ = new LineSamples(color_, this);
  auto* side = new QVBoxLayout;
  side->addWidget(MakeButton(this, "Color", 1049, [this] { ChooseColor(); }));
  side->addWidget(samples_);
  AddOkCancel(this, side);
  layout->addWidget(styleGroup);
  layout->addWidget(widthGroup);
  layout->addLayout(side);
  ShowChoice();
}

void CKorGrParColTypWid::ShowChoice() {
  // Radio groups cannot show "none" while exclusive.
  for (auto* group : {styles_.data(), widths_.data()}) {
    // Exclusivity is turned off so every button can be unchecked; an index outside the buttons
    // then leaves the group with none checked.
    group[0]->group()->setExclusive(false);
    for (int k = 0; k < kLineStyleCount; ++k) group[k]->setChecked(false);
    group[0]->group()->setExclusive(true);
  }
  if (choice_.styleIndex >= 0 && choice_.styleIndex < kLineStyleCount) {
    styles_[static_cast<size_t>(choice_.styleIndex)]->setChecked(true);
  }
  if (choice_.widthIndex >= 0 && choice_.widthIndex < kWidthButtonCount) {
    widths_[static_cast<size_t>(choice_.widthIndex)]->setChecked(true);
  }
  // The first width button stays enabled whatever the choice.
  for (int k = 1; k < kWidthButtonCount; ++k) {
    widths_[static_cast<size_t>(k)]->setEnabled(WideButtonsEnabled(choice_));
  }
  samples_->update();
}

void CKorGrParColTypWid::ChooseStyleButton(int index) {
  ChooseStyle(choice_, index);
  ShowChoice();
}

void CKorGrParColTypWid::ChooseColor() {
  // The colour changes only when the chooser returns one; on cancel the old colour stays.
  if (std::optional<ColorRef> color = chooseColor_(this, color_)) color_ = *color;
  samples_->update();
}

bool RunLineStyleDialog(QWidget* parent, LineStyle& style, DialogForm form) {
  CKorGrParColTypWid dialog(style, form, parent);
  // On Cancel style keeps its old value.
  if (dialog.exec() != QDialog::Accepted) return false;
  style = dialog.Chosen();
  return true;
}

}  // namespace kor
