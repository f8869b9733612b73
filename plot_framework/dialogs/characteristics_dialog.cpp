/*
 * Builds the Characteristics dialog: a read-only list name, then a grid of kCharacteristicsRows
 * rows. Each row has a file name, four number cells in the S-matrix form, a graph name, a Visible
 * check and, in the other form, a Reduce check. RefreshControls copies the record into the
 * controls and remembers what each edit shows. ReadControls reads changed fields into a copy and
 * commits it only when every field passes. Both accept and Add go through ReadControls.
 * RunCharacteristicsDialog hands the record back only on acceptance.
 */
#include "plot_framework/dialogs/characteristics_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_rows.h"
#include "platform/ui/field_checks/field_checks.h"

namespace kor {

namespace {
// The legend names skip 1163.
int GraphNameId(int k) {
  // Example: k 0 gives 1153, k 9 gives 1162 and k 10 gives 1164, so 1163 is never produced.
  return k == 0 ? 1153 : (k <= 9 ? 1153 + k : 1154 + k);
}

const int kNumberFirst[4] = {1068, 1089, 1110, 1131};
const int kNumberSecond[4] = {1069, 1090, 1111, 1132};
const char* const kNumberTitles[4] = {"Input 1", "Mod 1", "Input 2", "Mod 2"};

// column selects Input1, Mod1, Input2 or Mod2 in the order of kNumberTitles, and must be 0 to 3.
int* NumberField(GraphNumbers& n, int column) {
  int* const fields[] = {&n.Input1, &n.Mod1, &n.Input2, &n.Mod2};
  return fields[column];
}
}  // namespace

CDialogDoc::CDialogDoc(const CharacteristicsRecord& record, DialogForm form,
                       const std::vector<CharacteristicsTool>& tools, QWidget* parent)
    : QDialog(parent), record_(record), form_(form) {
  setWindowTitle("Characteristics");
  const bool sMatrix = form == DialogForm::kSMatrix;
  auto* layout = new QVBoxLayout(this);
  auto* nameGroup = new QGroupBox(
      sMatrix ? "S-matrix output characteristics file name" : "File name for draw Pattern", this);
  auto* nameRow = new QHBoxLayout(nameGroup);
  documentName_ = MakeEdit(nameGroup, 1034);
  documentName_->setReadOnly(true);
  nameRow->addWidget(documentName_);
  layout->addWidget(nameGroup);

  auto* grid = new QGridLayout;
  // column counts across each row, so headers and cells line up only while both loops add them in
  // the same order and under the same form conditions.
  int column = 0;
  const QString fileTitle = sMatrix ? "S FileName or expression" : "Data FileName";
  grid->addWidget(new QLabel(fileTitle, this), 0, column++);
  if (sMatrix) {
    for (const char* title : kNumberTitles) grid->addWidget(new QLabel(title, this), 0, column++);
  }
  grid->addWidget(new QLabel("GraphName", this), 0, column++);
  grid->addWidget(new QLabel("Visible", this), 0, column++);
  if (!sMatrix) grid->addWidget(new QLabel("Reduce", this), 0, column++);
  // The cells have no label of their own: a refusal names column and row.
  const auto cellName = [](const QString& title, int k) {
    return QString("%1, row %2").arg(title).arg(k + 1);
  };
  for (int k = 0; k < kCharacteristicsRows; ++k) {
    RowControls& row = rows_[static_cast<size_t>(k)];
    column = 0;
    row.fileName = MakeEdit(this, RowControlId(1032, 1049, k));
    row.fileName->setAccessibleName(cellName(fileTitle, k));
    row.fileName->setMinimumWidth(240);
    grid->addWidget(row.fileName, k + 1, column++);
    if (sMatrix) {
      for (int n = 0; n < 4; ++n) {
        row.numbers[static_cast<size_t>(n)] =
            MakeEdit(this, RowControlId(kNumberFirst[n], kNumberSecond[n], k));
        row.numbers[static_cast<size_t>(n)]->setAccessibleName(cellName(kNumberTitles[n], k));
        row.numbers[static_cast<size_t>(n)]->setMaximumWidth(60);
        grid->addWidget(row.numbers[static_cast<size_t>(n)], k + 1, column++);
      }
    }
    row.graphName = MakeEdit(this, GraphNameId(k));
    row.graphName->setAccessibleName(cellName("GraphName", k));
    grid->addWidget(row.graphName, k + 1, column++);
    row.visible = MakeCheck(this, QString(), RowControlId(1033, 1174, k));
    grid->addWidget(row.visible, k + 1, column++);
    if (!sMatrix) {
      row.reduce = MakeCheck(this, QString(), RowControlId(1036, 1193, k));
      grid->addWidget(row.reduce, k + 1, column++);
    }
  }
  layout->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  // Add reads the controls as OK does and, if they pass, sets addRequest before closing as
  // accepted.
  buttons->addWidget(MakeButton(this, "Add", 1035, [this] {
    if (!ReadControls()) return;
    record_.addRequest = 1;
    QDialog::accept();
  }));
  for (const CharacteristicsTool& tool : tools) {
    buttons->addWidget(MakeButton(this, MultiLineCaption(ToQt(tool.caption)), tool.controlId,
                                  [this, open = tool.open] {
                                    if (open) open(this);
                                  }));
  }
  layout->addLayout(buttons);
  AddOkCancel(this, layout);
  RefreshControls();
}

void CDialogDoc::RefreshControls() {
  documentName_->setText(ToQt(record_.documentName));
  for (size_t k = 0; k < rows_.size(); ++k) {
    RowControls& controls = rows_[k];
    CharacteristicsRow& row = record_.rows[k];
    controls.fileName->setText(ToQt(row.fileName));
    controls.graphName->setText(ToQt(row.graphName));
    controls.visible->setChecked(row.visible != 0);
    // reduce is null in the S-matrix form and the number edits are null in the other form, so each
    // is set only where it was made.
    if (controls.reduce) controls.reduce->setChecked(row.reduce != 0);
    for (int n = 0; n < 4; ++n) {
      if (QLineEdit* edit = controls.numbers[static_cast<size_t>(n)]) {
        SetNumber(edit, *NumberField(row.numbers, n));
      }
    }
  }
  // The texts are taken after setting, so they are what the edits really display, which is what
  // untouched compares against.
  shown_.clear();
  for (const RowControls& controls : rows_) {
    for (QLineEdit* edit : {controls.fileName, controls.graphName}) shown_[edit] = edit->text();
    for (QLineEdit* edit : controls.numbers)
      if (edit) shown_[edit] = edit->text();
  }
}

bool CDialogDoc::ReadControls() {
  // Fields are read into a copy so that a refused entry leaves record_ as it was.
  CharacteristicsRecord read = record_;
  // The list's name is shown, not edited: it is not read back. A field the
  // user left as it was shown keeps its value as the list gave it: bytes a
  // cell cannot show, a flag other than 0 or 1, a name or number beyond
  // what the user may type.
  const auto untouched = [this](QLineEdit* edit) {
    const auto found = shown_.find(edit);
    return found != shown_.end() && found->second == edit->text();
  };
  const auto readFlag = [](QCheckBox* check, int& flag) {
    // The flag is rewritten only when the box disagrees with it, so a stored value such as 2
    // survives while the box still shows it checked.
    if (check->isChecked() != (flag != 0)) flag = check->isChecked() ? 1 : 0;
  };
  FieldReader reader;
  for (size_t k = 0; k < rows_.size(); ++k) {
    RowControls& controls = rows_[k];
    CharacteristicsRow& row = read.rows[k];
    if (!untouched(controls.fileName)) reader.Text(controls.fileName, kMaxDialogText, row.fileName);
    if (!untouched(controls.graphName))
      reader.Text(controls.graphName, kMaxDialogText, row.graphName);
    readFlag(controls.visible, row.visible);
    if (controls.reduce) readFlag(controls.reduce, row.reduce);
    for (int n = 0; n < 4; ++n) {
      QLineEdit* edit = controls.numbers[static_cast<size_t>(n)];
      if (edit && !untouched(edit)) {
        reader.Integer(edit, kLowestElementNumber, kHighestElementNumber,
                       *NumberField(row.numbers, n));
      }
    }
  }
  // Any refusal text goes to reportError_; only on success does the copy replace record_.
  if (!reader.Succeeded([this](const QString& text) { reportError_(this, text); })) return false;
  record_ = read;
  return true;
}

void CDialogDoc::accept() {
  // The dialog stays open when a field is refused.
  if (ReadControls()) QDialog::accept();
}

bool RunCharacteristicsDialog(QWidget* parent, CharacteristicsRecord& record, DialogForm form,
                              const std::vector<CharacteristicsTool>& tools) {
  CDialogDoc dialog(record, form, tools, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // The caller's record is overwritten only on acceptance; on cancel it stays unchanged.
  record = dialog.Record();
  return true;
}

}  // namespace kor
