/*
 * Builds and fills the read-only "Statistics" dialog. The constructor lays out a grid of labelled
 * line edits from kFields, two disabled check boxes, an error box and a row of buttons.
 * ComputeDisplayValues has data_ derive the values for mode_, then ShowValues copies them, the
 * unit names and the output file names into the fields. ShowValues finds each field by control
 * number through fields_ with at(), so a number missing from kFields throws std::out_of_range.
 * Prev., Next and Cancel only set data_.values.navigation before closing, and the caller moves the
 * step; the block list and calc-time buttons open child dialogs over the same data.
 */
#include "solver/app/dialogs/statistics_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/display_fields.h"
#include "solver/app/dialogs/block_dialog.h"
#include "solver/app/dialogs/calc_time_dialog.h"

namespace kor::app {

namespace {

// Each entry gives a grid row and column, a label text and the control number that ShowValues
// looks up. Labels repeat ("Frequence" for 1004 and 1006, "max" three times), so only the control
// number tells the fields apart. Row 1 holds the unit names, not numbers.
constexpr DisplayFieldPlace kFields[] = {
    {0, 0, "Step", 1001},
    {1, 0, "Long", 1003},
    {1, 2, "Time", 1005},
    {1, 4, "Frequence", 1004},
    {1, 6, "Angle", 1014},
    {2, 0, "Delta - space discr", 1007},
    {2, 2, "t0 - time discr", 1002},
    {2, 4, "Frequence", 1006},
    {2, 6, "Wavelenght", 1015},
    {3, 0, "Time min", 1008},
    {3, 2, "max", 1009},
    {4, 0, "X size min", 1010},
    {4, 2, "max", 1011},
    {5, 0, "Y size min", 1012},
    {5, 2, "max", 1013},
    {3, 4, "NumNode", 1026},
    {4, 4, "Memory   MB", 1027},
    {5, 4, "Accuracy  :", 1031},
    {6, 0, "Wavelenght / Delta", 1020},
    {6, 2, "Xsize / Wavelenght", 1022},
    {6, 4, "Ysize / Wavelenght", 1023},
    {7, 0, "T / t0", 1021},
    {7, 2, "Time / t0", 1024},
    {7, 4, "Time / T", 1025},
    {3, 6, "Topology Block", 1016},
    {8, 0, "Signal", 1017},
    {8, 2, "Field", 1028},
    {8, 4, "Topology", 1030},
    {9, 0, "Data Format", 1029},
};

}  // namespace

CKorDialogStatistics::CKorDialogStatistics(const kor::core::ModeIdentity& mode, QWidget* parent)
    : QDialog(parent), mode_(mode) {
  // The object names carry the control numbers ("dialog101", "check1018", "edit1000"), and the
  // tests find widgets by these names with findChild.
  setObjectName("dialog101");
  setWindowTitle("Statistics");
  auto* values = new QWidget(this);
  auto* grid = new QGridLayout(values);
  AddDisplayFields(grid, fields_, kFields);
  fieldFlag_ = new QCheckBox("Field", values);
  fieldFlag_->setObjectName("check1018");
  topologyFlag_ = new QCheckBox("Topology", values);
  topologyFlag_->setObjectName("check1019");
  // The boxes only mirror the output's field and topology flags, which ShowValues sets; the user
  // cannot change them.
  for (QCheckBox* box : {fieldFlag_, topologyFlag_}) box->setEnabled(false);
  // They share row 9 with "Data Format", which sits at column 0.
  grid->addWidget(fieldFlag_, 9, 2);
  grid->addWidget(topologyFlag_, 9, 3);
  // The error box is outside the grid so it can show several lines; the height cap keeps a long
  // error from pushing the values down.
  error_ = new QPlainTextEdit(this);
  error_->setObjectName("edit1000");
  error_->setReadOnly(true);
  error_->setMaximumHeight(60);
  auto* errorLabel = new QLabel("Error message", this);
  errorLabel->setObjectName("label1000");
  // The layout test finds this label through buddy(), so the label must stay attached to error_.
  errorLabel->setBuddy(error_);

  using Button = DialogButton<CKorDialogStatistics>;
  // The numbers become the buttons' control numbers. OK has no handler of its own: in the tests,
  // clicking button 1 leaves navigation at 0 and the dialog accepted.
  QHBoxLayout* buttons = MakeButtonRow(
      this, {Button{"OK", 1, nullptr}, Button{"Cancel", 2, &CKorDialogStatistics::OnCancelButton},
             Button{"Prev.", 6, &CKorDialogStatistics::OnPrev},
             Button{"Next", 7, &CKorDialogStatistics::OnNext},
             Button{"View block list", 5, &CKorDialogStatistics::OnViewBlockList},
             Button{"Calc. time...", 1900, &CKorDialogStatistics::OnCalcTime}});
  // The error label and box come first, then the value grid, with the buttons at the bottom.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(errorLabel);
  layout->addWidget(error_);
  layout->addWidget(values);
  layout->addLayout(buttons);
}

// data_ must already hold a step from SetStep. mode_ is a reference, so the identity passed to the
// constructor has to outlive the dialog.
void CKorDialogStatistics::ComputeDisplayValues() {
  data_.ComputeDisplayValues(mode_);
  ShowValues();
}

void CKorDialogStatistics::ShowValues() {
  const StatisticsValues& v = data_.values;
  const CKorVXH_IndanParam& p = data_.param();
  // The lambdas only shorten the calls. Field() throws for a control number that has no field, so
  // each number used below must also be in kFields.
  auto text = [this](int control, const std::string& value) {
    SetFieldText(Field(control), QString::fromStdString(value));
  };
  auto number = [this](int control, double value) { SetNumber(Field(control), value); };
  SetNumber(Field(1001), v.step);
  // The text goes in verbatim, line breaks included, which is why this is a multi-line box rather
  // than a line edit.
  error_->setPlainText(QString::fromStdString(v.errorText));
  text(1003, p.GetUnitName(UnitKind::kLength));
  text(1005, p.GetUnitName(UnitKind::kTime));
  text(1004, p.GetUnitName(UnitKind::kFrequency));
  text(1014, p.GetUnitName(UnitKind::kAngle));
  number(1007, v.delta);
  number(1002, v.t0);
  number(1006, v.frequency);
  number(1015, v.wavelength);
  number(1008, v.timeMin);
  number(1009, v.timeMax);
  number(1010, v.xMin);
  number(1011, v.xMax);
  number(1012, v.yMin);
  number(1013, v.yMax);
  number(1026, v.nodes);
  number(1027, v.memoryMb);
  text(1031, v.accuracyText);
  number(1020, v.wavelengthPerDelta);
  number(1022, v.xSizePerWavelength);
  number(1023, v.ySizePerWavelength);
  number(1021, v.periodPerT0);
  number(1024, v.timePerT0);
  number(1025, v.timePerPeriod);
  SetNumber(Field(1016), v.blocks);
  text(1029, v.modelText);
  // The output may be null. Then the three file fields are emptied and both check boxes are
  // cleared, rather than keeping an earlier step's values.
  const CKorVXH_IndanOutput* output = data_.output();
  text(1017, output ? output->GetSignalFileName() : std::string());
  text(1028, output ? output->GetFieldFileName() : std::string());
  text(1030, output ? output->GetTopologyFileName() : std::string());
  fieldFlag_->setChecked(output && output->GetFieldOutput());
  topologyFlag_->setChecked(output && output->GetTopologyOutput());
}

// The dialog closes with Accepted and navigation -1. Cancel also sets -1, so the caller must read
// result() as well to tell Prev. from Cancel.
void CKorDialogStatistics::OnPrev() {
  data_.values.navigation = -1;
  accept();
}

void CKorDialogStatistics::OnNext() {
  data_.values.navigation = 1;
  accept();
}

// reject() is overridden to call this, so Esc and the window's close button take the same path.
void CKorDialogStatistics::OnCancelButton() {
  data_.values.navigation = -1;
  // This calls the base class explicitly: calling reject() here would call this method again
  // without end.
  QDialog::reject();
}

// With no blocks the method returns before GetBlockList is dereferenced, so the block browser
// never opens on an empty list.
void CKorDialogStatistics::OnViewBlockList() {
  const CKorVXH_IndanTopology& topology = data_.topology();
  const int count = topology.GetBlockCount();
  if (count < 1) return;
  BrowseBlocks(this, data_.param(), *topology.GetBlockList(), count);
}

// Without a log, no report dialog is made; the test relies on this click returning at once.
void CKorDialogStatistics::OnCalcTime() {
  if (!data_.log()) return;
  CKorDialogCalcTime dialog(this);
  dialog.SetLog(data_.log());
  dialog.exec();
}

}  // namespace kor::app
