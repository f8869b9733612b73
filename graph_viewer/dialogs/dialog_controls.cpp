/*
 * Creates the dialogs' Qt controls, each owned by its parent widget and named from a prefix and
 * its id: MakeEdit(parent, 1001) names the edit "edit1001". Also converts text between std::string
 * and QString and asks a Yes/No question.
 */
#include "graph_viewer/dialogs/dialog_controls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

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
  // The callback is moved into the lambda, and parent is the connection's context, so the
  // connection ends when the parent is destroyed.
  QObject::connect(button, &QPushButton::clicked, parent,
                   [onClick = std::move(onClick)] { onClick(); });
  return button;
}

QString ToQt(const std::string& text) {
  return QString::fromStdString(text);
}
std::string FromQt(const QString& text) {
  return text.toStdString();
}

bool AskYesNoInMessageBox(QWidget* parent, const QString& text) {
  // Only a Yes answer gives true; any other result of the box gives false.
  return QMessageBox::question(parent, QString(), text, QMessageBox::Yes | QMessageBox::No) ==
         QMessageBox::Yes;
}

}  // namespace kor
