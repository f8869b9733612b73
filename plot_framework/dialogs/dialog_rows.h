#pragma once
// Building blocks of the deviation dialogs. Controls carry their resource
// number as object name ("edit1130", "button1132") so tests can find them.

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QLineEdit;

namespace kor {

// A group box titled title holding an edit and a "Change" button.
QLineEdit* AddFileGroup(QDialog* dialog, QBoxLayout* layout, const QString& title, int editId,
                        int buttonId, std::function<void()> onChange);
// OK and Cancel, wired to accept and reject.
void AddOkCancel(QDialog* dialog, QBoxLayout* layout);
// A number as the edit shows it.
QString NumberText(double value);

}  // namespace kor
