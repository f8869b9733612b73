/*
 * Creates the dialogs' controls with object names made of a kind prefix and the control number,
 * and reads edit texts into values through FieldReader. A FieldReader keeps only the first
 * refusal: every reading method does nothing once message_ holds text, Check stores the message
 * with its edit, and Succeeded reports it and moves the focus there. Texts pass between QString
 * and std::string as UTF-8.
 */
#include "plot_framework/dialogs/dialog_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include "plot_framework/dialogs/logic/field_checks.h"

namespace kor {

QLineEdit* MakeEdit(QWidget* parent, int id) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString("edit%1").arg(id));
  return edit;
}

QCheckBox* MakeCheck(QWidget* parent, const QString& text, int id) {
  auto* check = new QCheckBox(text, parent);
  check->setObjectName(QString("check%1").arg(id));
  return check;
}

QRadioButton* MakeRadio(QWidget* parent, const QString& text, int id) {
  auto* radio = new QRadioButton(text, parent);
  radio->setObjectName(QString("radio%1").arg(id));
  return radio;
}

QPushButton* MakeButton(QWidget* parent, const QString& text, int id,
                        std::function<void()> onClick) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString("button%1").arg(id));
  button->setAutoDefault(false);
  // The lambda drops clicked's bool argument, and with parent as context the connection ends when
  // the parent is destroyed.
  QObject::connect(button, &QPushButton::clicked, parent,
                   [onClick = std::move(onClick)] { onClick(); });
  return button;
}

QString MultiLineCaption(const QString& text) {
  // Example: "  Reduce   all  " is trimmed to "Reduce   all", then the run of three blanks becomes
  // a break, giving "Reduce\nall"; a single blank stays a blank.
  return text.trimmed().replace(QRegularExpression(QStringLiteral(" {2,}")), QStringLiteral("\n"));
}

bool FieldReader::Check(QLineEdit* edit, std::string message) {
  // An empty message means the field was taken, so nothing is recorded.
  if (message.empty()) return true;
  message_ = std::move(message);
  failed_ = edit;
  return false;
}

void FieldReader::Text(QLineEdit* edit, size_t most, std::string& value) {
  if (!message_.empty()) return;
  // The length is checked before the text is taken; on a refusal value keeps what it held.
  if (Check(edit, CheckTextLength(FromQt(edit->text()), most))) value = FromQt(edit->text());
}

void FieldReader::Number(QLineEdit* edit, double& value) {
  if (message_.empty()) Check(edit, ReadDoubleField(FromQt(edit->text()), value));
}

void FieldReader::NumberInRange(QLineEdit* edit, double lowest, double highest, double& value) {
  if (message_.empty()) {
    Check(edit, ReadDoubleFieldInRange(FromQt(edit->text()), lowest, highest, value));
  }
}

void FieldReader::Integer(QLineEdit* edit, int lowest, int highest, int& value) {
  if (message_.empty()) Check(edit, ReadIntField(FromQt(edit->text()), lowest, highest, value));
}

bool FieldReader::Succeeded(const std::function<void(const QString&)>& report) const {
  if (message_.empty()) return true;
  report(ToQt(message_));
  // failed_ is set together with message_ in Check, so it points at the refused edit here.
  failed_->setFocus();
  return false;
}

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}
std::string FromQt(const QString& text) {
  return text.toStdString();
}

bool AskYesNoInMessageBox(QWidget* parent, const QString& text) {
  // Any answer other than Yes, such as Escape, gives false.
  return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace kor
