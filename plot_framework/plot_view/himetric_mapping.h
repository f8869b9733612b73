#pragma once
// The one conversion between the plot's logical units (0.01 mm, y growing
// upwards from the view's top) and a device's pixels, for a device of the
// given resolution whose visible part starts at a scroll offset.

#include <QPoint>
#include <QPointF>

namespace kor {

class HimetricMapping {
 public:
  // dotsPerInch of the device; scroll offset in device pixels.
  HimetricMapping(double dotsPerInchX, double dotsPerInchY, QPoint scrollOffset = {});

  QPointF ToDevice(int x, int y) const;
  QPoint ToLogical(QPoint device) const;
  // A logical length along x in device pixels.
  double Length(double units) const { return units * pixelsPerUnitX_; }
  // Logical size in device pixels (scroll sizes).
  int PixelsX(int units) const;
  int PixelsY(int units) const;

 private:
  double pixelsPerUnitX_;
  double pixelsPerUnitY_;
  QPoint offset_;
};

}  // namespace kor
