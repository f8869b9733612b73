/*
 * Builds the output-format dialog and the Qt side of the output-format command. The dialog holds
 * six edits in the order of OutputFormatTexts. It records in setDefault_ whether it was closed by
 * Set default, Esc or the window's close button. QtOutputFormatUi shows a fresh dialog on each
 * Show call and maps its end to Cancelled, SetDefault or Ok; RunOutputFormatCommand drives it.
 */
#include "solver/app/dialogs/output_format_dialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kor::app {

namespace {

struct FormatField {
  int control;
  const char* label;
};

// In the order of OutputFormatTexts; the first five form the group "Signal".
constexpr std::array<FormatField, 6> kFields = {{{1019, "Time discret - int"},
                                                 {1021, "Current time - double"},
                                                 {1020, "Block - int"},
                                                 {1022, "Falling - double"},
                                                 {1023, "Scattering - double"},
                                                 {1024, "Field"}}};

// Each edit sits alone in its own group box, whose title is the field's label.
QLineEdit* FieldIn(QGroupBox* group, int control) {
  auto* edit = new QLineEdit(group);
  edit->setObjectName(QString("edit%1").arg(control));
  auto* layout = new QVBoxLayout(group);
  layout->addWidget(edit);
  return edit;
}

class QtOutputFormatUi : public OutputFormatDialogUi {
 public:
  QtOutputFormatUi(QWidget* parent, MessageFunction showMessage)
      : parent_(parent), showMessage_(std::move(showMessage)) {}
  Closed Show(OutputFormatTexts& texts) override {
    OutputFormatDialog dialog(parent_);
    dialog.SetTexts(texts);
    // On Rejected the caller's texts are left unchanged.
    if (dialog.exec() != QDialog::Accepted) return Closed::Cancelled;
    // Texts are taken back on both OK and Set default, so anything typed before Set default is
    // returned too.
    texts = dialog.Texts();
    return dialog.SetDefaultPressed() ? Closed::SetDefault : Closed::Ok;
  }
  void ShowMessage(const std::string& text) override { showMessage_(QString::fromStdString(text)); }

 private:
  QWidget* parent_;
  MessageFunction showMessage_;
};

}  // namespace

OutputFormatDialog::OutputFormatDialog(QWidget* parent) : QDialog(parent) {
  setObjectName("dialog103");
  setWindowTitle("Set format for output data file");
  auto* signal = new QGroupBox("Signal", this);
  auto* signalLayout = new QGridLayout(signal);
  for (size_t i = 0; i < kFields.size(); ++i) {
    // The first five groups go into the Signal box three to a row, so index 4 lands at row 1,
    // column 1; the sixth, Field, goes below the Signal box and the buttons.
    auto* group = new QGroupBox(kFields[i].label, i < 5 ? static_cast<QWidget*>(signal) : this);
    edits_[i] = FieldIn(group, kFields[i].control);
    if (i < 5) signalLayout->addWidget(group, static_cast<int>(i) / 3, static_cast<int>(i) % 3);
  }
  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("button1");
  ok->setDefault(true);
  auto* setDefault = new QPushButton("Set default", this);
  setDefault->setObjectName("button2");
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(setDefault, &QPushButton::clicked, this, &OutputFormatDialog::OnSetDefault);

  auto* buttons = new QVBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(setDefault);
  buttons->addStretch();
  auto* top = new QHBoxLayout;
  top->addWidget(signal, 1);
  top->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  // The Field group is reached through its edit's parent, which is the group box FieldIn was
  // given.
  layout->addWidget(edits_[5]->parentWidget());
}

void OutputFormatDialog::SetTexts(const OutputFormatTexts& texts) {
  for (size_t i = 0; i < edits_.size(); ++i) edits_[i]->setText(QString::fromStdString(texts[i]));
}

OutputFormatTexts OutputFormatDialog::Texts() const {
  OutputFormatTexts texts;
  for (size_t i = 0; i < edits_.size(); ++i) texts[i] = edits_[i]->text().toStdString();
  return texts;
}

void OutputFormatDialog::OnSetDefault() {
  setDefault_ = true;
  accept();
}

void OutputFormatDialog::keyPressEvent(QKeyEvent* event) {
  // Esc is caught before QDialog sees it, because QDialog would otherwise reject the dialog.
  if (event->matches(QKeySequence::Cancel)) {
    OnSetDefault();
    return;
  }
  QDialog::keyPressEvent(event);
}

void OutputFormatDialog::closeEvent(QCloseEvent* event) {
  // The close button; the program cancels with reject(), which sends no close event.
  if (isVisible()) OnSetDefault();
  QDialog::closeEvent(event);
}

MessageFunction MessageBoxFunction(QWidget* parent) {
  return [parent](const QString& text) {
    QMessageBox::information(parent, QApplication::applicationName(), text);
  };
}

void RunOutputFormatDialog(QWidget* parent, const std::function<void()>& save,
                           const MessageFunction& showMessage) {
  // An empty showMessage falls back to a message box over parent.
  QtOutputFormatUi ui(parent, showMessage ? showMessage : MessageBoxFunction(parent));
  RunOutputFormatCommand(ui, save);
}

}  // namespace kor::app
