#pragma once
// Read-only fields of the display dialogs and their row of buttons: each
// field a labelled edit named "edit<control>" and each button
// "button<control>", so that tests find them by their control number.
// Fields are wide enough for any number and show every text from its start
// (SetFieldText, SetNumber).

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QString>
#include <initializer_list>
#include <map>
#include <span>

#include "platform/ui/number_edits.h"

class QGridLayout;
class QLineEdit;

namespace kor {

// Adds label and edit at (row, column) and (row, column + 1) of grid; an
// empty label adds none. The label names the field in messages.
QLineEdit* AddDisplayField(QGridLayout* grid, std::map<int, QLineEdit*>& fields, int row,
                           int column, const char* label, int control);

struct DisplayFieldPlace {
  int row, column;
  const char* label;
  int control;
};

void AddDisplayFields(QGridLayout* grid, std::map<int, QLineEdit*>& fields,
                      std::span<const DisplayFieldPlace> places);

// A button named "button<control>"; without a handler it closes with OK.
// Control 1 is the default button.
template <class Dialog>
struct DialogButton {
  const char* text;
  int control;
  void (Dialog::*handler)();
};

template <class Dialog>
QHBoxLayout* MakeButtonRow(Dialog* dialog, std::initializer_list<DialogButton<Dialog>> buttons) {
  auto* row = new QHBoxLayout;
  for (const DialogButton<Dialog>& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), dialog);
    button->setObjectName(QString("button%1").arg(b.control));
    button->setDefault(b.control == 1);
    if (b.handler)
      QObject::connect(button, &QPushButton::clicked, dialog,
                       [dialog, h = b.handler] { (dialog->*h)(); });
    else
      QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
    row->addWidget(button);
  }
  return row;
}

}  // namespace kor
