// Topology cells, their outlines, the input labels and the size arrows.
#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "field_viewer/render/draw_layers.h"
#include "field_viewer/scene/color_mapping.h"
#include "field_viewer/scene/profile_numbers.h"

namespace kor {

namespace {

struct Corner {
  double x, y;
};

// Corners 1 to 4 in order; each edge joins one corner to the next, and corner 4 back to corner 1.
void CellCorners(const FieldScene& sc, int i, Corner (&p)[4]) {
  p[0] = {sc.CellX1[i], sc.CellY1[i]};
  p[1] = {sc.CellX2[i], sc.CellY2[i]};
  p[2] = {sc.CellX3[i], sc.CellY3[i]};
  p[3] = {sc.CellX4[i], sc.CellY4[i]};
}

// All eight corner arrays must match CellKind's length, and an empty set counts as no cells.
bool HasCells(const FieldScene& sc) {
  const std::size_t n = sc.CellKind.size();
  for (const std::vector<double>* a : {&sc.CellX1, &sc.CellX2, &sc.CellX3, &sc.CellX4, &sc.CellY1,
                                       &sc.CellY2, &sc.CellY3, &sc.CellY4}) {
    if (a->size() != n) return false;
  }
  return n > 0;
}

// Flat, each cell is one polygon at 0.02, above the field (0) and the mesh lines (0.01). In 3-D it
// is a box from −h to h: top, bottom and four sides.
void DrawCells(const DrawContext& c, bool threeD) {
  const FieldScene& sc = c.scene;
  if (!c.s.TopologySurface) return;
  const double h = sc.TopologyHeight;
  for (int i = 0; i < sc.CellCount(); ++i) {
    Corner p[4];
    CellCorners(sc, i, p);
    SetColor(TopologyColor(c.s, sc.CellKind[i]));
    if (!threeD) {
      glBegin(GL_POLYGON);
      for (const Corner& q : p) glVertex3d(q.x, q.y, 0.02);
      glEnd();
      continue;
    }
    for (double z : {h, -h}) {
      glBegin(GL_POLYGON);
      for (const Corner& q : p) glVertex3d(q.x, q.y, z);
      glEnd();
    }
    // Side e joins corner e to the next, with (e + 1) % 4 wrapping corner 3 back to corner 0.
    for (int e = 0; e < 4; ++e) {
      const Corner& a = p[e];
      const Corner& b = p[(e + 1) % 4];
      glBegin(GL_POLYGON);
      glVertex3d(a.x, a.y, -h);
      glVertex3d(a.x, a.y, h);
      glVertex3d(b.x, b.y, h);
      glVertex3d(b.x, b.y, -h);
      glEnd();
    }
  }
}

void DrawOutlines(const DrawContext& c, bool threeD) {
  const FieldScene& sc = c.scene;
  if (!c.s.TopologyLine) return;
  const double h = sc.TopologyHeight;
  // White over filled cells, the kind's colour without them.
  auto color = [&](int i) {
    if (c.s.TopologySurface) {
      glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
    } else {
      SetColor(TopologyColor(c.s, sc.CellKind[i]));
    }
  };
  // With vertical false, draws each cell's four outline edges; with vertical true, a segment from
  // each corner at z0 to the same corner at z1, the box's uprights.
  auto edges = [&](double z0, double z1, bool vertical) {
    for (int i = 0; i < sc.CellCount(); ++i) {
      Corner p[4];
      CellCorners(sc, i, p);
      color(i);
      glBegin(GL_LINES);
      for (int e = 0; e < 4; ++e) {
        const Corner& a = p[e];
        const Corner& b = vertical ? p[e] : p[(e + 1) % 4];
        glVertex3d(a.x, a.y, z0);
        glVertex3d(b.x, b.y, z1);
      }
      glEnd();
    }
  };
  // Flat outlines lie at 0.03, above the flat cells at 0.02.
  if (!threeD) return edges(0.03, 0.03, false);
  edges(h, h, false);
  edges(-h, -h, false);
  edges(-h, h, true);
}

void DrawInputLabels(const DrawContext& c, bool threeD) {
  const FieldScene& sc = c.scene;
  // Needs the BoundaryInput flag, at least one input, and label arrays at least InputCount long.
  if (!c.s.BoundaryInput || sc.InputCount < 1 ||
      sc.InputLabelX.size() < static_cast<std::size_t>(sc.InputCount) ||
      sc.InputLabelY.size() < static_cast<std::size_t>(sc.InputCount)) {
    return;
  }
  SetColor(ColorOf(c.s.ColorAxies));
  const CKorGLText text = c.AxisText();
  // In 3-D the labels sit at the boxes' top; flat, at the cells' height.
  const float z = threeD ? static_cast<float>(sc.TopologyHeight) : 0.02f;
  // A label lies at its port's own height, so the depth test would cut it
  // where the port's cell is: labels are drawn over everything.
  const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
  glDisable(GL_DEPTH_TEST);
  for (int i = 0; i < sc.InputCount; ++i) {
    // Labels count from 1: the first input reads "Inp 1".
    text.DrawText("Inp " + std::to_string(i + 1), static_cast<float>(sc.InputLabelX[i]),
                  static_cast<float>(sc.InputLabelY[i]), z);
  }
  if (depthTest) glEnable(GL_DEPTH_TEST);
}

}  // namespace

void DrawTopology(const DrawContext& c) {
  // Only modes 0 and 1 draw; cells, outlines and labels follow in that order, so later ones lie
  // over earlier ones.
  if ((c.s.Topology3D != 0 && c.s.Topology3D != 1) || !HasCells(c.scene)) return;
  const bool threeD = c.s.Topology3D == 1;
  DrawCells(c, threeD);
  DrawOutlines(c, threeD);
  DrawInputLabels(c, threeD);
}

void DrawTopologySizes(const DrawContext& c) {
  const FieldScene& sc = c.scene;
  if (c.s.Topology3D != 0 && c.s.Topology3D != 1) return;
  // Needs some topology shown, one of the two size flags set and at least one arrow; then every
  // arrow in SizeArrows is drawn, whichever flag is set.
  if ((!c.s.TopologyLine && !c.s.TopologySurface) || (!c.s.LinkListSizes && !c.s.BlockSizes) ||
      sc.SizeArrows.empty()) {
    return;
  }
  SetColor(ColorOf(c.s.ColorAxies));
  const CKorGLText text = c.AxisText();
  // In 3-D the dimension line lies at twice the box height, above the boxes' tops at h; flat, it
  // lies at the height itself.
  const double h = c.s.Topology3D == 1 ? 2.0 * sc.TopologyHeight : sc.TopologyHeight;
  const double a = sc.SizeArrowHead;
  // Each extension line rises from the height of field 0 to 3a above the dimension line.
  const double z0 = c.map.FieldToGLZ(0.0);
  for (const CKorTopSize& arrow : sc.SizeArrows) {
    const double x1 = arrow.GetX1(), y1 = arrow.GetY1(), x2 = arrow.GetX2(), y2 = arrow.GetY2();
    const double dx = x2 - x1, dy = y2 - y1;
    // The floor kFloatMin stops a division by zero when both ends coincide. (ux, uy) is the
    // direction scaled to 2a: dx 3, dy 4 and a 0.1 give length 5, ux 0.12 and uy 0.16.
    const double length = std::max(std::sqrt(dx * dx + dy * dy), kFloatMin);
    const double ux = 2.0 * a * dx / length, uy = 2.0 * a * dy / length;
    glBegin(GL_LINES);
    glVertex3d(x1, y1, z0);
    glVertex3d(x1, y1, h + 3.0 * a);
    glVertex3d(x2, y2, z0);
    glVertex3d(x2, y2, h + 3.0 * a);
    glVertex3d(x1, y1, h);
    glVertex3d(x2, y2, h);
    glEnd();
    // Each head is a triangle in the vertical plane: the tip at the end, the base 2a inward,
    // spanning ±a in z.
    glBegin(GL_POLYGON);
    glVertex3d(x1, y1, h);
    glVertex3d(x1 + ux, y1 + uy, h + a);
    glVertex3d(x1 + ux, y1 + uy, h - a);
    glEnd();
    glBegin(GL_POLYGON);
    glVertex3d(x2, y2, h);
    glVertex3d(x2 - ux, y2 - uy, h + a);
    glVertex3d(x2 - ux, y2 - uy, h - a);
    glEnd();
    // The label shows the arrow's stored length, not the measured distance, at the midpoint and at
    // the line's height.
    text.DrawText(FormatG(arrow.GetLength()), static_cast<float>((x1 + x2) / 2.0),
                  static_cast<float>((y1 + y2) / 2.0), static_cast<float>(h));
  }
}

}  // namespace kor
