/*
 * Builds the deviation dialog's controls and keeps them in step with values_. RefreshControls
 * copies values_ into the edits. ReadControls parses every edit through BuildDeviationInputs and
 * replaces values_ only when all fields are valid. Each action (choosing a file, OK) reads the
 * controls first, so numbers typed since the last refresh are not lost, and any invalid field
 * stops the action with its message shown. Choosing a destination writes the copy at once; OK
 * writes it again and closes only on success.
 */
#include "graph_viewer/korlobe/deviation_dialog.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

#include "platform/ui/dialog_rows.h"

namespace kor {

namespace {
const QString kDatFilter = "Zalen Directional Pattern";
}

cDeviation::cDeviation(RandomSequence& random, QWidget* parent) : QDialog(parent), random_(random) {
  setWindowTitle("Make deviation form source file");
  auto* layout = new QVBoxLayout(this);
  source_ = AddFileGroup(this, layout, "From", 1130, 1132, [this] { ChangeSource(); });
  destination_ = AddFileGroup(this, layout, "To", 1131, 1133, [this] { ChangeDestination(); });
  auto* deviation = new QGroupBox("Deviation", this);
  auto* form = new QFormLayout(deviation);
  // Each number row's edit is named "edit" plus its id, e.g. id 1134 gives "edit1134".
  const auto addNumber = [&](const char* label, int id) {
    auto* edit = new QLineEdit(deviation);
    edit->setObjectName(QString("edit%1").arg(id));
    form->addRow(label, edit);
    return edit;
  };
  xRange_ = addNumber("X mm", 1134);
  yRange_ = addNumber("Y mm", 1137);
  phaseRange_ = addNumber("Faza degree", 1140);
  amplitudeRange_ = addNumber("Amplitude %", 1139);
  layout->addWidget(deviation);
  AddOkCancel(this, layout);
  // Until SetValues is called, the edits show a default-constructed values_.
  RefreshControls();
}

void cDeviation::SetValues(const DeviationInputs& values) {
  values_ = values;
  RefreshControls();
}

void cDeviation::RefreshControls() {
  source_->setText(QString::fromStdString(values_.source));
  destination_->setText(QString::fromStdString(values_.destination));
  SetNumber(xRange_, values_.xRangeMm);
  SetNumber(yRange_, values_.yRangeMm);
  SetNumber(phaseRange_, values_.phaseDegrees);
  SetNumber(amplitudeRange_, values_.amplitudePercent);
}

bool cDeviation::ReadControls() {
  // The order must match DeviationFields' members: amplitude comes before phase here, though the
  // rows show phase first.
  const DeviationFields fields{
      source_->text().toStdString(),         destination_->text().toStdString(),
      xRange_->text().toStdString(),         yRange_->text().toStdString(),
      amplitudeRange_->text().toStdString(), phaseRange_->text().toStdString()};
  DeviationInputs inputs;
  const std::string message = BuildDeviationInputs(fields, inputs);
  if (!message.empty()) {
    reportError_(this, QString::fromStdString(message));
    return false;
  }
  // values_ changes only on success, so a failed read leaves the last valid values in place.
  values_ = inputs;
  return true;
}

void cDeviation::ChangeSource() {
  // An invalid field cancels the file choice before the file dialog opens.
  if (!ReadControls()) return;
  const QString name = chooseFile_(this, {false, "Change source *.dat file", "*.dat", kDatFilter});
  if (name.isEmpty()) return;
  values_.source = name.toStdString();
  RefreshControls();
}

void cDeviation::ChangeDestination() {
  if (!ReadControls()) return;
  const QString name =
      chooseFile_(this, {true, "Change distination *.dat file", "*.dat", kDatFilter});
  if (name.isEmpty()) return;
  values_.destination = name.toStdString();
  RefreshControls();
  // A new destination writes the copy at once and reports any failure, but the dialog stays open.
  MakeDeviation();
}

bool cDeviation::MakeDeviation() {
  if (!ReadControls()) return false;
  const std::string error = MakeDeviationFile(values_, random_);
  if (!error.empty()) reportError_(this, QString::fromStdString(error));
  // The edits are refreshed even after a failure, so they show values_ as parsed.
  RefreshControls();
  return error.empty();
}

void cDeviation::accept() {
  // On any read or write failure the dialog stays open with the fields for correction.
  if (MakeDeviation()) QDialog::accept();
}

}  // namespace kor
