/*
 * Adds read-only, number-wide line edits to a grid, each with an optional buddy label, and records
 * each edit in fields under its control number.
 */
#include "platform/ui/display_fields.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kor {

QLineEdit* AddDisplayField(QGridLayout* grid, std::map<int, QLineEdit*>& fields, int row,
                           int column, const char* label, int control) {
  auto* parent = grid->parentWidget();
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(QString("edit%1").arg(control));
  edit->setReadOnly(true);
  FitNumberWidth(edit);
  // A null or empty label adds no caption, leaving the cell at column empty.
  if (label && *label) {
    auto* caption = new QLabel(QString::fromUtf8(label), parent);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, column);
  }
  grid->addWidget(edit, row, column + 1);
  // A control number used twice keeps only the later edit in the map.
  fields[control] = edit;
  return edit;
}

void AddDisplayFields(QGridLayout* grid, std::map<int, QLineEdit*>& fields,
                      std::span<const DisplayFieldPlace> places) {
  for (const DisplayFieldPlace& f : places)
    AddDisplayField(grid, fields, f.row, f.column, f.label, f.control);
}

}  // namespace kor
