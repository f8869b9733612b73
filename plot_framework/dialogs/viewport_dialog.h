#pragma once
// The viewport dialog ("Viewport", 130): ranges, automatic flags, axis
// types, label formats and markers of a plot, and the six buttons that leave
// it as OK with a request for another dialog. The record changes only when
// the dialog ends with OK or a request.

#include <QDialog>
#include <QString>
#include <map>
#include <vector>

#include "plot_framework/dialogs/file_request.h"
#include "plot_framework/dialogs/logic/viewport.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kor {

class CKORPLOTDIALOGView : public QDialog {
 public:
  CKORPLOTDIALOGView(const ViewportRecord& record, DialogForm form, QWidget* parent = nullptr);

  const ViewportRecord& Record() const { return record_; }
  void SetErrorReporter(ErrorReporter reporter) { reportError_ = std::move(reporter); }
  void accept() override;

 private:
  void Leave(int ViewportRecord::*request);
  // False with the message shown when a field is not valid.
  bool ReadControls();
  void RefreshControls();
  void UpdateEnabling();
  ViewportRecord StatesOfChecksAndRadios() const;

  ViewportRecord record_;
  DialogForm form_;
  ErrorReporter reportError_ = ReportErrorInMessageBox;
  QCheckBox* autoX_;
  QCheckBox* autoY_;
  QCheckBox* drawPoint_;
  QCheckBox* reduct_;
  QCheckBox* normalised_ = nullptr;
  QLineEdit* documentName_;
  QLineEdit* xmax_;
  QLineEdit* xmin_;
  QLineEdit* ymax_;
  QLineEdit* ymin_;
  QLineEdit* xFormat_;
  QLineEdit* yFormat_;
  QLineEdit* pointSize_;
  QLineEdit* userUnit_ = nullptr;
  QLineEdit* userName_ = nullptr;
  std::vector<QRadioButton*> xTypes_;
  std::vector<QRadioButton*> yTypes_;
  // Each field's text as it was shown: a field that still holds it is no edit.
  std::map<const QLineEdit*, QString> shown_;
};

// Shows the dialog for record; on OK (or a request button) record takes
// what the dialog holds. True then.
bool RunViewportDialog(QWidget* parent, ViewportRecord& record, DialogForm form);

}  // namespace kor
