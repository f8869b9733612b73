// The renderer's pictures read back from an offscreen context and compared
// with colours worked out from the level tables and the blending rule, at
// places found with an independent camera model.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "field_viewer/render/tests/render_test_support.h"
#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/tests/scene_test_support.h"

using namespace kor;

namespace {

using render_test::Byte;
using render_test::ExpectPixel;
using render_test::Pixel;
using render_test::PixelTest;
using render_test::Project;

// A frame of value(i, j) with the step 1 mm.
struct Frame : scene_test::OwnedFrame {
  Frame(int nX, int nY, const std::function<double(int, int)>& value)
      : OwnedFrame(nX, nY, 0.001, value) {}
};

// Flat field surface, no lines, the fixed range 0 .. 1.
ViewSettings SurfaceSettings() {
  ViewSettings s;
  s.Proportional = 0;
  s.FlZSize = 0;
  s.Zmin = 0.0;
  s.Zmax = 1.0;
  s.DrFlSurface = 1;
  s.DrFlLine = 0;
  return s;
}

// The value of level m in the range 0 .. 1.
double LevelValue(int m) {
  return (m + 0.5) / 19.0;
}

// The middle of window cell (k, j) in drawing coordinates.
Pixel CellCentre(const FieldScene& sc, int k, int j, double z = 0.0) {
  const int nx = sc.WindowNX;
  const int i = k + nx * j;
  return Project((sc.VertexX[i] + sc.VertexX[i + 1]) / 2.0,
                 (sc.VertexY[i] + sc.VertexY[i + nx]) / 2.0, z);
}

TEST_F(PixelTest, LinearRampShowsTheLevelColours) {
  // Columns 2m and 2m + 1 hold level m: the cell between them is that level.
  Frame f(40, 4, [](int i, int) { return LevelValue(i / 2); });
  ViewSettings s = SurfaceSettings();
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  const QImage image = Draw(s, scene);
  for (int m = 0; m < 20; ++m) {
    SCOPED_TRACE(testing::Message() << "level " << m);
    const ColorRef c = s.ColorZField[m];
    ExpectPixel(image, CellCentre(scene, 2 * m, 1), Byte(ColorRed(c)), Byte(ColorGreen(c)),
                Byte(ColorBlue(c)));
  }
}

TEST_F(PixelTest, RampResolutionBlendsLevel0IntoLevel19) {
  Frame f(40, 4, [](int i, int) { return i < 20 ? 0.0 : 1.0; });
  ViewSettings s = SurfaceSettings();
  s.ColorResolution = 1;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  const QImage image = Draw(s, scene);
  const ColorRef c0 = s.ColorZField[0];
  const ColorRef c19 = s.ColorZField[19];
  ExpectPixel(image, CellCentre(scene, 5, 1), Byte(ColorRed(c0)), Byte(ColorGreen(c0)),
              Byte(ColorBlue(c0)));
  // t = 1.0001 at the top: ((c19 − c0) / 255 · 256.0256 + c0) / 256.
  auto top = [](int a, int b) { return ((b - a) / 255.0 * 1.0001 * 256.0 + a) / 256.0 * 255.0; };
  ExpectPixel(image, CellCentre(scene, 30, 1), top(ColorRed(c0), ColorRed(c19)),
              top(ColorGreen(c0), ColorGreen(c19)), top(ColorBlue(c0), ColorBlue(c19)));
}

TEST_F(PixelTest, FieldModeTwoDrawsNothing) {
  Frame f(10, 10, [](int i, int j) { return (i + j) / 18.0; });
  ViewSettings s = SurfaceSettings();
  s.DrFlLine = 1;
  s.Fl23D = 2;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  const QImage image = Draw(s, scene);
  EXPECT_EQ(render_test::CountLit(image), 0);
}

TEST_F(PixelTest, LinesAreWhiteOverTheSurface) {
  Frame f(5, 5, [](int, int) { return LevelValue(3); });
  ViewSettings s = SurfaceSettings();
  s.DrFlLine = 1;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  const QImage image = Draw(s, scene);
  const ColorRef c = s.ColorZField[3];
  // Between the lines: the surface.
  ExpectPixel(image, CellCentre(scene, 1, 1), Byte(ColorRed(c)), Byte(ColorGreen(c)),
              Byte(ColorBlue(c)));
  // On the line of column 2, half way up a cell: white at 0.8 over it.
  const Pixel onLine =
      Project(scene.VertexX[2], (scene.VertexY[5] + scene.VertexY[10]) / 2.0, 0.01);
  int best = onLine.x;
  for (int x = onLine.x - 2; x <= onLine.x + 2; ++x) {
    if (qRed(image.pixel(x, onLine.row)) > qRed(image.pixel(best, onLine.row))) best = x;
  }
  ExpectPixel(image, Pixel{best, onLine.row}, 0.8 * 255 + 0.2 * Byte(ColorRed(c)),
              0.8 * 255 + 0.2 * Byte(ColorGreen(c)), 0.8 * 255 + 0.2 * Byte(ColorBlue(c)));
  // Without the surface the lines carry the level colour.
  s.DrFlSurface = 0;
  const QImage lines = Draw(s, scene);
  best = onLine.x;
  for (int x = onLine.x - 2; x <= onLine.x + 2; ++x) {
    if (qGreen(lines.pixel(x, onLine.row)) > qGreen(lines.pixel(best, onLine.row))) best = x;
  }
  ExpectPixel(lines, Pixel{best, onLine.row}, Byte(ColorRed(c)), Byte(ColorGreen(c)),
              Byte(ColorBlue(c)));
}

// One square cell of kind from −0.4 to 0.4 in x and y.
void AddSquareCell(FieldScene& scene, int kind) {
  scene.CellKind = {kind};
  scene.CellX1 = scene.CellX2 = {-0.4};
  scene.CellX3 = scene.CellX4 = {0.4};
  scene.CellY1 = scene.CellY4 = {-0.4};
  scene.CellY2 = scene.CellY3 = {0.4};
}

TEST_F(PixelTest, MetalCellAndItsBlendOverTheField) {
  ViewSettings s = SurfaceSettings();
  FieldScene scene;
  AddSquareCell(scene, 101);
  const QImage alone = Draw(s, scene);
  // 0xD2 = 210 → 210 / 256 → 209.
  ExpectPixel(alone, Project(0.0, 0.0, 0.02), 209, 209, 209);

  Frame f(5, 5, [](int, int) { return LevelValue(12); });
  BuildFieldMesh(s, scene, f.frame);
  AddSquareCell(scene, 101);
  s.TopologyBlend = 50;
  const QImage half = Draw(s, scene);
  const ColorRef c = s.ColorZField[12];
  ExpectPixel(half, Project(0.0, 0.0, 0.02), Byte(210, 0.5, Byte(ColorRed(c))),
              Byte(210, 0.5, Byte(ColorGreen(c))), Byte(210, 0.5, Byte(ColorBlue(c))));
  // The outline is white at 0.8 over what is under its pixels: the cell or,
  // just outside its edge, the field.
  const Pixel edge = Project(-0.4, 0.0, 0.03);
  int brightest = 0;
  for (int x = edge.x - 2; x <= edge.x + 2; ++x)
    brightest = std::max(brightest, qRed(half.pixel(x, edge.row)));
  const double overCell = 0.8 * 255 + 0.2 * Byte(210, 0.5, Byte(ColorRed(c)));
  const double overField = 0.8 * 255 + 0.2 * Byte(ColorRed(c));
  EXPECT_TRUE(std::abs(brightest - overCell) <= 2.0 || std::abs(brightest - overField) <= 2.0)
      << brightest;
}

TEST_F(PixelTest, PermittivityAtItsOpacityOverBlack) {
  Frame f(5, 5, [](int, int) { return 0.5; });
  ViewSettings s = SurfaceSettings();
  s.DrFlSurface = 0;
  s.EpsSurface = 1;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  scene.EpsHeights.assign(25, 0.0);  // level 10
  scene.EpsHeights[24] = 0.95;       // level 19 at the top right point
  const QImage image = Draw(s, scene);
  const ColorRef c = s.ColorZEps[10];
  ExpectPixel(image, CellCentre(scene, 1, 1), Byte(ColorRed(c), 0.8), Byte(ColorGreen(c), 0.8),
              Byte(ColorBlue(c), 0.8));
}

TEST_F(PixelTest, ZeroHeightGivesAspectOne) {
  const double f = 1.0 / std::tan(15.0 * std::numbers::pi / 180.0);
  double m[16];
  SetViewportAndProjection(320, 0);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], f, 1e-5);
  EXPECT_NEAR(m[5], f, 1e-5);
  SetViewportAndProjection(320, 240);
  glGetDoublev(GL_PROJECTION_MATRIX, m);
  EXPECT_NEAR(m[0], f * 240.0 / 320.0, 1e-5);
  // Near 3 and far 7.
  EXPECT_NEAR(m[10], -(7.0 + 3.0) / (7.0 - 3.0), 1e-6);
  EXPECT_NEAR(m[14], -2.0 * 7.0 * 3.0 / (7.0 - 3.0), 1e-6);
  EXPECT_EQ(ProjectionAspect(320, 0), 1.0);
}

TEST_F(PixelTest, InputLabelIsDrawnInTheAxisColourAtItsPlace) {
  ViewSettings s = SurfaceSettings();
  s.TopologySurface = 0;
  s.TopologyLine = 0;
  FieldScene scene;
  AddSquareCell(scene, 102);
  scene.InputCount = 1;
  scene.InputLabelX = {-0.5};
  scene.InputLabelY = {0.3};
  const QImage image = Draw(s, scene);
  const Pixel at = Project(-0.5, 0.3, 0.02);
  // The text runs right and up from two pixels below its raster position.
  int inside = 0, outside = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      if (std::abs(qRed(c) - 254) > 2 || std::abs(qGreen(c) - 254) > 2 || qBlue(c) > 2) continue;
      const bool inBox = x >= at.x && x < at.x + 60 && y > at.row - 30 && y <= at.row + 3;
      (inBox ? inside : outside) += 1;
    }
  }
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  // Without inputs shown there is no label.
  s.BoundaryInput = 0;
  const QImage none = Draw(s, scene);
  EXPECT_EQ(none.pixel(at.x + 3, at.row - 5) & 0xFFFFFF, 0u);
}

// A label over its own input cell is whole: as many text pixels as over
// the bare field, with the cell flat or as a box.
TEST_F(PixelTest, InputLabelIsWholeOverItsCell) {
  const auto textPixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        n += std::abs(qRed(c) - 254) <= 2 && std::abs(qGreen(c) - 254) <= 2 && qBlue(c) <= 2;
      }
    }
    return n;
  };
  for (const int threeD : {0, 1}) {
    SCOPED_TRACE(threeD ? "boxes" : "flat cells");
    ViewSettings s = SurfaceSettings();
    s.Topology3D = threeD;
    FieldScene scene;
    AddSquareCell(scene, 102);
    scene.InputCount = 1;
    scene.InputLabelX = {-0.3};
    scene.InputLabelY = {0.0};
    s.TopologySurface = 0;
    s.TopologyLine = 0;
    const int bare = textPixels(Draw(s, scene));
    ASSERT_GT(bare, 20);
    s.TopologySurface = 1;
    s.TopologyLine = 1;
    EXPECT_EQ(textPixels(Draw(s, scene)), bare);
  }
}

TEST_F(PixelTest, SceneWithAnErrorDrawsNothing) {
  Frame f(5, 5, [](int, int) { return 0.5; });
  ViewSettings s = SurfaceSettings();
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  scene.Error.SetError("x");
  const QImage image = Draw(s, scene);
  ExpectPixel(image, CellCentre(scene, 1, 1), 0, 0, 255, 0.0);
}

}  // namespace
