#pragma once
// Read-only fields of the display dialogs: each a labelled edit named
// "edit<control>", so that tests find it by its control number.

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <map>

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

// A number as an edit shows it: up to 15 significant digits.
inline QString DisplayNumber(double value) {
  return QString::fromStdString(platform::FormatC("%.15g", value));
}

}  // namespace kor::app
