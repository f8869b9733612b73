#pragma once
// Numbers in edits, alike in every program's dialogs. A number is shown with
// up to 15 significant digits, and every text an edit is given is shown
// from its start, so a long value keeps its sign and first digits in sight.
// Typed numbers are read by the one rule of field_checks.h (finite, C
// locale), and a refusal names the field.

#include <QString>
#include <string>

class QLineEdit;

namespace kor {

// A number as an edit shows it.
QString NumberText(double value);
// Shows text in edit from its first character.
void SetFieldText(QLineEdit* edit, const QString& text);
void SetNumber(QLineEdit* edit, double value);
void SetNumber(QLineEdit* edit, int value);
// Widens edit so that any text of NumberText fits it whole.
void FitNumberWidth(QLineEdit* edit);

// The name a refusal gives the field: its accessible name, else the text of
// the label whose buddy it is; empty when it has neither.
QString FieldName(const QLineEdit* edit);
// message (empty or not) led by the name of edit's field.
QString NamedMessage(const QLineEdit* edit, const std::string& message);

// False with the named message in error when the text is not a finite
// number (or not an integer; or not one from lowest to highest).
bool TakeNumber(const QLineEdit* edit, double& value, QString& error);
bool TakeNumber(const QLineEdit* edit, int& value, QString& error);
bool TakeInteger(const QLineEdit* edit, int lowest, int highest, int& value, QString& error);

}  // namespace kor
