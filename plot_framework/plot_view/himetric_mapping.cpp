/*
 * Converts between logical units of 0.01 mm and device pixels. The constructor turns dots per inch
 * into pixels per unit; ToDevice scales, flips y and subtracts the scroll offset, and ToLogical
 * undoes that with rounding.
 */
#include "plot_framework/plot_view/himetric_mapping.h"

#include <cmath>

namespace kor {

namespace {
constexpr double kUnitsPerInch = 2540.0;  // 0.01 mm
}

HimetricMapping::HimetricMapping(double dotsPerInchX, double dotsPerInchY, QPoint scrollOffset)
    : pixelsPerUnitX_(dotsPerInchX / kUnitsPerInch),
      pixelsPerUnitY_(dotsPerInchY / kUnitsPerInch),
      offset_(scrollOffset) {}

QPointF HimetricMapping::ToDevice(int x, int y) const {
  // y is negated because logical y grows upwards. At 96 dpi with no scroll, logical (2540, -2540)
  // maps to device (96, 96).
  return {x * pixelsPerUnitX_ - offset_.x(), -y * pixelsPerUnitY_ - offset_.y()};
}

QPoint HimetricMapping::ToLogical(QPoint device) const {
  return {static_cast<int>(std::lround((device.x() + offset_.x()) / pixelsPerUnitX_)),
          static_cast<int>(std::lround(-(device.y() + offset_.y()) / pixelsPerUnitY_))};
}

int HimetricMapping::PixelsX(int units) const {
  return static_cast<int>(std::lround(units * pixelsPerUnitX_));
}

int HimetricMapping::PixelsY(int units) const {
  return static_cast<int>(std::lround(units * pixelsPerUnitY_));
}

}  // namespace kor
