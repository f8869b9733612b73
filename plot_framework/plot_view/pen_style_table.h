#pragma once
// The one table of graph pen styles: the plot on screen and on paper and
// every dialog sample draw a style number through it. Numbers that no style
// has are clamped to one that exists.

#include <QPen>
#include <QVector>
#include <algorithm>

#include "plot_framework/lists/graph_style.h"

namespace kor {

// Pen styles 0 to 4: solid, dash, dot, dash-dot, dash-dot-dot.
inline Qt::PenStyle QtPenStyle(int penStyle) {
  static constexpr Qt::PenStyle kStyles[kPenStyleCount] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine, Qt::DashDotDotLine};
  return kStyles[ClampPenStyle(penStyle)];
}

// The dashes of a style in pen widths, as a screen pixel wide pen draws them.
inline QVector<qreal> ScreenDashPattern(int penStyle) {
  switch (ClampPenStyle(penStyle)) {
    case 1:
      return {4, 2};
    case 2:
      return {1, 2};
    case 3:
      return {4, 2, 1, 2};
    case 4:
      return {4, 2, 1, 2, 1, 2};
    default:
      return {};
  }
}

// Sets pen's style; the dashes keep the length they have on a screen pixel
// wide pen, screenPixel device pixels, whatever the pen's width (a printer's
// hairline would otherwise dash in hundredths of a millimetre).
inline void SetScaledPenStyle(QPen& pen, int penStyle, qreal screenPixel) {
  const qreal width = std::max<qreal>(pen.widthF(), 1.0);
  QVector<qreal> dashes = ScreenDashPattern(penStyle);
  const qreal stretch = screenPixel / width;
  if (dashes.isEmpty() || stretch <= 1.0) {
    pen.setStyle(QtPenStyle(penStyle));
    return;
  }
  for (qreal& dash : dashes) dash *= stretch;
  pen.setDashPattern(dashes);
}

}  // namespace kor
