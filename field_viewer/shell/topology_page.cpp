/*
 * Builds the "Topology" page of the parameters sheet: five boundary flags, each with a colour
 * swatch and a "Change" button, a "Default" button, size and draw checkboxes, a 2D/3D radio pair
 * and a blend edit. Load copies a TopologyPage into page_ and into the controls. The colour
 * buttons then edit page_ in place, and the swatches paint from it. Store builds a new page from
 * page_ plus the control states and hands it to the caller only when the blend parses. Load
 * therefore has to come first, since page_ supplies the colours and every field the controls do
 * not cover.
 */
#include "field_viewer/shell/topology_page.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/color_ref.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/swatch.h"

namespace kor {

using platform::ui::ToQColor;

CKORDialogTopology::CKORDialogTopology(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  auto* flags = new QGroupBox(tr("Draw flags"), this);
  auto* f = new QGridLayout(flags);
  // Each flag with its colour's swatch and "Change" button.
  const struct {
    QCheckBox*& box;
    const char* text;
    ColorRef TopologyPage::*colour;
  } rows[] = {{eps_, "Eps", &TopologyPage::EpsColor},
              {metal_, "Metal", &TopologyPage::MetalColor},
              {magnetic_, "Magnetic", &TopologyPage::MagneticColor},
              {absorber_, "Absorber", &TopologyPage::AbsorberColor},
              {input_, "Input", &TopologyPage::InputColor}};
  int row = 0;
  for (const auto& r : rows) {
    r.box = new QCheckBox(tr(r.text), flags);
    // Copying the member pointer out gives the lambdas a plain value to capture.
    ColorRef TopologyPage::*colour = r.colour;
    // The swatch paints from page_ on every repaint, so calling update() after a colour change is
    // enough to show the new colour.
    auto* swatch = new Swatch(
        30, 15, [this, colour](QPainter& p) { p.fillRect(0, 0, 30, 15, ToQColor(page_.*colour)); },
        flags);
    auto* change = new QPushButton(tr("Change"), flags);
    connect(change, &QPushButton::clicked, this, [this, colour, swatch] {
      // The swatch repaints only when ChooseColor returns true.
      if (ChooseColor(this, page_.*colour)) swatch->update();
    });
    f->addWidget(r.box, row, 0);
    f->addWidget(swatch, row, 1);
    f->addWidget(change, row, 2);
    ++row;
  }
  auto* defaults = new QPushButton(tr("Default"), flags);
  // Default resets the colours in page_, then repaints the page together with its swatches.
  connect(defaults, &QPushButton::clicked, this, [this] {
    SetDefaultTopologyColors(page_);
    update();
  });
  f->addWidget(defaults, row, 2);
  // The flags box spans rows 0 to 3 of column 0, beside the four boxes stacked in column 1.
  layout->addWidget(flags, 0, 0, 4, 1);

  auto* size = new QGroupBox(tr("Size"), this);
  auto* s = new QGridLayout(size);
  block_ = new QCheckBox(tr("Block"), size);
  linkList_ = new QCheckBox(tr("Link List"), size);
  s->addWidget(block_, 0, 0);
  s->addWidget(linkList_, 1, 0);
  layout->addWidget(size, 0, 1);

  auto* draw = new QGroupBox(tr("Draw"), this);
  auto* d = new QGridLayout(draw);
  line_ = new QCheckBox(tr("Line"), draw);
  surface_ = new QCheckBox(tr("Surface"), draw);
  d->addWidget(line_, 0, 0);
  d->addWidget(surface_, 1, 0);
  layout->addWidget(draw, 1, 1);

  auto* dimension = new QGroupBox(tr("Dimention"), this);
  auto* m = new QGridLayout(dimension);
  dimension_ = new QButtonGroup(this);
  auto* twoD = new QRadioButton(tr("2D"), dimension);
  auto* threeD = new QRadioButton(tr("3D"), dimension);
  // Button ids 0 and 1 are the values that Load and Store exchange with Topology3D.
  dimension_->addButton(twoD, 0);
  dimension_->addButton(threeD, 1);
  m->addWidget(twoD, 0, 0);
  m->addWidget(threeD, 0, 1);
  layout->addWidget(dimension, 2, 1);

  auto* blendGroup = new QGroupBox(tr("Blend"), this);
  auto* b = new QGridLayout(blendGroup);
  blend = new QLineEdit(blendGroup);
  blend->setAccessibleName(tr("Blend"));
  b->addWidget(blend, 0, 0);
  layout->addWidget(blendGroup, 3, 1);
}

void CKORDialogTopology::Load(const TopologyPage& page) {
  // The whole page is kept, so the colours and any unedited fields survive until Store.
  page_ = page;
  eps_->setChecked(page.BoundaryEps);
  metal_->setChecked(page.BoundaryMetal);
  magnetic_->setChecked(page.BoundaryMagnetic);
  absorber_->setChecked(page.BoundaryAbsorber);
  input_->setChecked(page.BoundaryInput);
  block_->setChecked(page.BlockSizes);
  linkList_->setChecked(page.LinkListSizes);
  line_->setChecked(page.TopologyLine);
  surface_->setChecked(page.TopologySurface);
  CheckRadio(dimension_, page.Topology3D);
  SetNumber(blend, page.TopologyBlend);
  update();
}

bool CKORDialogTopology::Store(TopologyPage& page, QString& error) const {
  TopologyPage p = page_;
  // When TakeNumber rejects the blend, the function returns false with error set; the caller's
  // page stays untouched because only the copy p was changed.
  if (!TakeNumber(blend, p.TopologyBlend, error)) return false;
  p.BoundaryEps = Checked(eps_);
  p.BoundaryMetal = Checked(metal_);
  p.BoundaryMagnetic = Checked(magnetic_);
  p.BoundaryAbsorber = Checked(absorber_);
  p.BoundaryInput = Checked(input_);
  p.BlockSizes = Checked(block_);
  p.LinkListSizes = Checked(linkList_);
  p.TopologyLine = Checked(line_);
  p.TopologySurface = Checked(surface_);
  // checkedId() gives -1 when neither radio button is checked.
  p.Topology3D = dimension_->checkedId();
  // The caller's page is replaced only after every field is read.
  page = p;
  return true;
}

}  // namespace kor
