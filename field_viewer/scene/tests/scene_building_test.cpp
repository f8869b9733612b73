// Scene building: windows, ranges, proportions, heights, marker, topology
// cells and size arrows, against values worked out by hand.

#include "field_viewer/scene/scene_building.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "field_viewer/scene/color_mapping.h"
#include "field_viewer/scene/scene_mapping.h"
#include "field_viewer/scene/tests/scene_test_support.h"

using namespace kor;

namespace {

using scene_test::OutlinesOf;
using scene_test::OwnedFrame;
using viewer_test::BlockText;

constexpr double kDelta = 0.001;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double Zero(int, int) {
  return 0.0;
}

TEST(SceneBuilding, OnePointWindowIsAnError) {
  OwnedFrame f(10, 10, kDelta, Zero);
  ViewSettings s;
  s.FlXSize = 0;
  s.Xmin = 0.0031;
  s.Xmax = 0.0035;  // below one step
  FieldScene scene;
  int redraws = 0;
  scene.RedrawNow = [&] { ++redraws; };
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.Error.GetText(), "number of point along X axies < 2");
  EXPECT_EQ(redraws, 1);
  EXPECT_TRUE(scene.FieldHeights.empty());

  FieldScene second;
  s = ViewSettings();
  s.FlYSize = 0;
  s.Ymin = s.Ymax = 0.004;
  BuildFieldMesh(s, second, f.frame);
  EXPECT_EQ(second.Error.GetText(), "number of point along Y axies < 2");
}

TEST(SceneBuilding, AutomaticWindowIsTheWholeGrid) {
  OwnedFrame f(200, 3, kDelta, Zero);
  ViewSettings s;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_FALSE(scene.Error.IsError());
  EXPECT_EQ(scene.WindowNX, 200);
  EXPECT_EQ(s.Xmin, 0.0);
  EXPECT_NEAR(s.Xmax, 0.199, 1e-15);
  EXPECT_NEAR(s.Ymax, 0.002, 1e-15);
  // The window spans −1 .. 1.5 times the proportional factor.
  EXPECT_NEAR(scene.VertexX.front(), -1.0, 1e-12);
  EXPECT_NEAR(scene.VertexX[199], 1.5, 1e-12);
}

TEST(SceneBuilding, ProportionalFactors) {
  OwnedFrame f(201, 101, kDelta, Zero);  // 0.2 × 0.1
  ViewSettings s;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.ScaleX, 1.0);
  EXPECT_NEAR(scene.ScaleY, 0.5, 1e-12);
  OwnedFrame tall(101, 201, kDelta, Zero);
  BuildFieldMesh(s, scene, tall.frame);
  EXPECT_NEAR(scene.ScaleX, 0.5, 1e-12);
  EXPECT_EQ(scene.ScaleY, 1.0);
  s.Proportional = 0;
  BuildFieldMesh(s, scene, tall.frame);
  EXPECT_EQ(scene.ScaleX, 1.0);
  EXPECT_EQ(scene.ScaleY, 1.0);
}

TEST(SceneBuilding, ManualWindowStaysInsideTheGrid) {
  OwnedFrame f(20, 10, kDelta, [](int i, int j) { return i + 100.0 * j; });
  ViewSettings s;
  s.FlXSize = s.FlYSize = s.FlZSize = 0;
  s.Zmin = 0.0;
  s.Zmax = 1000.0;
  s.Xmin = 0.050;  // swapped and clamped to the last column
  s.Xmax = 0.0042;
  s.Ymin = -5.0;
  s.Ymax = 1e300;
  FieldScene scene;
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_FALSE(scene.Error.IsError()) << scene.Error.GetText();
  EXPECT_EQ(scene.WindowColumn0, 4);
  EXPECT_EQ(scene.WindowNX, 15);  // columns 4..18 (0.0042 .. 0.019)
  EXPECT_EQ(scene.WindowRow0, 0);
  EXPECT_EQ(scene.WindowNY, 10);
  // The last point of the window is column 18, row 9: 918 of 0..1000.
  EXPECT_NEAR(scene.FieldHeights.back(), 2.0 * (918.0 / 1000.0 - 0.5), 1e-12);
}

TEST(SceneBuilding, RangesWidenOverFramesUntilADoubleClick) {
  ViewSettings s;
  FieldScene scene;
  OwnedFrame first(4, 4, kDelta, [](int i, int) { return 0.2 + 0.1 * i; });  // 0.2 .. 0.5
  BuildFieldMesh(s, scene, first.frame);
  // After the Default values the range always holds −1 .. 0.
  EXPECT_EQ(s.Zmin, -1.0);
  EXPECT_NEAR(s.Zmax, 0.5, 1e-15);
  OwnedFrame second(4, 4, kDelta, [](int, int) { return 0.1; });
  BuildFieldMesh(s, scene, second.frame);
  EXPECT_EQ(s.Zmin, -1.0);
  EXPECT_NEAR(s.Zmax, 0.5, 1e-15);
  // The double click: the next build takes the window's own extremes.
  s.Zmax = -kFloatMax;
  s.Zmin = kFloatMax;
  BuildFieldMesh(s, scene, first.frame);
  EXPECT_NEAR(s.Zmin, 0.2, 1e-15);
  EXPECT_NEAR(s.Zmax, 0.5, 1e-15);
  EXPECT_NEAR(scene.FieldHeights[0], -1.0, 1e-12);
  EXPECT_NEAR(scene.FieldHeights[3], 1.0, 1e-12);
}

TEST(SceneBuilding, ModulusOfAZeroFieldAfterADoubleClick) {
  ViewSettings s;
  s.DrawFieldModulFlag = 1;
  s.Zmax = -kFloatMax;
  s.Zmin = kFloatMax;
  FieldScene scene;
  OwnedFrame f(3, 3, kDelta, Zero);
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(s.Zmax, kFloatMin);
  EXPECT_EQ(s.Zmin, -kFloatMin);
  for (double h : scene.FieldHeights) EXPECT_EQ(h, 0.0);
}

// Frames that as written would give NaN heights: a signed all-zero frame
// after a double click, a constant frame far from 0, NaN values, infinite
// values and a range beyond the double limit.
TEST(SceneBuilding, DegenerateFramesGiveFiniteHeightsAndLevels) {
  const std::vector<std::function<double(int, int)>> frames = {
      Zero,
      [](int, int) { return 5.0; },
      [](int i, int) { return i == 1 ? kNaN : 0.5; },
      [](int, int) { return kNaN; },
      [](int i, int) { return i == 0 ? std::numeric_limits<double>::infinity() : 1.0; },
      [](int i, int) { return i == 0 ? -1.7e308 : 1.7e308; },
  };
  for (std::size_t n = 0; n < frames.size(); ++n) {
    for (int modulus : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "frame " << n << " modulus " << modulus);
      ViewSettings s;
      s.DrawFieldModulFlag = modulus;
      s.Zmax = -kFloatMax;
      s.Zmin = kFloatMax;
      FieldScene scene;
      OwnedFrame f(3, 3, kDelta, frames[n]);
      BuildFieldMesh(s, scene, f.frame);
      ASSERT_EQ(scene.FieldHeights.size(), 9u);
      for (double h : scene.FieldHeights) {
        EXPECT_TRUE(std::isfinite(h)) << h;
        const int level = FieldLevel(s, h);
        EXPECT_GE(level, 0);
        EXPECT_LE(level, 19);
      }
      for (double v : scene.LevelValues) EXPECT_FALSE(std::isnan(v));
    }
  }
}

TEST(SceneBuilding, ManualZeroRangeIsWidened) {
  ViewSettings s;
  s.FlZSize = 0;
  s.Zmin = s.Zmax = 0.0;
  FieldScene scene;
  OwnedFrame f(3, 3, kDelta, Zero);
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(s.Zmin, -kFloatMin);
  EXPECT_EQ(s.Zmax, kFloatMin);
  EXPECT_EQ(scene.FieldHeights[4], 0.0);
}

TEST(SceneBuilding, LevelValues) {
  FieldScene scene;
  ViewSettings s;
  s.Zmin = -1.0;
  s.Zmax = 0.9;
  SetLevelValues(s, scene);
  EXPECT_NEAR(scene.LevelValues[0], -1.0, 1e-12);
  EXPECT_NEAR(scene.LevelValues[1], -0.9, 1e-12);
  EXPECT_NEAR(scene.LevelValues[19], 0.9, 1e-12);
  s.DrawFieldModulFlag = 1;
  s.Zmin = -0.38;
  s.Zmax = 0.38;
  int changed = 0;
  scene.LevelValuesChanged = [&] { ++changed; };
  SetLevelValues(s, scene);
  EXPECT_NEAR(scene.LevelValues[0], 0.0, 1e-12);
  EXPECT_NEAR(scene.LevelValues[1], 0.02, 1e-12);
  EXPECT_NEAR(scene.LevelValues[19], 0.38, 1e-12);
  EXPECT_EQ(changed, 1);
}

TEST(SceneBuilding, ValueMarkerAroundItsCell) {
  OwnedFrame f(5, 4, kDelta, Zero);
  ViewSettings s;
  FieldScene scene;
  scene.ValueMode = 1;
  scene.MarkerX = 0.0021;
  scene.MarkerY = 0.0011;
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_TRUE(scene.MarkerPlaced);
  EXPECT_EQ(scene.MarkerCentre, 2 + 5 * 1);
  EXPECT_EQ(scene.MarkerLeft, 1 + 5 * 1);
  EXPECT_EQ(scene.MarkerRight, 3 + 5 * 1);
  EXPECT_EQ(scene.MarkerUp, 2 + 5 * 2);
  EXPECT_EQ(scene.MarkerDown, 2 + 5 * 0);
  // Beyond the window it is brought back one step inside.
  scene.MarkerX = 1.0;
  scene.MarkerY = -1.0;
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_NEAR(scene.MarkerX, 0.003, 1e-15);
  EXPECT_NEAR(scene.MarkerY, 0.001, 1e-15);
  for (int i : {scene.MarkerLeft, scene.MarkerUp, scene.MarkerRight, scene.MarkerDown,
                scene.MarkerCentre}) {
    EXPECT_GE(i, 0);
    EXPECT_LT(i, 20);
  }
  // Too narrow a window has no marker.
  OwnedFrame narrow(2, 4, kDelta, Zero);
  BuildFieldMesh(s, scene, narrow.frame);
  EXPECT_FALSE(scene.MarkerPlaced);
}

// A metal rectangle 0..4 mm × 0..2 mm at link (3 mm, 3 mm), an input at
// x = 1 mm from 2 to 6 mm, and a block of kind 106.
std::vector<viewer_test::BlockText> Blocks() {
  return {{"RECT_STAT ", "METAL", "0.003 0.004 0 0.003 0.002 0 1 0 101 0", {}},
          {"INPUT_X ", "", "0.001 0.006 0.002 0 3e-09 0 2 0 102 0", {}},
          {"RECT_STAT ", "2", "0.001 0.004 0 0.001 0.002 0 3 0 106 0", {}}};
}

TEST(SceneBuilding, TopologyCellsOfShownKinds) {
  OwnedFrame f(11, 11, kDelta, Zero);  // 0 .. 10 mm
  ViewSettings s;
  FieldScene scene;
  scene.Outlines = OutlinesOf(Blocks(), kDelta);
  ASSERT_EQ(scene.Outlines.size(), 3u);
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_FALSE(scene.Error.IsError()) << scene.Error.GetText();
  // 4 metal cells and 1 input cell; kind 106 is never shown.
  EXPECT_EQ(scene.CellCount(), 5);
  EXPECT_EQ(scene.InputCount, 1);
  EXPECT_EQ(scene.CellKind[0], 101);
  EXPECT_EQ(scene.CellKind[4], 102);
  const SceneMapping map(s, scene);
  // The metal's first cell, corner 1 at (3 − 0.5, 3 − 0.5) mm.
  EXPECT_NEAR(scene.CellX1[0], map.WorldXToGL(0.0025), 1e-12);
  EXPECT_NEAR(scene.CellY1[0], map.WorldYToGL(0.0025), 1e-12);
  // The input label at the middle of its cell: (1, 4) mm.
  EXPECT_NEAR(scene.InputLabelX[0], 2.5 * (0.1 - 0.4), 1e-12);
  EXPECT_NEAR(scene.InputLabelY[0], 2.5 * (0.4 - 0.4), 1e-12);

  s.BoundaryMetal = 0;
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.CellCount(), 1);
  s.BoundaryInput = 0;
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.CellCount(), 0);
  EXPECT_EQ(scene.InputCount, 0);
}

TEST(SceneBuilding, CellsOutsideTheWindowAreLeftOut) {
  OwnedFrame f(11, 11, kDelta, Zero);
  ViewSettings s;
  s.FlXSize = 0;
  s.Xmin = 0.0;
  s.Xmax = 0.0012;  // 1.1 steps beyond reach x < 0.0023: the metal is out
  FieldScene scene;
  scene.Outlines = OutlinesOf(Blocks(), kDelta);
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.CellCount(), 1);
  EXPECT_EQ(scene.CellKind[0], 102);
}

// Edges that cross the whole window with every corner outside it are kept;
// cells wholly outside are not. Grid 0 .. 10 mm.
TEST(SceneBuilding, EdgesCrossingTheWindowAreKept) {
  struct Case {
    const char* what;
    BlockText block;
    double xmin, xmax, ymin, ymax;    // manual window; xmin < 0: the whole grid
    std::vector<double> leftCorners;  // x of corner 1 of the kept cells, mm
  };
  const Case cases[] = {
      // Metal x 3 .. 7, y 1 .. 9 mm seen through x 2 .. 8, y 4 .. 6 mm: both
      // side edges cross the window, the top and bottom edges stay out.
      {"zoomed metal",
       {"RECT_STAT ", "METAL", "0.003 0.004 0 0.001 0.008 0 1 0 101 0", {}},
       0.002,
       0.008,
       0.004,
       0.006,
       {2.5, 6.5}},
      // A magnetic wall wider than the grid, x −5 .. 15, y 4 .. 6 mm, on the
      // whole grid: its bottom and top edges cross it.
      {"wide magnetic wall",
       {"RECT_STAT ", "MAGNETIC", "-0.005 0.02 0 0.004 0.002 0 1 0 107 0", {}},
       -1.0,
       0.0,
       0.0,
       0.0,
       {-5.5, -5.5}},
      // The same wall above the window y 0 .. 2 mm: nothing crosses.
      {"wall beside the window",
       {"RECT_STAT ", "MAGNETIC", "-0.005 0.02 0 0.004 0.002 0 1 0 107 0", {}},
       0.0,
       0.01,
       0.0,
       0.002,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OwnedFrame f(11, 11, kDelta, Zero);
    ViewSettings s;
    if (c.xmin >= 0.0) {
      s.FlXSize = s.FlYSize = 0;
      s.Xmin = c.xmin;
      s.Xmax = c.xmax;
      s.Ymin = c.ymin;
      s.Ymax = c.ymax;
    }
    FieldScene scene;
    scene.Outlines = OutlinesOf({c.block}, kDelta);
    BuildFieldMesh(s, scene, f.frame);
    ASSERT_FALSE(scene.Error.IsError()) << scene.Error.GetText();
    ASSERT_EQ(scene.CellCount(), static_cast<int>(c.leftCorners.size()));
    const SceneMapping map(s, scene);
    for (size_t i = 0; i < c.leftCorners.size(); ++i)
      EXPECT_NEAR(scene.CellX1[i], map.WorldXToGL(c.leftCorners[i] * 1e-3), 1e-12) << i;
  }
}

TEST(SceneBuilding, SizeArrowsLongerThanTwoSteps) {
  OwnedFrame f(11, 11, kDelta, Zero);
  ViewSettings s;
  s.BlockSizes = 1;
  FieldScene scene;
  // A rectangle 2 mm × 5 mm: its 2 mm side is exactly 2 steps, not shown.
  scene.Outlines =
      OutlinesOf({{"RECT_STAT ", "METAL", "0.003 0.002 0 0.003 0.005 0 1 0 101 0", {}}}, 0.001);
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_EQ(scene.SizeArrowCount(), 1);
  const CKorTopSize& a = scene.SizeArrows[0];
  const SceneMapping map(s, scene);
  EXPECT_NEAR(a.GetLength(), 5.0, 1e-9);  // millimetres
  EXPECT_NEAR(a.GetX1(), map.WorldXToGL(0.003), 1e-12);
  EXPECT_NEAR(a.GetY2(), map.WorldYToGL(0.008), 1e-12);
  // The link arrows: (0, 3) → (3, 3) and (0, 0) → (0, 3) mm.
  s.BlockSizes = 0;
  s.LinkListSizes = 1;
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_EQ(scene.SizeArrowCount(), 2);
  EXPECT_NEAR(scene.SizeArrows[0].GetLength(), 3.0, 1e-9);
  EXPECT_NEAR(scene.SizeArrows[1].GetLength(), 3.0, 1e-9);
}

TEST(SceneBuilding, NoLayerNoTopologyArrays) {
  OwnedFrame f(11, 11, kDelta, Zero);
  ViewSettings s;
  s.TopologyLine = s.TopologySurface = 0;
  s.BlockSizes = 1;
  FieldScene scene;
  scene.Outlines = OutlinesOf(Blocks(), kDelta);
  BuildFieldMesh(s, scene, f.frame);
  EXPECT_EQ(scene.CellCount(), 0);
  EXPECT_EQ(scene.SizeArrowCount(), 0);
}

TEST(SceneBuilding, FreeSceneEmptiesEverything) {
  OwnedFrame f(11, 11, kDelta, Zero);
  ViewSettings s;
  FieldScene scene;
  scene.Outlines = OutlinesOf(Blocks(), kDelta);
  BuildFieldMesh(s, scene, f.frame);
  scene.Error.SetError("x");
  FreeScene(scene);
  EXPECT_FALSE(scene.Error.IsError());
  EXPECT_EQ(scene.WindowNX, 0);
  EXPECT_EQ(scene.CellCount(), 0);
  EXPECT_EQ(scene.OutlineCount(), 0);
  EXPECT_TRUE(scene.FieldHeights.empty());
}

}  // namespace
