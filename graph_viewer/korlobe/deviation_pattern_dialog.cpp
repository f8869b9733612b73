/*
 * Builds the deviation-pattern dialog as three file rows (deviation output, emitter input,
 * required pattern) and mirrors them in names_. No field is checked here: ReadControls copies the
 * three texts as they stand, and only CalculateDeviationPattern can reject them, its error text
 * then being shown. Choosing an input file only sets its edit. Choosing the output file calculates
 * at once, and OK calculates again and closes only on success.
 */
#include "graph_viewer/korlobe/deviation_pattern_dialog.h"

#include <QBoxLayout>
#include <QLineEdit>

#include "platform/ui/dialog_rows.h"

namespace kor {

CDeviatDirPat::CDeviatDirPat(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Calculate deviation directional pattern");
  auto* layout = new QVBoxLayout(this);
  deviationFile_ = AddFileGroup(this, layout, "File name for save Deviation Directional Pattern",
                                1137, 1139, [this] { ChangeDeviationFile(); });
  emitterFile_ = AddFileGroup(this, layout, "File with Distribution Amplitude and Faza", 1134, 1135,
                              [this] { ChangeEmitterFile(); });
  requiredPattern_ = AddFileGroup(this, layout, "File with requred Directional Pattern", 1136, 1138,
                                  [this] { ChangeRequiredPattern(); });
  // The edits start empty until SetNames fills them.
  AddOkCancel(this, layout);
}

void CDeviatDirPat::SetNames(const DeviationPatternInputs& names) {
  names_ = names;
  RefreshControls();
}

void CDeviatDirPat::ReadControls() {
  names_.deviationFile = deviationFile_->text().toStdString();
  names_.emitterFile = emitterFile_->text().toStdString();
  names_.requiredPatternFile = requiredPattern_->text().toStdString();
}

void CDeviatDirPat::RefreshControls() {
  deviationFile_->setText(QString::fromStdString(names_.deviationFile));
  emitterFile_->setText(QString::fromStdString(names_.emitterFile));
  requiredPattern_->setText(QString::fromStdString(names_.requiredPatternFile));
}

void CDeviatDirPat::ChangeEmitterFile() {
  const QString name =
      chooseFile_(this, {false, "Change *.dat file with Amplitude and Faza distribution", "*.dat",
                         "Zalen Directional Pattern"});
  if (name.isEmpty()) return;
  // Only the edit changes; names_ takes the name at the next ReadControls.
  emitterFile_->setText(name);
}

void CDeviatDirPat::ChangeRequiredPattern() {
  const QString name =
      chooseFile_(this, {false, "Change *.opt file with Required Directional Pattern", "*.opt",
                         "Zalen Required Directional Pattern"});
  if (name.isEmpty()) return;
  requiredPattern_->setText(name);
}

void CDeviatDirPat::ChangeDeviationFile() {
  const QString name =
      chooseFile_(this, {true, "Save *.dev file with Deviation Directional Pattern", "*.dev",
                         "Zalen Deviation Directional Pattern"});
  if (name.isEmpty()) return;
  // Reading first keeps names typed into the other edits through the RefreshControls below.
  ReadControls();
  names_.deviationFile = name.toStdString();
  RefreshControls();
  // Picking the output file computes and writes it straight away, while the dialog stays open.
  Calculate();
}

bool CDeviatDirPat::Calculate() {
  ReadControls();
  const std::string error = CalculateDeviationPattern(names_);
  if (!error.empty()) {
    reportError_(this, QString::fromStdString(error));
    return false;
  }
  RefreshControls();
  return true;
}

void CDeviatDirPat::accept() {
  // A failed calculation keeps the dialog open with its error shown.
  if (Calculate()) QDialog::accept();
}

}  // namespace kor
