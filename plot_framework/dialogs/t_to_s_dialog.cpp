/*
 * Edits a copy of a TtoSRecord for exporting time signals to an S-matrix file. The constructor
 * builds the S-matrix name row, the grid of export flag, signal file and X value per row, the time
 * window fields and a status line, then fills them from the record. Every handler first calls
 * ReadControls, which parses all fields and commits them to record_ only if every field parses.
 * The handler then acts on record_ and refreshes the controls from it. Choosing files, asking and
 * reporting errors go through the chooseFile_, ask_ and reportError_ members. RunTtoSDialog copies
 * the edited record back after the dialog closes.
 */
#include "plot_framework/dialogs/t_to_s_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/dialog_rows.h"
#include "platform/ui/field_checks/field_checks.h"
#include "plot_framework/dialogs/logic/s_matrix_deletion.h"
#include "plot_framework/lists/list_paths.h"

namespace kor {

namespace {
// The X values: 1034, then 1037 to 1048 (rows 2 to 13), 1068 to 1074.
int XValueId(int k) {
  // Worked: k = 12 gives 1036 + 12 = 1048, and k = 13 jumps to 1055 + 13 = 1068.
  return k == 0 ? 1034 : (k <= 12 ? 1036 + k : 1055 + k);
}
}  // namespace

CDialogTtoS::CDialogTtoS(const TtoSRecord& record, QWidget* parent)
    : QDialog(parent), record_(record) {
  setWindowTitle("Time signal export to S-matrix");
  auto* layout = new QVBoxLayout(this);
  auto* sGroup = new QGroupBox("S-matrix file name", this);
  auto* sRow = new QHBoxLayout(sGroup);
  sMatrixName_ = MakeEdit(sGroup, 1135);
  sRow->addWidget(sMatrixName_);
  sRow->addWidget(MakeButton(sGroup, "Change", 1136, [this] { OnChangeSFile(); }));
  sRow->addWidget(MakeButton(sGroup, "Delete", 1137, [this] { OnDeleteSFile(); }));
  layout->addWidget(sGroup);

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Export", this), 0, 0);
  grid->addWidget(new QLabel("S FileName", this), 0, 1);
  grid->addWidget(new QLabel("Value for X axies", this), 0, 2);
  for (int k = 0; k < kExportRows; ++k) {
    const size_t row = static_cast<size_t>(k);
    exportFlags_[row] = MakeCheck(this, QString(), RowControlId(1033, 1174, k));
    signalFiles_[row] = MakeEdit(this, RowControlId(1032, 1049, k));
    signalFiles_[row]->setMinimumWidth(300);
    xValues_[row] = MakeEdit(this, XValueId(k));
    // The cells have no label of their own: a refusal names column and row.
    xValues_[row]->setAccessibleName(QString("Value for X axies, row %1").arg(k + 1));
    grid->addWidget(exportFlags_[row], k + 1, 0);
    grid->addWidget(signalFiles_[row], k + 1, 1);
    grid->addWidget(xValues_[row], k + 1, 2);
  }
  layout->addLayout(grid);

  auto* window = new QFormLayout;
  tmin_ = MakeEdit(this, 1213);
  tmax_ = MakeEdit(this, 1214);
  timeUnit_ = MakeEdit(this, 1215);
  timeUnit_->setReadOnly(true);
  xmin_ = MakeEdit(this, 1216);
  dx_ = MakeEdit(this, 1217);
  status_ = MakeEdit(this, 1076);
  status_->setReadOnly(true);
  window->addRow("Tmin", tmin_);
  window->addRow("Tmax", tmax_);
  window->addRow("Time unit", timeUnit_);
  window->addRow("Xmin", xmin_);
  window->addRow("d X", dx_);
  layout->addLayout(window);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(MakeButton(this, "Fill X value", 1075, [this] { OnFillX(); }));
  buttons->addWidget(MakeButton(this, "Export to S", 1036, [this] { OnExport(); }));
  buttons->addWidget(MakeButton(this, "Add", 1035, [this] { OnAddSignal(); }));
  layout->addLayout(buttons);
  layout->addWidget(status_);
  AddOkCancel(this, layout);
  // Cancel is the default button: Enter does not start an export.
  auto* box = findChild<QDialogButtonBox*>();
  box->button(QDialogButtonBox::Ok)->setDefault(false);
  box->button(QDialogButtonBox::Ok)->setAutoDefault(false);
  box->button(QDialogButtonBox::Cancel)->setDefault(true);
  // Fills every control from the record passed in.
  RefreshControls();
}

void CDialogTtoS::RefreshControls() {
  for (size_t row = 0; row < kExportRows; ++row) {
    exportFlags_[row]->setChecked(record_.exportFlags[row] != 0);
    signalFiles_[row]->setText(ToQt(record_.signalFiles[row]));
    SetNumber(xValues_[row], record_.xValues[row]);
  }
  sMatrixName_->setText(ToQt(record_.sMatrixName));
  SetNumber(tmax_, record_.tmax);
  SetNumber(tmin_, record_.tmin);
  timeUnit_->setText(ToQt(record_.timeUnit));
  SetNumber(xmin_, record_.xmin);
  SetNumber(dx_, record_.dx);
  status_->setText(ToQt(record_.status));
}

// Reads into a copy so that a failed field leaves record_ untouched. Time unit and status are
// read-only and are not read back, so they keep record_'s values.
bool CDialogTtoS::ReadControls() {
  TtoSRecord read = record_;
  FieldReader reader;
  reader.Text(sMatrixName_, kMaxDialogText, read.sMatrixName);
  for (size_t row = 0; row < kExportRows; ++row) {
    read.exportFlags[row] = exportFlags_[row]->isChecked() ? 1 : 0;
    reader.Text(signalFiles_[row], kMaxDialogText, read.signalFiles[row]);
    reader.Number(xValues_[row], read.xValues[row]);
  }
  reader.Number(tmax_, read.tmax);
  reader.Number(tmin_, read.tmin);
  reader.Number(xmin_, read.xmin);
  reader.Number(dx_, read.dx);
  // On failure the reader's text is shown through reportError_ and the caller stops.
  if (!reader.Succeeded([this](const QString& text) { reportError_(this, text); })) return false;
  record_ = read;
  return true;
}

std::string CDialogTtoS::DocumentFolder() const {
  // This folder is where the file choosers start.
  return ListFolder(record_.documentPath);
}

void CDialogTtoS::OnChangeSFile() {
  if (!ReadControls()) return;
  const QString name = chooseFile_(
      this, {false, "Change *.s file name", ToQt(DocumentFolder() + "/*.s"), "Zalen S-matrix"});
  // An empty name means no file was chosen, and the record stays as read.
  if (name.isEmpty()) return;
  record_.sMatrixName = FromQt(name);
  RefreshControls();
}

void CDialogTtoS::OnDeleteSFile() {
  if (!ReadControls()) return;
  // A file that is not there needs no question; a name that cannot be
  // looked at is said with its reason.
  const SMatrixAtName at = LookAtSMatrixName(record_.sMatrixName);
  // A failure is reported first; the return that follows then ends the handler without asking, as
  // in the deletion tests a failure comes with present false.
  if (!at.failure.empty()) reportError_(this, ToQt(at.failure));
  if (!at.present) return;
  // Declining the question leaves the file in place.
  if (!ask_(this, ToQt("Delete the file " + record_.sMatrixName + "?"))) return;
  if (const std::string failure = DeleteSMatrixFile(record_.sMatrixName); !failure.empty())
    reportError_(this, ToQt(failure));
  // The controls are refreshed even after a failed delete.
  RefreshControls();
}

void CDialogTtoS::OnFillX() {
  if (!ReadControls()) return;
  FillXValues(record_);
  RefreshControls();
}

bool CDialogTtoS::OnExport() {
  if (!ReadControls()) return false;
  // The callback puts record_.status into the status field while the export runs, before the final
  // refresh.
  const bool exported = ExportTtoSRows(record_, [this] { status_->setText(ToQt(record_.status)); });
  RefreshControls();
  return exported;
}

void CDialogTtoS::OnAddSignal() {
  if (!ReadControls()) return;
  const QString name = chooseFile_(
      this, {false, "Add *.t characteristics", ToQt(DocumentFolder() + "/*.t"), "Zalen Vx-Signal"});
  if (name.isEmpty()) return;
  // The chosen file goes into the first empty row. With no empty row the choice is dropped, though
  // the controls are still refreshed.
  for (std::string& row : record_.signalFiles) {
    if (row.empty()) {
      row = FromQt(name);
      break;
    }
  }
  RefreshControls();
}

void CDialogTtoS::accept() {
  if (!ReadControls()) return;
  // A failed export is reported with the record's status text, and the dialog closes either way.
  if (!OnExport()) reportError_(this, ToQt(record_.status));
  QDialog::accept();
}

void RunTtoSDialog(QWidget* parent, TtoSRecord& record) {
  PrepareTtoSNames(record);
  CDialogTtoS dialog(record, parent);
  // The result of exec is not looked at. The record gets the dialog's copy after Cancel too, with
  // whatever the buttons had already committed.
  dialog.exec();
  record = dialog.Record();
}

}  // namespace kor
