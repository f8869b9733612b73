/*
 * Builds and runs a Qt dialog that edits a copy of a ViewportRecord in one of two forms, S-matrix
 * or pattern. The two forms differ in radio buttons, control numbers and extra controls: user unit
 * fields for S-matrix, a normalising box for pattern. The constructor creates the widgets, and
 * RefreshControls then copies the record into them and remembers each field's shown text. Every
 * click on a check box or radio recomputes enabling from StatesOfChecksAndRadios. OK and the
 * request buttons go through ReadControls, which writes record_ only when every check passes, and
 * RunViewportDialog copies it back only after the dialog is accepted.
 */
#include "plot_framework/dialogs/viewport_dialog.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "platform/c_locale.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_rows.h"
#include "platform/ui/field_checks/field_checks.h"
#include "plot_framework/dialogs/logic/user_unit_check.h"
#include "plot_framework/plot/axis_format.h"

namespace kor {

namespace {
// Label and control number for MakeRadio; xTypeIndex and yTypeIndex hold the button's position in
// its array, not this number.
struct RadioSpec {
  const char* text;
  int id;
};
const RadioSpec kPatternX[] = {{"Radian", 1039}, {"Degree", 1040}};
const RadioSpec kPatternY[] = {{"Pattern", 1048}, {"Pattern dB", 1053}};
const RadioSpec kSMatrixX[] = {
    {"GHz", 1039}, {"MHz", 1040}, {"KHz", 1041}, {"Hz", 1042}, {"User", 1043}};
const RadioSpec kSMatrixY[] = {
    {"WSVR", 1048}, {"L dB", 1049}, {"|S|", 1050}, {"Phase S rad", 1051}, {"Phase S grad", 1052}};

// Control numbers that differ between the forms.
struct FormIds {
  int xFormat, yFormat, pointSize;
};
const FormIds kPatternIds{1006, 1007, 1008};
// The S-matrix form uses 1006 and 1007 for its unit and name fields, which the pattern form uses
// for its formats, so its other numbers shift.
const FormIds kSMatrixIds{1009, 1008, 1010};

// Creates a titled group of radio buttons in the order of specs and adds it to layout. The
// QButtonGroup ids are array positions, and a click on any button runs onClick. The returned
// vector keeps that order, which CheckRadio and CheckedRadio rely on.
template <size_t N>
std::vector<QRadioButton*> AddRadioGroup(QWidget* parent, QBoxLayout* layout, const QString& title,
                                         const RadioSpec (&specs)[N],
                                         std::function<void()> onClick) {
  auto* group = new QGroupBox(title, parent);
  auto* column = new QVBoxLayout(group);
  auto* buttons = new QButtonGroup(group);
  std::vector<QRadioButton*> radios;
  for (size_t k = 0; k < N; ++k) {
    radios.push_back(MakeRadio(group, specs[k].text, specs[k].id));
    buttons->addButton(radios.back(), static_cast<int>(k));
    column->addWidget(radios.back());
  }
  // The dialog is the connection's context, so the lambda stops being called once the dialog is
  // destroyed.
  QObject::connect(buttons, &QButtonGroup::idClicked, parent, [onClick](int) { onClick(); });
  layout->addWidget(group);
  return radios;
}

// Exclusivity is off while setting so that every button can be unchecked, which an exclusive group
// refuses. An index of -1 or past the end, e.g. 5 with two buttons, thus leaves none checked.
// radios must not be empty.
void CheckRadio(std::vector<QRadioButton*>& radios, int index) {
  radios.front()->group()->setExclusive(false);
  for (size_t k = 0; k < radios.size(); ++k) radios[k]->setChecked(static_cast<int>(k) == index);
  radios.front()->group()->setExclusive(true);
}

// -1 when no button is checked.
int CheckedRadio(const std::vector<QRadioButton*>& radios) {
  for (size_t k = 0; k < radios.size(); ++k) {
    if (radios[k]->isChecked()) return static_cast<int>(k);
  }
  return -1;
}

QLineEdit* AddRow(QWidget* parent, QFormLayout* form, const QString& label, int id) {
  QLineEdit* edit = MakeEdit(parent, id);
  form->addRow(label, edit);
  return edit;
}
}  // namespace

// All widgets exist before the RefreshControls call at the end, since it and UpdateEnabling
// dereference them. normalised_ stays null in the S-matrix form, and userUnit_ and userName_ stay
// null in the pattern form; every later use checks them.
CKORPLOTDIALOGView::CKORPLOTDIALOGView(const ViewportRecord& record, DialogForm form,
                                       QWidget* parent)
    : QDialog(parent), record_(record), form_(form) {
  setWindowTitle("Viewport");
  const bool sMatrix = form == DialogForm::kSMatrix;
  const FormIds& ids = sMatrix ? kSMatrixIds : kPatternIds;
  auto* layout = new QVBoxLayout(this);

  auto* nameGroup = new QGroupBox(sMatrix ? "S-matrix output characteristics file name"
                                          : "DiagrPattern characteristics file name",
                                  this);
  auto* nameRow = new QHBoxLayout(nameGroup);
  documentName_ = MakeEdit(nameGroup, 1015);
  documentName_->setEnabled(false);
  nameRow->addWidget(documentName_);
  layout->addWidget(nameGroup);

  auto* sizeGroup = new QGroupBox("Graphics window size", this);
  auto* sizeForm = new QFormLayout(sizeGroup);
  xmax_ = AddRow(sizeGroup, sizeForm, "X max", 1001);
  xmin_ = AddRow(sizeGroup, sizeForm, "X min", 1000);
  xFormat_ = AddRow(sizeGroup, sizeForm, "Format", ids.xFormat);
  xFormat_->setAccessibleName("X Format");
  ymax_ = AddRow(sizeGroup, sizeForm, "Y max", 1003);
  ymin_ = AddRow(sizeGroup, sizeForm, "Y min", 1002);
  yFormat_ = AddRow(sizeGroup, sizeForm, "Format", ids.yFormat);
  yFormat_->setAccessibleName("Y Format");
  // One callback shared by both radio groups and the autoX, autoY and drawPoint boxes; the boxes
  // are connected only after drawPoint_ is created in the point group.
  const auto enable = [this] { UpdateEnabling(); };
  autoX_ = MakeCheck(sizeGroup, "Automatic XSize Flag ", 1004);
  autoY_ = MakeCheck(sizeGroup, "Automatic YSize Flag ", 1005);
  sizeForm->addRow(autoX_);
  sizeForm->addRow(autoY_);
  layout->addWidget(sizeGroup);

  auto* types = new QHBoxLayout;
  auto* typeGroup = new QGroupBox("Graphics type", this);
  typeGroup->setLayout(types);
  // The array passed fixes the template size: five buttons per scale in the S-matrix form, two in
  // the pattern form.
  xTypes_ = sMatrix ? AddRadioGroup(this, types, "X-scale", kSMatrixX, enable)
                    : AddRadioGroup(this, types, "X-scale", kPatternX, enable);
  yTypes_ = sMatrix ? AddRadioGroup(this, types, "Y-scale", kSMatrixY, enable)
                    : AddRadioGroup(this, types, "Y-scale", kPatternY, enable);
  if (sMatrix) {
    auto* unitForm = new QFormLayout;
    userUnit_ = MakeEdit(this, 1006);
    userName_ = MakeEdit(this, 1007);
    unitForm->addRow("Unit", userUnit_);
    unitForm->addRow("Name", userName_);
    types->addLayout(unitForm);
  } else {
    normalised_ = MakeCheck(this, "Normirovka", 1031);
    types->addWidget(normalised_);
  }
  layout->addWidget(typeGroup);

  auto* pointGroup = new QGroupBox("Point", this);
  auto* pointForm = new QFormLayout(pointGroup);
  drawPoint_ = MakeCheck(pointGroup, "DrawPoint ", 1029);
  reduct_ = MakeCheck(pointGroup, "Reduct", 1030);
  pointSize_ = MakeEdit(pointGroup, ids.pointSize);
  pointForm->addRow(drawPoint_);
  pointForm->addRow(reduct_);
  pointForm->addRow(sMatrix ? "PointSize" : "Point Size", pointSize_);
  // The Point button and the five color buttons leave through Leave, each setting a different
  // request flag.
  pointForm->addRow(
      MakeButton(pointGroup, "Point", 4, [this] { Leave(&ViewportRecord::pointRequest); }));
  layout->addWidget(pointGroup);
  for (QCheckBox* check : {autoX_, autoY_, drawPoint_}) {
    connect(check, &QCheckBox::clicked, this, enable);
  }

  auto* colorGroup = new QGroupBox("Color", this);
  auto* colorRow = new QHBoxLayout(colorGroup);
  colorRow->addWidget(
      MakeButton(colorGroup, "Graphics", 9, [this] { Leave(&ViewportRecord::graphicsRequest); }));
  colorRow->addWidget(MakeButton(colorGroup, "Background", 7,
                                 [this] { Leave(&ViewportRecord::backgroundRequest); }));
  colorRow->addWidget(
      MakeButton(colorGroup, "Axies", 6, [this] { Leave(&ViewportRecord::axesRequest); }));
  colorRow->addWidget(
      MakeButton(colorGroup, "Grid", 5, [this] { Leave(&ViewportRecord::gridRequest); }));
  colorRow->addWidget(
      MakeButton(colorGroup, "Font", 3, [this] { Leave(&ViewportRecord::fontRequest); }));
  layout->addWidget(colorGroup);
  // SetDefaultGridFormat changes record_ at once, yet a cancel still discards it because
  // RunViewportDialog copies nothing back. Changed format texts no longer match shown_, so
  // ReadControls parses them as typed.
  layout->addWidget(MakeButton(this, "Default Grid Format", 8, [this] {
    SetDefaultGridFormat(record_);
    xFormat_->setText(ToQt(record_.xFormat));
    yFormat_->setText(ToQt(record_.yFormat));
  }));
  AddOkCancel(this, layout);
  RefreshControls();
}

// Copies record_ into every control, then updates enabling, then snapshots each present field's
// text. The snapshot comes last, after SetNumber has formatted the numbers, so untouched fields
// compare equal.
void CKORPLOTDIALOGView::RefreshControls() {
  documentName_->setText(ToQt(record_.documentName));
  SetNumber(xmax_, record_.xmax);
  SetNumber(xmin_, record_.xmin);
  SetNumber(ymax_, record_.ymax);
  SetNumber(ymin_, record_.ymin);
  xFormat_->setText(ToQt(record_.xFormat));
  yFormat_->setText(ToQt(record_.yFormat));
  SetNumber(pointSize_, record_.pointSize);
  autoX_->setChecked(record_.autoX != 0);
  autoY_->setChecked(record_.autoY != 0);
  drawPoint_->setChecked(record_.drawPoint != 0);
  reduct_->setChecked(record_.reduct != 0);
  if (normalised_) normalised_->setChecked(record_.normalised != 0);
  if (userUnit_) SetNumber(userUnit_, record_.userUnit);
  if (userName_) userName_->setText(ToQt(record_.userName));
  // An index outside the buttons, such as -1, leaves that scale with nothing checked.
  CheckRadio(xTypes_, record_.xTypeIndex);
  CheckRadio(yTypes_, record_.yTypeIndex);
  UpdateEnabling();
  shown_.clear();
  for (QLineEdit* edit :
       {xmax_, xmin_, ymax_, ymin_, xFormat_, yFormat_, pointSize_, userUnit_, userName_})
    if (edit) shown_[edit] = edit->text();
}

// Starts from a copy of record_, so text fields keep stored values and only checks and radios come
// from the widgets; a scale with nothing checked gives -1.
ViewportRecord CKORPLOTDIALOGView::StatesOfChecksAndRadios() const {
  ViewportRecord states = record_;
  states.autoX = autoX_->isChecked() ? 1 : 0;
  states.autoY = autoY_->isChecked() ? 1 : 0;
  states.drawPoint = drawPoint_->isChecked() ? 1 : 0;
  states.reduct = reduct_->isChecked() ? 1 : 0;
  if (normalised_) states.normalised = normalised_->isChecked() ? 1 : 0;
  states.xTypeIndex = CheckedRadio(xTypes_);
  states.yTypeIndex = CheckedRadio(yTypes_);
  return states;
}

// ViewportEnablingFor decides from the current checks and radios, not stored values; the document
// name and normalising box are not touched here.
void CKORPLOTDIALOGView::UpdateEnabling() {
  const ViewportEnabling e = ViewportEnablingFor(StatesOfChecksAndRadios(), form_);
  xmax_->setEnabled(e.xRange);
  xmin_->setEnabled(e.xRange);
  ymax_->setEnabled(e.yRange);
  ymin_->setEnabled(e.yRange);
  reduct_->setEnabled(e.markers);
  pointSize_->setEnabled(e.markers);
  if (userUnit_) userUnit_->setEnabled(e.userUnit);
  if (userName_) userName_->setEnabled(e.userUnit);
}

// Checks run in three stages. First, all typed fields go through one FieldReader, which reports
// once. Next come the two axis formats, stopping at the first that does not fit and focusing it.
// Last, CheckUserUnit checks the whole record. record_ is replaced only after all pass, so a
// failed read leaves it unchanged.
bool CKORPLOTDIALOGView::ReadControls() {
  ViewportRecord read = StatesOfChecksAndRadios();
  // A field the user left as it was shown keeps the value it showed, as the
  // list gave it: bytes a field cannot show, digits beyond those shown.
  const auto typed = [this](QLineEdit* edit) {
    const auto found = shown_.find(edit);
    // A field with no entry in shown_ counts as typed and is read.
    return found == shown_.end() || found->second != edit->text();
  };
  FieldReader reader;
  for (auto [edit, value] : {std::pair{xmax_, &read.xmax},
                             {xmin_, &read.xmin},
                             {ymax_, &read.ymax},
                             {ymin_, &read.ymin}})
    if (typed(edit)) reader.Number(edit, *value);
  if (typed(xFormat_)) reader.Text(xFormat_, kMaxDialogText, read.xFormat);
  if (typed(yFormat_)) reader.Text(yFormat_, kMaxDialogText, read.yFormat);
  if (typed(pointSize_)) reader.NumberInRange(pointSize_, 0, 100, read.pointSize);
  if (userUnit_ && typed(userUnit_)) reader.Number(userUnit_, read.userUnit);
  if (userName_ && typed(userName_)) reader.Text(userName_, kMaxUserUnitName, read.userName);
  // reportError_ shows a message box unless SetErrorReporter replaced it.
  if (!reader.Succeeded([this](const QString& text) { reportError_(this, text); })) return false;
  for (auto [edit, format] : {std::pair{xFormat_, &read.xFormat}, {yFormat_, &read.yFormat}}) {
    if (AxisFormatFieldsFit(*format)) continue;
    reportError_(this, NamedMessage(edit, platform::FormatC("Enter a format whose width and "
                                                            "precision are at most %d.",
                                                            kLargestLabelField)));
    edit->setFocus();
    return false;
  }
  if (const std::string message = CheckUserUnit(read, form_); !message.empty()) {
    reportError_(this, QString::fromStdString(message));
    return false;
  }
  record_ = read;
  return true;
}

void CKORPLOTDIALOGView::accept() {
  if (ReadControls()) QDialog::accept();
}

// request names the int flag to set to 1 after a successful read; on a failed read the dialog
// stays open.
void CKORPLOTDIALOGView::Leave(int ViewportRecord::*request) {
  if (!ReadControls()) return;
  record_.*request = 1;
  QDialog::accept();
}

// The dialog runs modally on the stack; on cancel or close, record is left unchanged.
bool RunViewportDialog(QWidget* parent, ViewportRecord& record, DialogForm form) {
  CKORPLOTDIALOGView dialog(record, form, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  record = dialog.Record();
  return true;
}

}  // namespace kor
