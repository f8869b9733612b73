#pragma once
// Mappings from grid positions, metres and values to drawing coordinates.
// The visible window spans −1.0 to 1.5 times the proportional factor along
// X and Y; a value range maps to −1 .. 1.

#include "field_viewer/scene/field_scene.h"
#include "field_viewer/scene/view_settings.h"

namespace kor {

// Reads the settings' window and ranges and the scene's step and factors.
class SceneMapping {
 public:
  SceneMapping(const ViewSettings& s, const FieldScene& scene) : s_(s), scene_(scene) {}

  double GridXToGL(int k) const;
  double GridYToGL(int j) const;
  // x and y in metres from the grid's first column and row.
  double WorldXToGL(double x) const;
  double WorldYToGL(double y) const;
  // A NaN value is drawn at the bottom of the range, infinities at its ends
  // (RangeToGLZ).
  double FieldToGLZ(double v) const;
  double EpsToGLZ(double v) const;
  // Window index of the point (x, y) in metres; 0 with an error, without a
  // field or with a step below the float minimum.
  int GridIndexInWindow(double x, double y) const;

 private:
  const ViewSettings& s_;
  const FieldScene& scene_;
};

// The value v within [low, high] as −1 .. 1; NaN gives −1, and what
// overflows gives ±1.
double RangeToGLZ(double v, double low, double high);

}  // namespace kor
