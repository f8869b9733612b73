/*
 * Builds and runs the auto colour dialog over a working copy of a 20-level colour table. Two
 * groups of radio buttons pick a start level and an end level, and buttons either change one
 * level's colour or fill the range with a ramp. Every swatch and the preview strip repaint from
 * the working copy. Begin must run first, because it sets the target table and the default
 * selections; accept copies the working colours back.
 */
#include "field_viewer/shell/auto_color_dialog.h"

#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui/color_ref.h"
#include "platform/ui/swatch.h"

namespace kor {

using platform::ui::ToQColor;

namespace {

constexpr int kSwatchWidth = 30;
constexpr int kSwatchHeight = 15;
// 15 / 4 is 3 in integer division, so the preview is 20 * 3 = 60 pixels high.
constexpr int kPreviewStripe = kSwatchHeight / 4;
constexpr int kPreviewWidth = 60;

}  // namespace

CKorASetColor::CKorASetColor(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Auto color"));
  auto* layout = new QGridLayout(this);
  start_ = new QButtonGroup(this);
  end_ = new QButtonGroup(this);
  // Level 1 (colour 0) at the top of each column.
  for (int k = 0; k < kLevelCount; ++k) {
    // Swatches read working_ when they paint, so calling update() after a change is all a repaint
    // needs; both columns show the same colour for a level.
    auto* swatch = new Swatch(
        kSwatchWidth, kSwatchHeight,
        [this, k](QPainter& p) {
          p.fillRect(0, 0, kSwatchWidth, kSwatchHeight, ToQColor(working_[k]));
        },
        this);
    auto* startButton = new QRadioButton(tr("Level%1").arg(k + 1), this);
    auto* endButton = new QRadioButton(tr("Level%1").arg(k + 1), this);
    auto* endSwatch = new Swatch(
        kSwatchWidth, kSwatchHeight,
        [this, k](QPainter& p) {
          p.fillRect(0, 0, kSwatchWidth, kSwatchHeight, ToQColor(working_[k]));
        },
        this);
    // The button id is the level index, which ChangeLevelColor and Ramp read back through
    // checkedId.
    start_->addButton(startButton, k);
    end_->addButton(endButton, k);
    layout->addWidget(startButton, k, 0);
    layout->addWidget(swatch, k, 1);
    layout->addWidget(endButton, k, 2);
    layout->addWidget(endSwatch, k, 3);
  }
  auto* changeStart = new QPushButton(tr("Change"), this);
  auto* changeEnd = new QPushButton(tr("Change"), this);
  layout->addWidget(changeStart, kLevelCount, 0, 1, 2);
  layout->addWidget(changeEnd, kLevelCount, 2, 1, 2);
  // checkedId is -1 when no button is checked, and ChangeLevelColor drops that as out of range.
  connect(changeStart, &QPushButton::clicked, this,
          [this] { ChangeLevelColor(start_->checkedId()); });
  connect(changeEnd, &QPushButton::clicked, this, [this] { ChangeLevelColor(end_->checkedId()); });

  const char* ramps[] = {"Auto set", "Auto set Red", "Auto set Green", "Auto set Blue"};
  // Index 0 is the plain ramp, and 1 to 3 become the channel passed to AutoSetPeakRamp as which -
  // 1. The object name lets a test find each button by its text.
  for (int i = 0; i < 4; ++i) {
    auto* button = new QPushButton(tr(ramps[i]), this);
    button->setObjectName(QString::fromUtf8(ramps[i]));
    layout->addWidget(button, i, 4);
    connect(button, &QPushButton::clicked, this, [this, i] { Ramp(i); });
  }
  auto* preview = new Swatch(
      kPreviewWidth, kLevelCount * kPreviewStripe,
      [this](QPainter& p) {
        for (int k = 0; k < kLevelCount; ++k)
          p.fillRect(0, k * kPreviewStripe, kPreviewWidth, kPreviewStripe,
                     ToQColor(working_[kLevelCount - 1 - k]));
      },
      this);
  // The preview spans rows 5 to 10 of the fifth column, below the four ramp buttons in rows 0 to
  // 3.
  layout->addWidget(preview, 5, 4, 6, 1);
  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  ok->setDefault(true);
  layout->addWidget(ok, kLevelCount - 2, 4);
  layout->addWidget(cancel, kLevelCount - 1, 4);
  connect(ok, &QPushButton::clicked, this, &CKorASetColor::accept);
  connect(cancel, &QPushButton::clicked, this, &CKorASetColor::reject);
}

// Each run starts from the table's current colours, with Level1 selected as the start and Level20
// as the end.
bool CKorASetColor::Begin(LevelColors* table) {
  if (!table) return false;
  table_ = table;
  working_ = *table;
  start_->button(0)->setChecked(true);
  end_->button(kLevelCount - 1)->setChecked(true);
  update();
  return true;
}

int CKorASetColor::ShowModal(LevelColors* table) {
  if (!Begin(table)) return 0;
  return exec();
}

// This is the only place the caller's table changes; reject is not overridden, so Cancel leaves
// the table untouched.
void CKorASetColor::accept() {
  if (table_) *table_ = working_;
  QDialog::accept();
}

void CKorASetColor::ChangeLevelColor(int index) {
  if (index < 0 || index >= kLevelCount) return;
  // Repaints only when ChooseColor returns true.
  if (ChooseColor(this, working_[index])) update();
}

void CKorASetColor::Ramp(int which) {
  const int s = start_->checkedId(), e = end_->checkedId();
  if (which == 0)
    AutoSetRamp(working_, s, e);
  else
    AutoSetPeakRamp(working_, s, e, static_cast<RampChannel>(which - 1));
  update();
}

}  // namespace kor
