/*
 * Builds the four-tab Parameters dialog and moves values between its pages and a SheetPages copy.
 * Fill loads every page, remembers the applyPage callback and marks only the starting tab as
 * shown. Every tab the user opens afterwards is marked as well. OK and Apply store each shown page
 * in order and stop at the first page that refuses. Then they call applyPage for each shown page
 * index. Pages never opened are neither stored nor applied, so they keep the values Fill gave
 * them.
 */
#include "field_viewer/shell/parameters_sheet.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace kor {

CKORDialogPropet::CKORDialogPropet(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Parameters"));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  place_ = new CKORDialogPlace(tabs_);
  topology_ = new CKORDialogTopology(tabs_);
  eps_ = new CKORDialogEps(tabs_);
  field_ = new CKORDialogField(tabs_);
  tabs_->addTab(place_, tr("Place"));
  tabs_->addTab(topology_, tr("Topology"));
  tabs_->addTab(eps_, tr("Eps"));
  tabs_->addTab(field_, tr("Field"));
  layout->addWidget(tabs_);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ok_ = new QPushButton(tr("OK"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  apply_ = new QPushButton(tr("&Apply"), this);
  ok_->setDefault(true);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addWidget(apply_);
  layout->addLayout(buttons);
  connect(ok_, &QPushButton::clicked, this, [this] { OnOk(); });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(apply_, &QPushButton::clicked, this, [this] { OnApply(); });
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
    // currentChanged reports -1 when the widget has no tabs, so that value is skipped.
    if (index >= 0) shown_[index] = true;
  });
  // Any use of a page's controls enables Apply.
  for (QAbstractButton* button : tabs_->findChildren<QAbstractButton*>())
    connect(button, &QAbstractButton::clicked, this, [this] { apply_->setEnabled(true); });
  for (QLineEdit* edit : tabs_->findChildren<QLineEdit*>())
    connect(edit, &QLineEdit::textEdited, this, [this] { apply_->setEnabled(true); });
  // The default way to report a refused page; tests replace it through SetReportInvalid.
  reportInvalid_ = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void CKORDialogPropet::Fill(const SheetPages& pages, int startPage,
                            std::function<void(int)> applyPage) {
  // The copy is kept so that pages which are not stored come back from Pages() unchanged.
  pages_ = pages;
  applyPage_ = std::move(applyPage);
  place_->Load(pages.place);
  topology_->Load(pages.topology);
  eps_->Load(pages.eps);
  field_->Load(pages.field);
  shown_.fill(false);
  // Out-of-range values such as -1 or 4 fall back to page 0.
  const int start = startPage >= 0 && startPage < kSheetPageCount ? startPage : 0;
  tabs_->setCurrentIndex(start);
  // setCurrentIndex emits no currentChanged when the index is already current, so the start page
  // is marked here.
  shown_[start] = true;
  // Apply stays off until a control is used.
  apply_->setEnabled(false);
}

bool CKORDialogPropet::TakeShownPages() {
  QString error;
  // A braced list is evaluated left to right. Once one Store fails and sets error, each later
  // entry short-circuits on error.isEmpty(), so no later page is stored and the message is kept.
  // For example, a bad Eps page gives {true, true, false, false}. Pages before the failing one are
  // already written to pages_, but nothing is applied.
  const bool ok[] = {!shown_[0] || place_->Store(pages_.place, error),
                     error.isEmpty() && (!shown_[1] || topology_->Store(pages_.topology, error)),
                     error.isEmpty() && (!shown_[2] || eps_->Store(pages_.eps, error)),
                     error.isEmpty() && (!shown_[3] || field_->Store(pages_.field, error))};
  for (int i = 0; i < kSheetPageCount; ++i) {
    if (ok[i]) continue;
    // Shows the failing page, so its message is seen next to its control.
    tabs_->setCurrentIndex(i);
    if (reportInvalid_) reportInvalid_(error);
    return false;
  }
  return true;
}

void CKORDialogPropet::ApplyShownPages() {
  // Applies in tab order: Place, Topology, Eps, Field.
  for (int i = 0; i < kSheetPageCount; ++i)
    if (shown_[i] && applyPage_) applyPage_(i);
}

void CKORDialogPropet::OnOk() {
  // On refusal the sheet stays open and nothing is applied.
  if (!TakeShownPages()) return;
  ApplyShownPages();
  accept();
}

void CKORDialogPropet::OnApply() {
  if (!TakeShownPages()) return;
  ApplyShownPages();
  // Apply is disabled again until the next edit.
  apply_->setEnabled(false);
}

}  // namespace kor
