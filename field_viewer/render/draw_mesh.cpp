// The field and permittivity meshes and the value marker.
#include <GL/gl.h>

#include "field_viewer/render/draw_layers.h"
#include "field_viewer/scene/color_mapping.h"

namespace kor {

namespace {

// One grid layer: its heights, its colour and its flags.
struct MeshLayer {
  // Refers into the scene's arrays, so a layer must not outlive the scene.
  const std::vector<double>& heights;
  // Maps a height to its colour; called once for each vertex drawn.
  GLColor (*color)(const ViewSettings&, double);
  int surface;
  int lines;
};

// x and y are taken directly from the scene, unmapped; z is the vertex's height in 3-D and flatZ
// otherwise.
void Vertex(const DrawContext& c, const MeshLayer& m, std::size_t i, bool threeD, double flatZ) {
  glVertex3d(c.scene.VertexX[i], c.scene.VertexY[i], threeD ? m.heights[i] : flatZ);
}

// The grid is valid only when NX·NY is above zero and the heights and both vertex arrays each hold
// exactly that many entries; a 3 × 2 grid needs 6 in each. Any mismatch draws nothing.
bool HasMesh(const DrawContext& c, const MeshLayer& m) {
  const std::size_t n = static_cast<std::size_t>(c.scene.WindowNX) * c.scene.WindowNY;
  return n > 0 && m.heights.size() == n && c.scene.VertexX.size() == n &&
         c.scene.VertexY.size() == n;
}

void DrawSurface(const DrawContext& c, const MeshLayer& m, bool threeD) {
  if (!m.surface || !HasMesh(c, m)) return;
  const std::size_t nx = c.scene.WindowNX;
  // The grid is row-major, index k + nx·j. Each cell's quad walks i, i+1, i+1+nx, i+nx around its
  // corners: for nx 3, cell (0, 0) uses 0, 1, 4, 3.
  for (int j = 0; j + 1 < c.scene.WindowNY; ++j) {
    for (std::size_t k = 0; k + 1 < nx; ++k) {
      const std::size_t i = k + nx * j;
      glBegin(GL_POLYGON);
      for (std::size_t p : {i, i + 1, i + 1 + nx, i + nx}) {
        SetColor(m.color(c.s, m.heights[p]));
        Vertex(c, m, p, threeD, 0.0);
      }
      glEnd();
    }
  }
}

void DrawLines(const DrawContext& c, const MeshLayer& m, bool threeD) {
  if (!m.lines || !HasMesh(c, m)) return;
  const std::size_t nx = c.scene.WindowNX;
  const std::size_t ny = c.scene.WindowNY;
  // White over a surface, level colours without one.
  if (m.surface) glColor4f(1.0f, 1.0f, 1.0f, 0.8f);
  auto point = [&](std::size_t p) {
    if (!m.surface) SetColor(m.color(c.s, m.heights[p]));
    // Flat lines lie at 0.01, just above the flat surface at 0, so they pass the depth test; in
    // 3-D they share the surface's heights.
    Vertex(c, m, p, threeD, 0.01);
  };
  // A segment joins each pair of neighbours along every row, then along every column.
  for (std::size_t j = 0; j < ny; ++j) {
    glBegin(GL_LINES);
    for (std::size_t k = 0; k + 1 < nx; ++k) {
      point(k + nx * j);
      point(k + 1 + nx * j);
    }
    glEnd();
  }
  for (std::size_t k = 0; k < nx; ++k) {
    glBegin(GL_LINES);
    for (std::size_t j = 0; j + 1 < ny; ++j) {
      point(k + nx * j);
      point(k + nx * (j + 1));
    }
    glEnd();
  }
}

// A flat diamond of four facets around the marker cell, each a top and a
// bottom triangle joining two neighbours with the centre, and a side.
void DrawValueMarker(const DrawContext& c, bool threeD) {
  const FieldScene& sc = c.scene;
  // Built only to check the grid with HasMesh; its surface flag is unused here.
  const MeshLayer field{sc.FieldHeights, FieldColor, 1, 0};
  if (!sc.ValueMode || !sc.MarkerPlaced || !HasMesh(c, field)) return;
  // Each vertex is raised or lowered by 0.01, so the diamond's top and bottom straddle the
  // surface.
  auto vertex = [&](int i, double offset) {
    SetColor(MarkerColor(c.s, sc.FieldHeights[i]));
    glVertex3d(sc.VertexX[i], sc.VertexY[i], (threeD ? sc.FieldHeights[i] : 0.0) + offset);
  };
  // The neighbours go round left, up, right, down; each facet pairs two in turn, the last closing
  // back to left.
  const int facets[4][2] = {{sc.MarkerLeft, sc.MarkerUp},
                            {sc.MarkerUp, sc.MarkerRight},
                            {sc.MarkerRight, sc.MarkerDown},
                            {sc.MarkerDown, sc.MarkerLeft}};
  for (const auto& f : facets) {
    for (double side : {0.01, -0.01}) {
      glBegin(GL_POLYGON);
      vertex(f[0], side);
      vertex(f[1], side);
      vertex(sc.MarkerCentre, side);
      glEnd();
    }
    // The side quad joins the two offset copies of the facet's outer edge.
    glBegin(GL_POLYGON);
    vertex(f[0], 0.01);
    vertex(f[1], 0.01);
    vertex(f[1], -0.01);
    vertex(f[0], -0.01);
    glEnd();
  }
}

// A layer in its drawing mode: 0 flat, 1 at its heights, others nothing.
bool DrawLayer(const DrawContext& c, const MeshLayer& m, int mode) {
  // Other modes return false, and DrawField then skips the marker.
  if (mode != 0 && mode != 1) return false;
  DrawSurface(c, m, mode == 1);
  DrawLines(c, m, mode == 1);
  return true;
}

}  // namespace

void DrawField(const DrawContext& c) {
  const MeshLayer field{c.scene.FieldHeights, FieldColor, c.s.DrFlSurface, c.s.DrFlLine};
  // The marker is drawn only when the field layer was drawn, at the field's heights in mode 1.
  if (DrawLayer(c, field, c.s.Fl23D)) DrawValueMarker(c, c.s.Fl23D == 1);
}

void DrawEps(const DrawContext& c) {
  DrawLayer(c, MeshLayer{c.scene.EpsHeights, EpsColor, c.s.EpsSurface, c.s.EpsLine}, c.s.Eps3D);
}

}  // namespace kor
