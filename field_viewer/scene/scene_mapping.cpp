/*
 * Converts grid indices, metre positions and values into the drawing coordinates of the scene. X
 * and Y are scaled by the view's window width and the scene's scale factors, values by their
 * range, and a metre position is turned back into a window index.
 */
#include "field_viewer/scene/scene_mapping.h"

#include <cmath>

namespace kor {

double SceneMapping::GridXToGL(int k) const {
  // Column k lies k·Delta metres from the grid start; as a window fraction, 0 maps to −ScaleX and
  // 1 to 1.5·ScaleX, since 2.5 · (1 − 0.4) = 1.5.
  return 2.5 * scene_.ScaleX * (k * scene_.Delta / (s_.Xmax - s_.Xmin) - 0.4);
}

double SceneMapping::GridYToGL(int j) const {
  return 2.5 * scene_.ScaleY * (j * scene_.Delta / (s_.Ymax - s_.Ymin) - 0.4);
}

double SceneMapping::WorldXToGL(double x) const {
  return 2.5 * scene_.ScaleX * ((x - s_.Xmin) / (s_.Xmax - s_.Xmin) - 0.4);
}

double SceneMapping::WorldYToGL(double y) const {
  return 2.5 * scene_.ScaleY * ((y - s_.Ymin) / (s_.Ymax - s_.Ymin) - 0.4);
}

double RangeToGLZ(double v, double low, double high) {
  if (std::isinf(v)) return v > 0 ? 1.0 : -1.0;
  // A range near the double limit can overflow on the way.
  const double z = 2.0 * ((v - low) / (high - low) - 0.5);
  // NaN comes from a NaN v or from a zero-width range with v equal to low.
  if (std::isnan(z)) return -1.0;
  if (std::isinf(z)) return z > 0 ? 1.0 : -1.0;
  return z;
}

double SceneMapping::FieldToGLZ(double v) const {
  return RangeToGLZ(v, s_.Zmin, s_.Zmax);
}

double SceneMapping::EpsToGLZ(double v) const {
  return RangeToGLZ(v, s_.EpsZmin, s_.EpsZmax);
}

int SceneMapping::GridIndexInWindow(double x, double y) const {
  if (scene_.Error.IsError() || scene_.FieldHeights.empty() || scene_.Delta < kFloatMin) return 0;
  // Each coordinate is truncated to whole steps: with Xmin = Ymin = 0, Delta 0.1 and WindowNX 10,
  // the point (0.25, 0.31) gives 2 + 3·10 = 32.
  return static_cast<int>((x - s_.Xmin) / scene_.Delta) +
         static_cast<int>((y - s_.Ymin) / scene_.Delta) * scene_.WindowNX;
}

}  // namespace kor
