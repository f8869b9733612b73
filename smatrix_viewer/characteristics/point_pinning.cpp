#include "smatrix_viewer/characteristics/point_pinning.h"

#include <algorithm>

namespace kor {

namespace {
// A pinned point lies where another is; whether the line comes to it stays.
void PinTo(LogicalPoint& point, const LogicalPoint& place) {
  point.x = place.x;
  point.y = place.y;
}
}  // namespace

int PinPointsToXRange(std::span<const double> worldX, std::span<LogicalPoint> points, double xmin,
                      double xmax) {
  const size_t count = std::min(worldX.size(), points.size());
  int shown = 0;
  for (size_t j = 0; j < count; ++j) {
    ++shown;
    if (worldX[j] < xmin) {
      --shown;
      if (j == 0) {
        // Later points are still their own here, so the first one in range
        // lends its own logical point.
        for (size_t k = 1; k < count; ++k) {
          if (worldX[k] >= xmin) {
            PinTo(points[0], points[k]);
            break;
          }
        }
      } else {
        PinTo(points[j], points[j - 1]);
      }
    }
    if (worldX[j] > xmax) {
      --shown;
      if (j > 0) PinTo(points[j], points[j - 1]);
    }
  }
  return shown;
}

}  // namespace kor
