/*
 * Builds the Place page of the Parameters sheet. It has two axis groups with auto-size, range,
 * angle, translate and size-flag controls, an axes group whose colour and font are edited straight
 * into page_, two read-only unit names and a proportional check. Load copies a PlacePage into
 * page_ and into the controls. Store starts from page_, so colour, font, angles and translations
 * go through as they are. Store overwrites only the four ranges and the checkboxes, and only when
 * all four ranges are numbers.
 */
#include "field_viewer/shell/place_page.h"

#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "field_viewer/display_text.h"
#include "field_viewer/render/gl_text.h"
#include "platform/ui/color_ref.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/swatch.h"

namespace kor {

using platform::ui::ToQColor;

namespace {

// Width and height of the colour swatch; its painter fills exactly this square.
constexpr int kSwatchSize = 20;

// Every edit is made enabled unless told otherwise; angle and translate are made disabled.
QLineEdit* Edit(QWidget* parent, bool enabled = true) {
  auto* edit = new QLineEdit(parent);
  edit->setEnabled(enabled);
  return edit;
}

// The font description of a font chosen in the font dialog, at dpi.
LogFont ToLogFont(const QFont& font, const LogFont& before, int dpi) {
  // Starts from the previous description, so any fields not set below keep their values.
  LogFont f = before;
  // Cut to kMaxFaceNameLength bytes of the UTF-8 family name.
  f.faceName = font.family().toStdString().substr(0, kMaxFaceNameLength);
  // A font given in pixels keeps its size. Otherwise the points are converted at dpi: 10 pt at 96
  // dpi gives qRound(13.33) = 13.
  const int pixels =
      font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * dpi / 72.0);
  // Stored as the negated pixel count, -13 in the example above.
  f.height = -pixels;
  f.width = 0;
  f.weight = font.weight();
  f.italic = font.italic();
  f.underline = font.underline();
  f.strikeOut = font.strikeOut();
  return f;
}

}  // namespace

CKORDialogPlace::CKORDialogPlace(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  // Builds one axis group and writes the widgets it creates into the member pointers passed by
  // reference.
  auto axisGroup = [this](const QString& title, QCheckBox*& automatic, QLineEdit*& low,
                          QLineEdit*& high, QLineEdit*& angle, QLineEdit*& translate,
                          QCheckBox*& sizeFlag) {
    auto* group = new QGroupBox(title, this);
    auto* g = new QGridLayout(group);
    automatic = new QCheckBox(tr("Auto size"), group);
    low = Edit(group);
    high = Edit(group);
    // Gives names such as "X axies min". The sheet test expects its refusal messages to begin with
    // exactly this text.
    low->setAccessibleName(title + tr(" min"));
    high->setAccessibleName(title + tr(" max"));
    // Angle and translate are only shown; Store never reads them.
    angle = Edit(group, false);
    translate = Edit(group, false);
    sizeFlag = new QCheckBox(tr("Draw size flag"), group);
    g->addWidget(automatic, 0, 0, 1, 2);
    g->addWidget(new QLabel(tr("min"), group), 1, 0);
    g->addWidget(low, 1, 1);
    g->addWidget(new QLabel(tr("max"), group), 2, 0);
    g->addWidget(high, 2, 1);
    g->addWidget(new QLabel(tr("angl"), group), 3, 0);
    g->addWidget(angle, 3, 1);
    g->addWidget(new QLabel(tr("trans"), group), 4, 0);
    g->addWidget(translate, 4, 1);
    g->addWidget(sizeFlag, 5, 0, 1, 2);
    // Ticking Auto size turns the group's range edits off, and clearing it turns them back on.
    connect(automatic, &QCheckBox::toggled, this, [this] { EnableRanges(); });
    return group;
  };
  layout->addWidget(axisGroup(tr("X axies"), xAuto, xMin, xMax, xAngle_, xTranslate_, xSizeFlag_),
                    0, 0, 3, 1);
  layout->addWidget(axisGroup(tr("Y axies"), yAuto, yMin, yMax, yAngle_, yTranslate_, ySizeFlag_),
                    0, 1, 3, 1);

  auto* axes = new QGroupBox(tr("Axies"), this);
  auto* a = new QGridLayout(axes);
  drawAxes_ = new QCheckBox(tr("Draw"), axes);
  auto* colourButton = new QPushButton(tr("Color"), axes);
  auto* swatch = new Swatch(
      kSwatchSize, kSwatchSize,
      [this](QPainter& p) {
        // Paints from page_ each time, so after a colour change or a Load the swatch needs only a
        // repaint.
        p.fillRect(0, 0, kSwatchSize, kSwatchSize, ToQColor(page_.ColorAxies));
      },
      axes);
  auto* fontButton = new QPushButton(tr("Font"), axes);
  a->addWidget(drawAxes_, 0, 0);
  a->addWidget(colourButton, 1, 0);
  a->addWidget(swatch, 1, 1);
  a->addWidget(fontButton, 2, 0);
  layout->addWidget(axes, 0, 2);
  connect(colourButton, &QPushButton::clicked, this, [this, swatch] {
    // The swatch is repainted only when ChooseColor reports a new colour.
    if (ChooseColor(this, page_.ColorAxies)) swatch->update();
  });
  connect(fontButton, &QPushButton::clicked, this, [this] {
    const int dpi = logicalDpiY();
    bool ok = false;
    // Converts at the page's own logical dpi both ways, so an unchanged font keeps its size.
    // Cancel leaves FontAxies as it was.
    const QFont chosen = QFontDialog::getFont(&ok, FontFromLogFont(page_.FontAxies, dpi), this);
    if (ok) page_.FontAxies = ToLogFont(chosen, page_.FontAxies, dpi);
  });

  auto unitGroup = [this](const QString& title, QLineEdit*& edit) {
    auto* group = new QGroupBox(title, this);
    auto* g = new QGridLayout(group);
    edit = new QLineEdit(group);
    edit->setReadOnly(true);
    g->addWidget(edit, 0, 0);
    return group;
  };
  layout->addWidget(unitGroup(tr("Long Unit"), longUnit_), 1, 2);
  layout->addWidget(unitGroup(tr("Time Unit"), timeUnit_), 2, 2);
  proportional_ = new QCheckBox(tr("Proportionally"), this);
  layout->addWidget(proportional_, 3, 0);
}

void CKORDialogPlace::Load(const PlacePage& page) {
  // Assigned first, so the swatch and the font dialog use the loaded colour and font.
  page_ = page;
  xAuto->setChecked(page.FlXSize);
  yAuto->setChecked(page.FlYSize);
  SetNumber(xMin, page.Xmin);
  SetNumber(xMax, page.Xmax);
  SetNumber(yMin, page.Ymin);
  SetNumber(yMax, page.Ymax);
  SetNumber(xAngle_, page.XAngle);
  SetNumber(xTranslate_, page.XTranslate);
  SetNumber(yAngle_, page.YAngle);
  SetNumber(yTranslate_, page.YTranslate);
  xSizeFlag_->setChecked(page.SizeScaleX);
  ySizeFlag_->setChecked(page.SizeScaleY);
  drawAxes_->setChecked(page.DrFlAxies);
  proportional_->setChecked(page.Proportional);
  longUnit_->setText(QString::fromStdString(DisplayTextUtf8(page.LongUnitName)));
  timeUnit_->setText(QString::fromStdString(DisplayTextUtf8(page.TimeUnitName)));
  // setChecked emits toggled only when the state changes, so the edits are enabled or disabled
  // explicitly here as well.
  EnableRanges();
  update();
}

bool CKORDialogPlace::Store(PlacePage& page, QString& error) const {
  // Works on a copy, so a refused number leaves both page and page_ untouched.
  PlacePage p = page_;
  // Short-circuits at the first edit without a number, so error names that edit. The ranges are
  // taken even when Auto size has them disabled.
  if (!TakeNumber(xMin, p.Xmin, error) || !TakeNumber(xMax, p.Xmax, error) ||
      !TakeNumber(yMin, p.Ymin, error) || !TakeNumber(yMax, p.Ymax, error))
    return false;
  p.FlXSize = Checked(xAuto);
  p.FlYSize = Checked(yAuto);
  p.SizeScaleX = Checked(xSizeFlag_);
  p.SizeScaleY = Checked(ySizeFlag_);
  p.DrFlAxies = Checked(drawAxes_);
  p.Proportional = Checked(proportional_);
  page = p;
  return true;
}

// Each range pair is enabled only while its axis' Auto size is off.
void CKORDialogPlace::EnableRanges() {
  xMin->setEnabled(!xAuto->isChecked());
  xMax->setEnabled(!xAuto->isChecked());
  yMin->setEnabled(!yAuto->isChecked());
  yMax->setEnabled(!yAuto->isChecked());
}

}  // namespace kor
