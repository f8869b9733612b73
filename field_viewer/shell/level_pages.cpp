/*
 * Builds the page shared by Eps and Field: draw flags, blend, a 2D/3D radio pair, the Z range, and
 * a swatch of the level colours with Set color and Default. LoadLayer copies a page's layer
 * members into the controls through LayerRefs. StoreLayer parses the edits before writing the
 * rest. The subclasses map their page structs onto LayerRefs and store into a fresh page, which is
 * copied out only on success.
 */
#include "field_viewer/shell/level_pages.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "field_viewer/shell/auto_color_dialog.h"
#include "platform/ui/color_ref.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/swatch.h"

namespace kor {

using platform::ui::ToQColor;

namespace {

// Each level is a band 7 pixels high (15 / 2 in integer division) and 105 pixels wide.
constexpr int kUnit = 15;
constexpr int kStripeHeight = kUnit / 2;
constexpr int kStripeWidth = 7 * kUnit;

}  // namespace

LevelColorsPage::LevelColorsPage(bool fieldPage, QWidget* parent)
    : QWidget(parent), fieldPage_(fieldPage) {
  auto* layout = new QGridLayout(this);
  auto* flags = new QGroupBox(tr("Draw flags"), this);
  auto* f = new QGridLayout(flags);
  surface = new QCheckBox(tr("Surface"), flags);
  line = new QCheckBox(tr("Line"), flags);
  f->addWidget(surface, 0, 0);
  f->addWidget(line, 1, 0);
  f->addWidget(new QLabel(tr("Blend"), flags), 2, 0);
  blend = new QLineEdit(flags);
  blend->setAccessibleName(tr("Blend"));
  f->addWidget(blend, 2, 1);
  dimension = new QButtonGroup(this);
  auto* twoD = new QRadioButton(tr("2D"), flags);
  auto* threeD = new QRadioButton(tr("3D"), flags);
  dimension->addButton(twoD, 0);
  dimension->addButton(threeD, 1);
  f->addWidget(twoD, 3, 0);
  f->addWidget(threeD, 3, 1);
  if (fieldPage_) {
    resolution = new QCheckBox(tr("256 Resolution"), flags);
    modul = new QCheckBox(tr("Draw Modul"), flags);
    f->addWidget(resolution, 4, 0, 1, 2);
    f->addWidget(modul, 5, 0, 1, 2);
    // The swatch paints differently with 256 Resolution, so toggling it repaints the page.
    connect(resolution, &QCheckBox::toggled, this, [this] { update(); });
  }
  layout->addWidget(flags, 0, 0);

  auto* zAxis = new QGroupBox(tr("Z axies"), this);
  auto* z = new QGridLayout(zAxis);
  autoZ = new QCheckBox(tr("Auto size"), zAxis);
  zMin = new QLineEdit(zAxis);
  zMax = new QLineEdit(zAxis);
  zMin->setAccessibleName(tr("Z axies min"));
  zMax->setAccessibleName(tr("Z axies max"));
  zScale = new QCheckBox(tr("Draw size flag"), zAxis);
  z->addWidget(autoZ, 0, 0, 1, 2);
  z->addWidget(new QLabel(tr("min"), zAxis), 1, 0);
  z->addWidget(zMin, 1, 1);
  z->addWidget(new QLabel(tr("max"), zAxis), 2, 0);
  z->addWidget(zMax, 2, 1);
  z->addWidget(zScale, 3, 0, 1, 2);
  // The Z min and max edits are disabled while Auto size is checked.
  connect(autoZ, &QCheckBox::toggled, this, [this] { EnableRange(); });
  layout->addWidget(zAxis, 1, 0);

  auto* colour = new QGroupBox(tr("Color"), this);
  auto* c = new QGridLayout(colour);
  stripes_ = new Swatch(
      kStripeWidth, kLevelCount * kStripeHeight, [this](QPainter& p) { PaintStripes(p); }, colour);
  auto* setColor = new QPushButton(tr("Set color"), colour);
  auto* defaults = new QPushButton(tr("Default"), colour);
  c->addWidget(stripes_, 0, 0, 1, 2);
  c->addWidget(setColor, 1, 0);
  c->addWidget(defaults, 1, 1);
  layout->addWidget(colour, 0, 1, 2, 1);
  connect(setColor, &QPushButton::clicked, this, [this] {
    // The Auto color dialog is given colors_ to edit; the swatch is repainted however the dialog
    // ended.
    CKorASetColor dialog;
    dialog.ShowModal(&colors_);
    stripes_->update();
  });
  connect(defaults, &QPushButton::clicked, this, [this] {
    // Restores the stock table for this page's kind; nothing reaches the settings until Store.
    colors_ = fieldPage_ ? DefaultFieldColors() : DefaultEpsColors();
    stripes_->update();
  });
}

void LevelColorsPage::PaintStripes(QPainter& p) const {
  // With 256 Resolution the swatch is filled one pixel row at a time from GradientLineColor, over
  // kLevelCount × 7 rows.
  if (fieldPage_ && resolution->isChecked()) {
    for (int y = 0; y < kLevelCount * kStripeHeight; ++y)
      p.fillRect(0, y, kStripeWidth, 1, ToQColor(GradientLineColor(colors_, y)));
    return;
  }
  // One band per level with the last level at the top: k = 0 paints colors_[kLevelCount − 1].
  for (int k = 0; k < kLevelCount; ++k)
    p.fillRect(0, k * kStripeHeight, kStripeWidth, kStripeHeight,
               ToQColor(colors_[kLevelCount - 1 - k]));
}

void LevelColorsPage::EnableRange() {
  zMin->setEnabled(!autoZ->isChecked());
  zMax->setEnabled(!autoZ->isChecked());
}

void LevelColorsPage::LoadLayer(const LayerRefs<const int, const double, const LevelColors>& v) {
  colors_ = v.colors;
  surface->setChecked(v.surface);
  line->setChecked(v.line);
  SetNumber(blend, v.blend);
  CheckRadio(dimension, v.dimension);
  autoZ->setChecked(v.autoZ);
  SetNumber(zMin, v.zMin);
  SetNumber(zMax, v.zMax);
  zScale->setChecked(v.zScale);
  // Called explicitly because setChecked emits toggled only when the state changes, and the edits'
  // enabled state must match either way.
  EnableRange();
  update();
}

bool LevelColorsPage::StoreLayer(const LayerRefs<int, double, LevelColors>& v,
                                 QString& error) const {
  // The Field page's blend must be an integer in 0..100; the Eps page takes any integer.
  if (fieldPage_ ? !TakeInteger(blend, 0, 100, v.blend, error) : !TakeNumber(blend, v.blend, error))
    return false;
  // Parsing comes first; a failure returns before the remaining members are written, which is why
  // Store fills a fresh page.
  if (!TakeNumber(zMin, v.zMin, error) || !TakeNumber(zMax, v.zMax, error)) return false;
  v.colors = colors_;
  v.surface = Checked(surface);
  v.line = Checked(line);
  // checkedId is -1 when neither radio is checked.
  v.dimension = dimension->checkedId();
  v.autoZ = Checked(autoZ);
  v.zScale = Checked(zScale);
  return true;
}

namespace {

// The layer members of each page, for reading or writing.
template <typename Page>
auto EpsLayer(Page& p) {
  // Page may be const or not, so the same mapping gives read-only refs for Load and writable refs
  // for Store.
  return LevelColorsPage::Refs(p.EpsSurface, p.EpsLine, p.EpsBlend, p.Eps3D, p.EpsAutoZ, p.EpsZmin,
                               p.EpsZmax, p.EpsZScale, p.ColorZEps);
}

template <typename Page>
auto FieldLayer(Page& p) {
  return LevelColorsPage::Refs(p.DrFlSurface, p.DrFlLine, p.Blend, p.Fl23D, p.FlZSize, p.Zmin,
                               p.Zmax, p.FieldZScale, p.ColorZField);
}

}  // namespace

void CKORDialogEps::Load(const EpsPage& page) {
  LoadLayer(EpsLayer(page));
}

bool CKORDialogEps::Store(EpsPage& page, QString& error) const {
  // A fresh page takes the values and is copied out only on success, so a refused edit leaves the
  // caller's page unchanged.
  EpsPage p;
  if (!StoreLayer(EpsLayer(p), error)) return false;
  page = p;
  return true;
}

void CKORDialogField::Load(const FieldPage& page) {
  resolution->setChecked(page.ColorResolution);
  modul->setChecked(page.DrawFieldModulFlag);
  LoadLayer(FieldLayer(page));
}

bool CKORDialogField::Store(FieldPage& page, QString& error) const {
  FieldPage p;
  if (!StoreLayer(FieldLayer(p), error)) return false;
  p.ColorResolution = Checked(resolution);
  p.DrawFieldModulFlag = Checked(modul);
  page = p;
  return true;
}

}  // namespace kor
