#pragma once
// Dialog 101 "Statistics": a loaded step's units, parameters and derived
// values, its error text and output files, with "Prev." and "Next" (the
// view moves the step and shows the dialog again), "View block list"
// (dialog 102) and "Calc. time..." (dialog 170). It only displays.

#include <QDialog>
#include <map>

#include "solver/app/statistics/statistics_values.h"

class QLineEdit;
class QPlainTextEdit;
class QCheckBox;

namespace kor::app {

class CKorDialogStatistics : public QDialog {
 public:
  // mode gives the memory estimate; it outlives the dialog.
  explicit CKorDialogStatistics(const kor::core::ModeIdentity& mode, QWidget* parent = nullptr);

  // The copies and the derived values (fill with SetStep, then call
  // ComputeDisplayValues).
  StatisticsData& data() { return data_; }
  // Derived values computed and shown.
  void ComputeDisplayValues();
  int navigation() const { return data_.values.navigation; }

  void OnPrev();          // navigation -1, closes with OK
  void OnNext();          // navigation +1, closes with OK
  void OnCancelButton();  // navigation -1, closes with Cancel
  void OnViewBlockList();
  void OnCalcTime();
  void reject() override { OnCancelButton(); }

 private:
  void ShowValues();
  QLineEdit* Field(int control) const { return fields_.at(control); }

  const kor::core::ModeIdentity& mode_;
  StatisticsData data_;
  std::map<int, QLineEdit*> fields_;
  QPlainTextEdit* error_ = nullptr;
  QCheckBox* fieldFlag_ = nullptr;
  QCheckBox* topologyFlag_ = nullptr;
};

}  // namespace kor::app
