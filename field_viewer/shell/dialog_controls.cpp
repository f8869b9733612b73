#include "field_viewer/shell/dialog_controls.h"

#include <QColorDialog>
#include <QPainter>

namespace kor {

Swatch::Swatch(int width, int height, std::function<void(QPainter&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  setFixedSize(width, height);
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (paint_) paint_(painter);
}

void SetNumber(QLineEdit* edit, double value) {
  edit->setText(QString::number(value, 'g', 15));
}

void SetNumber(QLineEdit* edit, int value) {
  edit->setText(QString::number(value));
}

bool TakeNumber(const QLineEdit* edit, double& value, QString& error) {
  bool ok = false;
  const double v = edit->text().trimmed().toDouble(&ok);
  if (!ok) {
    error = QString::fromUtf8(kNotANumber);
    return false;
  }
  value = v;
  return true;
}

bool TakeNumber(const QLineEdit* edit, int& value, QString& error) {
  bool ok = false;
  const int v = edit->text().trimmed().toInt(&ok);
  if (!ok) {
    error = QString::fromUtf8(kNotAnInteger);
    return false;
  }
  value = v;
  return true;
}

bool ChooseColor(QWidget* parent, ColorRef& colour) {
  const QColor chosen = QColorDialog::getColor(ToQColor(colour), parent);
  if (!chosen.isValid()) return false;
  colour = FromQColor(chosen);
  return true;
}

}  // namespace kor
