#pragma once
// Colours of the scene as the renderer hands them to OpenGL: a colour
// component c becomes c / 256 (so 255 shows as 0.99609375), alpha a
// percentage / 100. A NaN value maps to level 0 in every function.

#include "field_viewer/scene/view_settings.h"

namespace kor {

struct GLColor {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;
};

GLColor ColorOf(ColorRef c);
GLColor ColorOf(ColorRef c, int percent);

// Level 0..19 of a field height x (OpenGL z): |x| in the modulus display,
// |(x + 1) / 2| in the signed one, x clamped to ±1.0001 first.
int FieldLevel(const ViewSettings& s, double x);
// The field colour of a height: the level colour, or with ColorResolution
// the 256-step ramp from level 0 to level 19; alpha Blend.
GLColor FieldColor(const ViewSettings& s, double x);
// The marker's colour: the inverse of the colour of |x|; alpha Blend.
GLColor MarkerColor(const ViewSettings& s, double x);
// Level 0..19 of a permittivity height: int(10·x + 10), above 1 level 19.
int EpsLevel(double x);
GLColor EpsColor(const ViewSettings& s, double x);
// By block kind: 100 absorber, 101 metal, 102..105 input, 107 magnetic
// wall, any other dielectric; alpha TopologyBlend.
GLColor TopologyColor(const ViewSettings& s, int kind);

}  // namespace kor
