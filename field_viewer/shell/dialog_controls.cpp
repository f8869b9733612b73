/*
 * Shared dialog helpers: a fixed-size widget that paints through a callback, number edits that
 * read back with a message on malformed text, a radio-group reset, and the colour dialog
 * round-trip through ToQColor and FromQColor. TakeNumber writes its output only when the parse
 * succeeds.
 */
#include "field_viewer/shell/dialog_controls.h"

#include <QColorDialog>
#include <QPainter>

namespace kor {

Swatch::Swatch(int width, int height, std::function<void(QPainter&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  // Fixed size, so the paint function always draws into a known width × height area.
  setFixedSize(width, height);
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (paint_) paint_(painter);
}

void SetNumber(QLineEdit* edit, double value) {
  // Format 'g' with 15 significant digits, so 0.1 shows as 0.1 and 1e-20 as 1e-20.
  edit->setText(QString::number(value, 'g', 15));
}

void SetNumber(QLineEdit* edit, int value) {
  edit->setText(QString::number(value));
}

namespace {

// The edit's number through parse (QString::toDouble or toInt), or the
// message.
template <typename T, typename Parse>
bool Take(const QLineEdit* edit, T& value, QString& error, Parse parse, const char* message) {
  bool ok = false;
  // The text is trimmed first, so " 12 " parses as 12; an empty edit fails the parse and yields
  // the message.
  const T v = parse(edit->text().trimmed(), &ok);
  if (!ok) {
    error = QString::fromUtf8(message);
    return false;
  }
  // Written only on success, so a failed take leaves the caller's value as it was.
  value = v;
  return true;
}

}  // namespace

bool TakeNumber(const QLineEdit* edit, double& value, QString& error) {
  return Take(
      edit, value, error, [](const QString& t, bool* ok) { return t.toDouble(ok); }, kNotANumber);
}

bool TakeNumber(const QLineEdit* edit, int& value, QString& error) {
  return Take(
      edit, value, error, [](const QString& t, bool* ok) { return t.toInt(ok); }, kNotAnInteger);
}

void CheckRadio(QButtonGroup* group, int id) {
  // Exclusive groups keep one button checked: lift that while clearing.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  group->setExclusive(true);
  // An id with no button, such as -1, leaves nothing checked.
  if (QAbstractButton* button = group->button(id)) button->setChecked(true);
}

bool ChooseColor(QWidget* parent, ColorRef& colour) {
  const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent);
  // An invalid colour means the dialog was cancelled; colour is then left unchanged.
  if (!chosen.isValid()) return false;
  colour = FromQColor(chosen);
  return true;
}

}  // namespace kor
