#pragma once
// CKORDialogPropet: the "Parameters" sheet with the pages Place, Topology,
// Eps and Field, and OK, Cancel and Apply. One sheet serves the whole
// program; the view fills it before each run. Apply and OK hand every page
// that was shown to the view (OK then ends the sheet); a page whose edits
// do not hold a number keeps the sheet open with its message.

#include <QDialog>
#include <QPushButton>
#include <QTabWidget>
#include <array>
#include <functional>

#include "field_viewer/control/sheet_pages.h"
#include "field_viewer/shell/level_pages.h"
#include "field_viewer/shell/place_page.h"
#include "field_viewer/shell/topology_page.h"

namespace kor {

class CKORDialogPropet : public QDialog {
 public:
  explicit CKORDialogPropet(QWidget* parent = nullptr);

  // Fills the pages and opens startPage first; applyPage(i) is what Apply
  // of page i does (the view takes it).
  void Fill(const SheetPages& pages, int startPage, std::function<void(int)> applyPage);
  // The values of the pages as last taken from the controls.
  const SheetPages& Pages() const { return pages_; }
  int CurrentPage() const { return tabs_->currentIndex(); }

  CKORDialogPlace& place() const { return *place_; }
  CKORDialogTopology& topology() const { return *topology_; }
  CKORDialogEps& eps() const { return *eps_; }
  CKORDialogField& field() const { return *field_; }
  QTabWidget& tabs() const { return *tabs_; }
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* applyButton() const { return apply_; }

  // How a page's message is shown (a message box; tests record it).
  void SetReportInvalid(std::function<void(const QString&)> report) {
    reportInvalid_ = std::move(report);
  }

 private:
  // Takes the shown pages from their controls; false after the message.
  bool TakeShownPages();
  void ApplyShownPages();
  void OnOk();
  void OnApply();

  QTabWidget* tabs_;
  CKORDialogPlace* place_;
  CKORDialogTopology* topology_;
  CKORDialogEps* eps_;
  CKORDialogField* field_;
  QPushButton* ok_;
  QPushButton* cancel_;
  QPushButton* apply_;
  SheetPages pages_;
  std::array<bool, kSheetPageCount> shown_{};
  std::function<void(int)> applyPage_;
  std::function<void(const QString&)> reportInvalid_;
};

}  // namespace kor
