/*
 * Builds the repeated parts of the deviation dialogs: a titled group with a file edit and a
 * "Change" button, the OK and Cancel box, and the text a number is shown with. The controls get
 * the dialog or its group as parent.
 */
#include "plot_framework/dialogs/dialog_rows.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "platform/c_locale.h"

namespace kor {

QLineEdit* AddFileGroup(QDialog* dialog, QBoxLayout* layout, const QString& title, int editId,
                        int buttonId, std::function<void()> onChange) {
  auto* group = new QGroupBox(title, dialog);
  auto* row = new QHBoxLayout(group);
  auto* edit = new QLineEdit(group);
  edit->setObjectName(QString("edit%1").arg(editId));
  edit->setMinimumWidth(360);
  auto* button = new QPushButton("Change", group);
  button->setObjectName(QString("button%1").arg(buttonId));
  button->setAutoDefault(false);
  // With the dialog as context, the connection ends when the dialog is destroyed.
  QObject::connect(button, &QPushButton::clicked, dialog,
                   [onChange = std::move(onChange)] { onChange(); });
  row->addWidget(edit);
  row->addWidget(button);
  layout->addWidget(group);
  return edit;
}

void AddOkCancel(QDialog* dialog, QBoxLayout* layout) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  layout->addWidget(buttons);
}

QString NumberText(double value) {
  // %.15g keeps up to 15 significant digits and drops trailing zeros: 2.50 shows as "2.5", 1e20 as
  // "1e+20".
  return QString::fromStdString(platform::FormatC("%.15g", value));
}

}  // namespace kor
