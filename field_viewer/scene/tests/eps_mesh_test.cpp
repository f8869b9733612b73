// The permittivity mesh and the topology load, from topology files written
// byte by byte beside a field file name.

#include <gtest/gtest.h>

#include <string>

#include "field_viewer/scene/scene_building.h"
#include "field_viewer/scene/scene_mapping.h"
#include "field_viewer/scene/tests/scene_test_support.h"

using namespace kor;

namespace {

using scene_test::OwnedFrame;
using viewer_test::BlockText;

constexpr double kDelta = 0.001;

const BlockText kMetal{"RECT_STAT ", "METAL", "0.001 0.002 0 0.001 0.002 0 1 0 101 0", {}};

// A topology file of nX × nY permittivity values 1 + i + 10·j beside
// "<name>.ex"; returns the field file name.
std::string WriteTopology(const std::string& name, int nX, int nY) {
  const std::string bytes =
      viewer_test::TopologyHeader(viewer_test::BlockListText({kMetal}), std::to_string(nX),
                                  std::to_string(nY)) +
      viewer_test::GridRows(nX, nY, 8, [](int i, int j) { return 1.0 + i + 10.0 * j; });
  viewer_test::WriteBytes(viewer_test::ScratchPath(name + ".tt"), bytes);
  return viewer_test::ScratchPath(name + ".ex");
}

// The topology beside field, then the scene of an all-zero nX × nY frame.
void Build(ViewSettings& s, FieldScene& scene, const std::string& field, int nX, int nY) {
  LoadTopology(s, scene, field, kDelta);
  OwnedFrame f(nX, nY, kDelta, [](int, int) { return 0.0; });
  BuildFieldMesh(s, scene, f.frame);
}

TEST(EpsMesh, HeightsOfThePermittivityGrid) {
  const std::string field = WriteTopology("eps_grid", 4, 3);
  ViewSettings s;
  s.EpsSurface = 1;
  FieldScene scene;
  LoadTopology(s, scene, field, kDelta);
  ASSERT_FALSE(scene.Error.IsError()) << scene.Error.GetText();
  EXPECT_EQ(scene.TopologyFileName, viewer_test::ScratchPath("eps_grid.tt"));
  EXPECT_EQ(scene.OutlineCount(), 1);
  OwnedFrame f(4, 3, kDelta, [](int, int) { return 0.0; });
  BuildFieldMesh(s, scene, f.frame);
  ASSERT_EQ(scene.EpsHeights.size(), 12u);
  // The range starts at 0 .. −1 and widens to 0 .. 24.
  EXPECT_EQ(s.EpsZmin, 0.0);
  EXPECT_EQ(s.EpsZmax, 24.0);
  EXPECT_NEAR(scene.EpsHeights[0], 2.0 * (1.0 / 24.0 - 0.5), 1e-12);
  EXPECT_NEAR(scene.EpsHeights[11], 1.0, 1e-12);
  // A metal rectangle of 4 cells, all in the window.
  EXPECT_EQ(scene.CellCount(), 4);
}

TEST(EpsMesh, ZoomedWindowReadsItsOwnPart) {
  const std::string field = WriteTopology("eps_zoom", 6, 5);
  ViewSettings s;
  s.EpsSurface = 1;
  s.EpsAutoZ = 0;
  s.EpsZmin = 0.0;
  s.EpsZmax = 100.0;
  s.FlXSize = s.FlYSize = 0;
  s.Xmin = 0.002;
  s.Xmax = 0.004;
  s.Ymin = 0.001;
  s.Ymax = 0.003;
  FieldScene scene;
  Build(s, scene, field, 6, 5);
  ASSERT_EQ(scene.EpsHeights.size(), 9u);
  // Window column 0, row 0 is grid column 2, row 1: 1 + 2 + 10.
  EXPECT_NEAR(scene.EpsHeights[0], 2.0 * (13.0 / 100.0 - 0.5), 1e-12);
  EXPECT_NEAR(scene.EpsHeights[8], 2.0 * (35.0 / 100.0 - 0.5), 1e-12);
}

TEST(EpsMesh, StaleTopologyOfAnotherSizeIsSkipped) {
  const std::string field = WriteTopology("eps_stale", 3, 3);
  ViewSettings s;
  s.EpsLine = 1;
  FieldScene scene;
  Build(s, scene, field, 8, 8);
  EXPECT_FALSE(scene.Error.IsError());
  EXPECT_TRUE(scene.EpsHeights.empty());
  EXPECT_EQ(scene.FieldHeights.size(), 64u);
}

TEST(EpsMesh, InvertedRangeIsSwappedAfterTheHeights) {
  const std::string field = WriteTopology("eps_swap", 2, 2);
  ViewSettings s;
  s.EpsSurface = 1;
  s.EpsAutoZ = 0;
  s.EpsZmin = 10.0;
  s.EpsZmax = 0.0;
  FieldScene scene;
  Build(s, scene, field, 2, 2);
  ASSERT_EQ(scene.EpsHeights.size(), 4u);
  EXPECT_NEAR(scene.EpsHeights[0], 2.0 * ((1.0 - 10.0) / (0.0 - 10.0) - 0.5), 1e-12);
  EXPECT_EQ(s.EpsZmin, 0.0);
  EXPECT_EQ(s.EpsZmax, 10.0);
}

TEST(EpsMesh, TopologyLoadErrors) {
  ViewSettings s;
  FieldScene scene;
  int redraws = 0;
  scene.RedrawNow = [&] { ++redraws; };
  LoadTopology(s, scene, viewer_test::ScratchPath("nodot"), kDelta);
  EXPECT_EQ(scene.Error.GetText(), "can't transform *.tf to *.tt file name");
  EXPECT_EQ(redraws, 1);

  FieldScene missing;
  const std::string name = viewer_test::ScratchPath("absent.ex");
  LoadTopology(s, missing, name, kDelta);
  EXPECT_EQ(missing.Error.GetText(), "Can't open topology file " +
                                         viewer_test::ScratchPath("absent.tt") +
                                         ": No such file or directory");

  // No topology or permittivity layer: nothing is read.
  s.TopologyLine = s.TopologySurface = 0;
  FieldScene none;
  LoadTopology(s, none, name, kDelta);
  EXPECT_FALSE(none.Error.IsError());
}

}  // namespace
