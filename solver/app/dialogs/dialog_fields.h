#pragma once
// Read-only fields of the display dialogs: each a labelled edit named
// "edit<control>", so that tests find it by its control number.

#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <initializer_list>
#include <map>
#include <span>

#include "platform/c_locale.h"

namespace kor::app {

// Adds label and edit at (row, column) and (row, column + 1) of grid.
inline QLineEdit* AddDisplayField(QGridLayout* grid, std::map<int, QLineEdit*>& fields, int row,
                                  int column, const char* label, int control) {
  auto* parent = grid->parentWidget();
  if (label && *label) grid->addWidget(new QLabel(QString::fromUtf8(label), parent), row, column);
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString("edit%1").arg(control));
  edit->setReadOnly(true);
  grid->addWidget(edit, row, column + 1);
  fields[control] = edit;
  return edit;
}

struct DisplayFieldPlace {
  int row, column;
  const char* label;
  int control;
};

inline void AddDisplayFields(QGridLayout* grid, std::map<int, QLineEdit*>& fields,
                             std::span<const DisplayFieldPlace> places) {
  for (const DisplayFieldPlace& f : places)
    AddDisplayField(grid, fields, f.row, f.column, f.label, f.control);
}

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

// A number as an edit shows it: up to 15 significant digits.
inline QString DisplayNumber(double value) {
  return QString::fromStdString(platform::FormatC("%.15g", value));
}

}  // namespace kor::app
