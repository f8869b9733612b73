/*
 * Shows the field value of each colour level in an edit beside a swatch painted from the view's
 * colour table. It reports how the dialog ended through a callback instead of closing itself. OK
 * takes the edited numbers into values_ before reporting 1; Cancel and the window's close button
 * report 2 and leave the window open for the view to close.
 */
#include "field_viewer/shell/color_level_dialog.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include "platform/ui/color_ref.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/swatch.h"

namespace kor {

using platform::ui::ToQColor;

CColorLevelDlg::CColorLevelDlg(const LevelColors& colours, const int& resolution,
                               std::function<void(int)> ended, QWidget* parent)
    : QDialog(parent), colours_(colours), resolution_(resolution), ended_(std::move(ended)) {
  setWindowTitle(tr("Value for color level"));
  setModal(false);
  // Each level shows its own index until the view calls SetLevelValues.
  for (int k = 0; k < kLevelCount; ++k) values_[k] = k;
  auto* layout = new QGridLayout(this);
  // Row r from the top shows level 19 − r.
  for (int r = 0; r < kLevelCount; ++r) {
    auto* swatch = new Swatch(
        30, 15,
        [this, r](QPainter& p) {
          p.fillRect(0, 0, 30, 15, ToQColor(LevelSwatchColor(colours_, resolution_ != 0, r)));
        },
        this);
    // edits_ is indexed by level, not by row, so row 0 holds the edit for level 19.
    QLineEdit*& edit = edits_[kLevelCount - 1 - r];
    edit = new QLineEdit(this);
    edit->setAccessibleName(tr("Level %1").arg(kLevelCount - 1 - r));
    FitNumberWidth(edit);
    layout->addWidget(swatch, r, 0);
    layout->addWidget(edit, r, 1);
  }
  auto* ok = new QPushButton(tr("OK"), this);
  auto* cancel = new QPushButton(tr("Cancel"), this);
  layout->addWidget(ok, kLevelCount, 0);
  layout->addWidget(cancel, kLevelCount, 1);
  connect(ok, &QPushButton::clicked, this, &CColorLevelDlg::accept);
  connect(cancel, &QPushButton::clicked, this, &CColorLevelDlg::reject);
  SetLevelValues(values_);
}

void CColorLevelDlg::SetLevelValues(const std::array<double, kLevelCount>& values) {
  values_ = values;
  for (int k = 0; k < kLevelCount; ++k) SetNumber(edits_[k], values_[k]);
  update();
}

void CColorLevelDlg::accept() {
  QString error;
  // QDialog::accept is not called, so the window stays open until the view closes it.
  for (int k = 0; k < kLevelCount; ++k) TakeNumber(edits_[k], values_[k], error);
  Ended(1);
}

void CColorLevelDlg::reject() {
  Ended(2);
}

void CColorLevelDlg::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open and leaves closing to the view.
  event->ignore();
  Ended(2);
}

void CColorLevelDlg::Ended(int how) {
  // Posted: the view closes the window once this handler has returned.
  QTimer::singleShot(0, this, [this, how] {
    if (ended_) ended_(how);
  });
}

}  // namespace kor
