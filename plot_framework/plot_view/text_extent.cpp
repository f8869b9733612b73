#include "plot_framework/plot_view/text_extent.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>

#include "plot_framework/plot_view/himetric_mapping.h"
#include "plot_framework/plot_view/plot_renderer.h"

namespace kor {

TextExtent::TextExtent(const FontSpec& font) : font_(QString::fromStdString(font.face)) {
  // Measured where whole pixel sizes round least (a coarse device draws its
  // fonts a little smaller, never larger), with a twentieth to spare for
  // hinting.
  QImage probeImage(1, 1, QImage::Format_RGB32);
  QPainter probe(&probeImage);
  const HimetricMapping mapping(1200, 1200);
  font_.setPixelSize(
      std::max(1, static_cast<int>(mapping.Length(TextHeightUnits(font, mapping, probe)))));
  const long weight = font.weight > 0 ? font.weight : long{QFont::Normal};
  font_.setWeight(static_cast<QFont::Weight>(std::clamp<long>(weight, 1, 1000)));
  font_.setItalic(font.italic != 0);
  unitsPerPixel_ = 1.05 / mapping.Length(1.0);
  height_ = static_cast<int>(QFontMetricsF(font_).height() * unitsPerPixel_ + 0.5);
}

int TextExtent::Width(const std::string& text) const {
  const QFontMetricsF metrics(font_);
  return static_cast<int>(
      metrics.horizontalAdvance(QString::fromLocal8Bit(text.c_str())) * unitsPerPixel_ + 0.5);
}

int TextExtent::Widest(const std::vector<std::string>& texts) const {
  int widest = 0;
  for (const std::string& text : texts) widest = std::max(widest, Width(text));
  return widest;
}

}  // namespace kor
