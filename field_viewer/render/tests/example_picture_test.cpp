// Pictures of the field and topology that a solver run of a shipped example
// wrote (a 40 × 20 mm line, inputs at both ends, an insert of permittivity
// 2 from 15 to 25 mm). Each is saved as a PNG under the build tree for a
// person to look at, and checked at places found with the camera model.

#include <gtest/gtest.h>

#include <QDir>
#include <string>

#include "field_viewer/ornavu_doc.h"
#include "field_viewer/render/tests/render_test_support.h"
#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"

using namespace kor;

namespace {

using render_test::Byte;
using render_test::CountColour;
using render_test::CountLit;
using render_test::Pixel;
using render_test::Project;

constexpr int kWidth = 640;
constexpr int kHeight = 480;

class ExamplePicture : public testing::Test {
 protected:
  void SetUp() override {
    render_test::EnsureGuiApplication();
    doc_.SetPathName(std::string(KOR_FIELD_EXAMPLE_DIR) + "/waveguide_two_ports.ex");
    doc_.OpenFieldFile();
    ASSERT_FALSE(doc_.GetError().IsError()) << doc_.GetError().GetText();
    ASSERT_TRUE(context_.Create(kWidth, kHeight)) << context_.Error();
    InitContextState();
    QDir().mkpath(QStringLiteral(KOR_PICTURE_DIR));
  }

  // Loads the topology, builds the scene and draws it into name.png.
  QImage Picture(ViewSettings& s, const char* name) {
    LoadTopology(s, scene_, doc_.GetPathName(), doc_.GetDelta());
    const FieldFrame frame = FrameOf(doc_);
    BuildFieldMesh(s, scene_, frame);
    EXPECT_FALSE(scene_.Error.IsError()) << scene_.Error.GetText();
    RenderScene(s, scene_, frame, RenderTarget{kWidth, kHeight, 96});
    const QImage image = context_.ReadPixels();
    const QString path = QStringLiteral(KOR_PICTURE_DIR "/") + QString::fromUtf8(name) + ".png";
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    return image;
  }

  Pixel At(const ViewSettings& s, double xMetres, double yMetres, double z) const {
    const SceneMapping map(s, scene_);
    return Project(map.WorldXToGL(xMetres), map.WorldYToGL(yMetres), z, kWidth, kHeight);
  }

  COrnavuDoc doc_;
  FieldScene scene_;
  EglOffscreenContext context_;
};

TEST_F(ExamplePicture, FlatMapWithTopologyLabelsAxesAndScales) {
  ViewSettings s;
  s.DrFlSurface = 1;
  s.DrFlLine = 0;
  s.DrFlAxies = 1;
  s.SizeScaleX = s.SizeScaleY = 1;
  s.FieldZScale = 1;
  s.BlockSizes = 1;
  const QImage image = Picture(s, "example_map_2d");
  EXPECT_EQ(scene_.InputCount, 2);
  // Input cells in their colour, the insert's outline cells in the
  // dielectric colour, and texts, axes and scales in the axis colour.
  EXPECT_GT(CountColour(image, s.InputColor), 100);
  EXPECT_GT(CountColour(image, s.EpsColor), 100);
  EXPECT_GT(CountColour(image, s.ColorAxies), 200);
  // The field fills the window: at its middle, any level colour.
  EXPECT_GT(CountLit(image), kWidth * kHeight / 4);
  // The insert's left edge at x = 15 mm, half way up: its colour.
  const Pixel edge = At(s, 0.015, 0.005, 0.02);
  const QRgb c = image.pixel(edge.x, edge.row);
  EXPECT_NEAR(qGreen(c), Byte(ColorGreen(s.EpsColor)), 2);
  EXPECT_NEAR(qBlue(c), Byte(ColorBlue(s.EpsColor)), 2);
}

TEST_F(ExamplePicture, RotatedSurfaceIn3D) {
  ViewSettings s;
  s.Fl23D = 1;
  s.DrFlSurface = 1;
  s.DrFlLine = 0;
  s.TopologySurface = s.TopologyLine = 0;
  s.XAngle = -55.0f;
  s.ZAngle = -20.0f;
  s.ZTranslate = -5.0f;
  const QImage image = Picture(s, "example_surface_3d");
  // The surface's heights are its colours: many levels are seen.
  int levels = 0;
  for (ColorRef c : s.ColorZField) levels += CountColour(image, c) > 10;
  EXPECT_GE(levels, 8);
  // Tilted back, the surface with its hills still spans many rows.
  int firstRow = kHeight, lastRow = -1;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if ((image.pixel(x, y) & 0xFFFFFF) == 0) continue;
      firstRow = std::min(firstRow, y);
      lastRow = std::max(lastRow, y);
    }
  }
  ASSERT_GE(lastRow, firstRow);
  EXPECT_GT(lastRow - firstRow, 100);
}

TEST_F(ExamplePicture, TopologyBoxesWithSizeArrows) {
  ViewSettings s;
  s.Fl23D = 1;
  s.DrFlSurface = 1;
  s.DrFlLine = 0;
  s.Topology3D = 1;
  s.LinkListSizes = 1;
  s.BlockSizes = 1;
  s.XAngle = -50.0f;
  s.ZTranslate = -5.0f;
  const QImage image = Picture(s, "example_topology_3d");
  // The link arrows of the second input and the insert, and the sizes of
  // the insert and both inputs.
  EXPECT_GE(scene_.SizeArrowCount(), 4);
  EXPECT_GT(CountColour(image, s.InputColor), 100);
  EXPECT_GT(CountColour(image, s.EpsColor), 100);
  // Topology3D = 2 draws neither boxes nor arrows: no input or dielectric
  // colour, and the axis colour (also that of field level 18) only where
  // the field has it.
  s.Topology3D = 2;
  const QImage none = Picture(s, "example_topology_hidden");
  EXPECT_EQ(CountColour(none, s.InputColor), 0);
  EXPECT_EQ(CountColour(none, s.EpsColor), 0);
  EXPECT_GT(CountColour(image, s.ColorAxies), CountColour(none, s.ColorAxies) + 200);
}

TEST_F(ExamplePicture, PermittivityLayer) {
  ViewSettings s;
  s.Fl23D = 2;  // no field
  s.EpsSurface = 1;
  s.TopologySurface = s.TopologyLine = 0;
  s.EpsZScale = 1;
  const QImage image = Picture(s, "example_permittivity");
  // The solver's grid holds 1 in the air and 3 inside the insert (2 and 1.5
  // on its edges): the automatic range is 0 .. 3, so the air is at height
  // −1/3, level int(10 · −1/3 + 10) = 6, and the insert at level 19; both
  // at 80 % over black.
  EXPECT_EQ(s.EpsZmin, 0.0);
  EXPECT_EQ(s.EpsZmax, 3.0);
  const ColorRef air = s.ColorZEps[6];
  const ColorRef insert = s.ColorZEps[19];
  render_test::ExpectPixel(image, At(s, 0.005, 0.01, 0.0), Byte(ColorRed(air), 0.8),
                           Byte(ColorGreen(air), 0.8), Byte(ColorBlue(air), 0.8));
  render_test::ExpectPixel(image, At(s, 0.020, 0.01, 0.0), Byte(ColorRed(insert), 0.8),
                           Byte(ColorGreen(insert), 0.8), Byte(ColorBlue(insert), 0.8));
  // The scale's top value in the axis colour.
  EXPECT_GT(CountColour(image, s.ColorAxies), 10);
}

}  // namespace
