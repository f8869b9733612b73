// Axes and scales, in ColorAxies at the height of the field value 0.
#include <GL/gl.h>

#include <string>

#include "field_viewer/render/draw_layers.h"
#include "field_viewer/scene/color_mapping.h"
#include "field_viewer/scene/profile_numbers.h"

namespace kor {

namespace {

// Points given in metres (x, y) and a drawing z.
struct Pen {
  // Holds a reference to the context, so a Pen must not outlive it.
  const DrawContext& c;
  void Point(double x, double y, double z) const {
    // Only x and y pass through the scene mapping from metres; z is passed through as is, so
    // callers give it in GL units, for example from FieldToGLZ.
    glVertex3d(c.map.WorldXToGL(x), c.map.WorldYToGL(y), z);
  }
  void Line(double x1, double y1, double z1, double x2, double y2, double z2) const {
    glBegin(GL_LINES);
    Point(x1, y1, z1);
    Point(x2, y2, z2);
    glEnd();
  }
  void Triangle(double x1, double y1, double z1, double x2, double y2, double z2, double x3,
                double y3, double z3) const {
    // A three-point GL_POLYGON is a filled triangle; every arrow head here is drawn this way.
    glBegin(GL_POLYGON);
    Point(x1, y1, z1);
    Point(x2, y2, z2);
    Point(x3, y3, z3);
    glEnd();
  }
  void Text(const CKorGLText& t, const std::string& s, double x, double y, double z) const {
    t.DrawText(s, static_cast<float>(c.map.WorldXToGL(x)), static_cast<float>(c.map.WorldYToGL(y)),
               static_cast<float>(z));
  }
};

// Centre (cx, cy) and extent (wx, wy) of the settings' x/y window in metres, plus z0, the GL
// height of field value 0. Arrow heads are sized as fractions of wx and wy so they scale with the
// window: for Xmin 0 and Xmax 0.04, cx is 0.02, wx is 0.04, and a head's half-width is 0.02·0.04 =
// 0.0008 m.
struct Window {
  double cx, cy, wx, wy, z0;
  explicit Window(const DrawContext& c)
      : cx((c.s.Xmin + c.s.Xmax) / 2.0),
        cy((c.s.Ymin + c.s.Ymax) / 2.0),
        wx(c.s.Xmax - c.s.Xmin),
        wy(c.s.Ymax - c.s.Ymin),
        z0(c.map.FieldToGLZ(0.0)) {}
};

// A vertical bar at (x, y) from −Zmax to Zmax of the field range, with
// heads at both ends, and its two end texts.
void DrawZBar(const DrawContext& c, double x, double y, const std::string& low,
              const std::string& high) {
  const Pen pen{c};
  const Window w(c);
  // The bar always spans ±Zmax, also when DrawScales calls it for the Eps range; only the texts
  // vary.
  const double zMax = c.s.Zmax;
  const double top = c.map.FieldToGLZ(zMax);
  const double bottom = c.map.FieldToGLZ(-zMax);
  pen.Line(x, y, bottom, x, y, top);
  // The head base sits at 96 % of the end's value, so the tip is exactly at the end and each head
  // points outward: for Zmax 2, the bases are at field values 1.92 and −1.92.
  for (double end : {zMax, -zMax}) {
    const double tip = c.map.FieldToGLZ(end);
    const double base = c.map.FieldToGLZ(0.96 * end);
    // A triangle in the x–z plane at fixed y, with a half-width of 2 % of the window width.
    pen.Triangle(x - 0.02 * w.wx, y, base, x, y, tip, x + 0.02 * w.wx, y, base);
  }
  const CKorGLText text = c.AxisText();
  // The low text sits at the height of Zmin, which is the bar's bottom only when Zmin equals
  // −Zmax.
  pen.Text(text, low, x, y, c.map.FieldToGLZ(c.s.Zmin));
  pen.Text(text, high, x, y, top);
}

}  // namespace

void DrawAxes(const DrawContext& c) {
  // Axes are drawn only when DrFlAxies is nonzero; DrawScales has no such overall switch.
  if (!c.s.DrFlAxies) return;
  SetColor(ColorOf(c.s.ColorAxies));
  const Pen pen{c};
  const Window w(c);
  const double xMax = c.s.Xmax, yMax = c.s.Ymax;
  // The Y axis runs from the window centre to the top edge at the height of field 0; its head is 4
  // % of wy long and 2 % of wx wide on each side.
  pen.Line(w.cx, w.cy, w.z0, w.cx, yMax, w.z0);
  pen.Triangle(w.cx - 0.02 * w.wx, yMax - 0.04 * w.wy, w.z0, w.cx, yMax, w.z0, w.cx + 0.02 * w.wx,
               yMax - 0.04 * w.wy, w.z0);
  // The X axis runs to the right edge in the same way, with its head length taken from wx.
  pen.Line(w.cx, w.cy, w.z0, xMax, w.cy, w.z0);
  pen.Triangle(xMax - 0.04 * w.wx, w.cy - 0.02 * w.wy, w.z0, xMax, w.cy, w.z0, xMax - 0.04 * w.wx,
               w.cy + 0.02 * w.wy, w.z0);
  const double zTop = c.map.FieldToGLZ(c.s.Zmax);
  const double zHead = c.map.FieldToGLZ(0.96 * c.s.Zmax);
  // The Z axis rises only from field 0 to Zmax, with its head base at 96 % of Zmax, as in
  // DrawZBar.
  pen.Line(w.cx, w.cy, w.z0, w.cx, w.cy, zTop);
  pen.Triangle(w.cx - 0.02 * w.wx, w.cy, zHead, w.cx, w.cy, zTop, w.cx + 0.02 * w.wx, w.cy, zHead);
  const CKorGLText text = c.AxisText();
  // Each label is at its axis's tip.
  pen.Text(text, "X", xMax, w.cy, w.z0);
  pen.Text(text, "Y", w.cx, yMax, w.z0);
  pen.Text(text, "Z", w.cx, w.cy, zTop);
}

void DrawScales(const DrawContext& c) {
  SetColor(ColorOf(c.s.ColorAxies));
  const Pen pen{c};
  const Window w(c);
  // Every scale lies at the height of field 0.
  const double x0 = c.s.Xmin, x1 = c.s.Xmax, y0 = c.s.Ymin, y1 = c.s.Ymax, z = w.z0;
  const std::string unit = " " + c.frame.longUnitName;
  if (c.s.SizeScaleX) {
    // The X dimension line lies 4 % of wy below the window; the ticks at x0 and x1 run down 8 % of
    // wy from the window's edge, so they cross it.
    const double y = y0 - 0.04 * w.wy;
    pen.Line(x0, y, z, x1, y, z);
    pen.Triangle(x1 - 0.04 * w.wx, y - 0.02 * w.wy, z, x1, y, z, x1 - 0.04 * w.wx, y + 0.02 * w.wy,
                 z);
    pen.Triangle(x0 + 0.04 * w.wx, y - 0.02 * w.wy, z, x0, y, z, x0 + 0.04 * w.wx, y + 0.02 * w.wy,
                 z);
    pen.Line(x0, y0, z, x0, y0 - 0.08 * w.wy, z);
    pen.Line(x1, y0, z, x1, y0 - 0.08 * w.wy, z);
    // The number is the window's width in the frame's long unit: for wx 0.04 and longUnitScale
    // 0.001, FormatG gets 40.
    pen.Text(c.AxisText(), FormatG(w.wx / c.frame.longUnitScale) + unit, (x0 + x1) / 2.0, y, z);
  }
  if (c.s.SizeScaleY) {
    // The Y dimension line lies 4 % of wx left of the window, with ticks running out 8 % of wx.
    const double x = x0 - 0.04 * w.wx;
    pen.Line(x, y0, z, x, y1, z);
    pen.Triangle(x - 0.02 * w.wx, y1 - 0.04 * w.wy, z, x, y1, z, x + 0.02 * w.wx, y1 - 0.04 * w.wy,
                 z);
    pen.Triangle(x - 0.02 * w.wx, y0 + 0.04 * w.wy, z, x, y0, z, x + 0.02 * w.wx, y0 + 0.04 * w.wy,
                 z);
    pen.Line(x0, y0, z, x0 - 0.08 * w.wx, y0, z);
    pen.Line(x0, y1, z, x0 - 0.08 * w.wx, y1, z);
    pen.Text(c.AxisText(), FormatG(w.wy / c.frame.longUnitScale) + unit, x, (y0 + y1) / 2.0, z);
  }
  // Each bar says which range it is only when both are shown.
  const bool both = c.s.FieldZScale && c.s.EpsZScale;
  // The field bar stands at the lower left corner (x0, y0), the Eps bar at the upper left corner
  // (x0, y1).
  if (c.s.FieldZScale) {
    const std::string tag = both ? "Field " : "";
    DrawZBar(c, x0, y0, tag + FormatG(c.s.Zmin), tag + FormatG(c.s.Zmax));
  }
  if (c.s.EpsZScale) {
    const std::string tag = both ? "Eps " : "";
    DrawZBar(c, x0, y1, tag + FormatG(c.s.EpsZmin), tag + FormatG(c.s.EpsZmax));
  }
}

}  // namespace kor
