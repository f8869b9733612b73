/*
 * Swatch keeps a fixed size and hands each paint event to its stored function. ChooseColor
 * converts the 0x00BBGGRR value around the colour dialog and leaves colour untouched when the
 * dialog is cancelled.
 */
#include "platform/ui/swatch.h"

#include <QColorDialog>
#include <QPainter>

#include "platform/ui/color_ref.h"

namespace kor {

Swatch::Swatch(int width, int height, std::function<void(QPainter&)> paint, QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
  setFixedSize(width, height);
}

void Swatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An empty function paints nothing.
  if (paint_) paint_(painter);
}

bool ChooseColor(QWidget* parent, std::uint32_t& colour) {
  const QColor chosen = QColorDialog::getColor(platform::ui::ToQColor(colour), parent);
  if (!chosen.isValid()) return false;
  colour = platform::ui::FromQColor(chosen);
  return true;
}

}  // namespace kor
