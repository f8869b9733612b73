#include "platform/ui/number_edits.h"

#include <QLabel>
#include <QLineEdit>

#include "platform/c_locale.h"
#include "platform/ui/field_checks/field_checks.h"

namespace kor {

QString NumberText(double value) {
  return QString::fromStdString(platform::FormatC("%.15g", value));
}

void SetFieldText(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  // setText leaves the cursor at the end, which scrolls a text longer than
  // the edit so that its start (a sign, a folder) is hidden.
  edit->setCursorPosition(0);
}

void SetNumber(QLineEdit* edit, double value) {
  SetFieldText(edit, NumberText(value));
}

void SetNumber(QLineEdit* edit, int value) {
  SetFieldText(edit, QString::number(value));
}

void FitNumberWidth(QLineEdit* edit) {
  // The longest text of "%.15g" (sign, 15 digits, point, 3-digit
  // exponent) with the cursor's pixel after it, and the frame and margins
  // of the edit's own size hint (made for 17 'x').
  const QFontMetrics metrics = edit->fontMetrics();
  const int frame = edit->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
  const int text = metrics.horizontalAdvance(QStringLiteral("-8.88888888888889e-308"));
  edit->setMinimumWidth(text + 1 + frame);
}

QString FieldName(const QLineEdit* edit) {
  if (!edit->accessibleName().isEmpty()) return edit->accessibleName();
  for (const QLabel* label : edit->window()->findChildren<QLabel*>()) {
    if (label->buddy() != edit) continue;
    QString name = label->text();
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    if (name.endsWith(QLatin1Char(':'))) name.chop(1);
    return name.trimmed();
  }
  return {};
}

QString NamedMessage(const QLineEdit* edit, const std::string& message) {
  return QString::fromStdString(NameFieldMessage(FieldName(edit).toStdString(), message));
}

namespace {

// True when message is empty; else false with the named message in error.
bool Taken(const QLineEdit* edit, const std::string& message, QString& error) {
  if (message.empty()) return true;
  error = NamedMessage(edit, message);
  return false;
}

}  // namespace

bool TakeNumber(const QLineEdit* edit, double& value, QString& error) {
  return Taken(edit, ReadDoubleField(edit->text().toStdString(), value), error);
}

bool TakeNumber(const QLineEdit* edit, int& value, QString& error) {
  return Taken(edit, ReadIntField(edit->text().toStdString(), value), error);
}

bool TakeInteger(const QLineEdit* edit, int lowest, int highest, int& value, QString& error) {
  return Taken(edit, ReadIntField(edit->text().toStdString(), lowest, highest, value), error);
}

}  // namespace kor
