/*
 * Maps field and permittivity heights in OpenGL z (about −1 .. 1) to colour levels and RGBA
 * colours. A height becomes a level position t from 0 to about 1, signed or by modulus, and t
 * picks one of the 20 level colours or a point on the ramp between the first and the last. Marker,
 * permittivity and block-kind colours share the same component conversion, differing in the colour
 * table and the alpha they use.
 */
#include "field_viewer/scene/color_mapping.h"

#include <algorithm>
#include <cmath>

namespace kor {

namespace {

// Dividing by 256 rather than 255 means no component reaches 1.0.
float Component(int c) {
  return static_cast<float>(c) / 256.0f;
}

// Values past ±1 land just outside the edge, so a scaled position still reaches the top level:
// (1.0001 + 1) / 2 · 19 is 19.0009, clamped to 19.
double ClampHeight(double x) {
  if (std::isnan(x)) return 0.0;
  if (x > 1.0) return 1.0001;
  if (x < -1.0) return -1.0001;
  return x;
}

// The level position t of a clamped height (0 .. ~1); a NaN height is 0.
double SignedPosition(double x) {
  return std::isnan(x) ? 0.0 : std::fabs((ClampHeight(x) + 1.0) / 2.0);
}
double ModulusPosition(double x) {
  return std::isnan(x) ? 0.0 : std::fabs(ClampHeight(x));
}

// Truncates t · 19: t = 0.5 gives 9 and t = 0.99 gives 18, so only t ≥ 1 reaches level 19.
int LevelOfPosition(double t) {
  return std::clamp(static_cast<int>(t * 19.0), 0, kLevelCount - 1);
}

// Colour of level position t, without alpha.
GLColor ColorAt(const ViewSettings& s, double t) {
  if (!s.ColorResolution) return ColorOf(s.ColorZField[LevelOfPosition(t)]);
  // The ramp from level 0 to level 19, in floating point.
  const ColorRef c0 = s.ColorZField[0];
  const ColorRef c19 = s.ColorZField[kLevelCount - 1];
  // Moves from a toward b by t · 256/255 of the way: with a = 0, b = 255 and t = 0.5 it gives 128
  // / 256 = 0.5.
  auto ramp = [t](int a, int b) {
    return static_cast<float>(((b - a) / 255.0 * (t * 256.0) + a) / 256.0);
  };
  return GLColor{ramp(ColorRed(c0), ColorRed(c19)), ramp(ColorGreen(c0), ColorGreen(c19)),
                 ramp(ColorBlue(c0), ColorBlue(c19)), 1.0f};
}

double PositionOf(const ViewSettings& s, double x) {
  return s.DrawFieldModulFlag ? ModulusPosition(x) : SignedPosition(x);
}

}  // namespace

GLColor ColorOf(ColorRef c) {
  return GLColor{Component(ColorRed(c)), Component(ColorGreen(c)), Component(ColorBlue(c)), 1.0f};
}

GLColor ColorOf(ColorRef c, int percent) {
  GLColor color = ColorOf(c);
  color.a = static_cast<float>(percent) / 100.0f;
  return color;
}

int FieldLevel(const ViewSettings& s, double x) {
  return LevelOfPosition(PositionOf(s, x));
}

GLColor FieldColor(const ViewSettings& s, double x) {
  GLColor c = ColorAt(s, PositionOf(s, x));
  c.a = static_cast<float>(s.Blend) / 100.0f;
  return c;
}

GLColor MarkerColor(const ViewSettings& s, double x) {
  // Always takes the modulus position, whatever the display flag, then inverts each component.
  GLColor c = ColorAt(s, ModulusPosition(x));
  c.r = 1.0f - c.r;
  c.g = 1.0f - c.g;
  c.b = 1.0f - c.b;
  c.a = static_cast<float>(s.Blend) / 100.0f;
  return c;
}

// Truncates 10·x + 10: 0 gives 10, −0.45 gives 5.5, so 5, and 0.95 gives 19.5, so 19. Below −1 the
// value becomes −1.0001, whose −0.001 truncates to 0.
int EpsLevel(double x) {
  if (std::isnan(x)) return 0;
  if (x > 1.0) return kLevelCount - 1;
  if (x < -1.0) x = -1.0001;
  return std::clamp(static_cast<int>(10.0 * x + 10.0), 0, kLevelCount - 1);
}

GLColor EpsColor(const ViewSettings& s, double x) {
  return ColorOf(s.ColorZEps[EpsLevel(x)], s.EpsBlend);
}

// Kinds not listed, 106 and 0 among them, keep the dielectric colour EpsColor.
GLColor TopologyColor(const ViewSettings& s, int kind) {
  ColorRef c = s.EpsColor;
  if (kind == 100) {
    c = s.AbsorberColor;
  } else if (kind == 101) {
    c = s.MetalColor;
  } else if (kind >= 102 && kind <= 105) {
    c = s.InputColor;
  } else if (kind == 107) {
    c = s.MagneticColor;
  }
  return ColorOf(c, s.TopologyBlend);
}

}  // namespace kor
