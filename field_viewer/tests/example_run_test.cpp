// The readers on the files of a real solver run: waveguide_two_ports.tpl
// (41 x 20 mm, DELTA 0.5 mm, a dielectric insert of addition 2 from 15 to
// 25 mm over the whole width, two INPUT_X ports), run once by the
// field_viewer_example_run fixture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "field_viewer/kor_block_tpl.h"
#include "field_viewer/kor_boundary_tpl.h"
#include "field_viewer/ornavu_doc.h"
#include "field_viewer/topology_file_name.h"

using namespace kor;

namespace {

const std::string kFieldPath = std::string(KOR_FIELD_EXAMPLE_DIR) + "/waveguide_two_ports.ex";

TEST(ExampleRun, FieldFrame) {
  COrnavuDoc doc;
  doc.SetPathName(kFieldPath);
  doc.OpenFieldFile();
  ASSERT_FALSE(doc.GetError().IsError()) << doc.GetError().GetText();
  EXPECT_DOUBLE_EQ(doc.GetDelta(), 0.0005);
  EXPECT_EQ(doc.GetLongUnitName(), "mm");
  EXPECT_DOUBLE_EQ(doc.GetLongUnitScale(), 0.001);
  EXPECT_EQ(doc.GetTimeUnitName(), "ns");
  EXPECT_DOUBLE_EQ(doc.GetTimeUnitScale(), 1e-9);
  EXPECT_EQ(doc.GetAccuracy(), 8);
  // The grid covers 40 x 20 mm in 0.5 mm steps.
  EXPECT_GE(doc.GetNX(), 81);
  EXPECT_GE(doc.GetNY(), 41);
  // The last frame lies in the run's 3 ns.
  EXPECT_GT(doc.GetStepNumber(), 0);
  EXPECT_GT(doc.GetTime(), 0.0);
  EXPECT_LE(doc.GetTime(), 3e-9);
  ASSERT_NE(doc.GetFieldData(), nullptr);
  double energy = 0.0;
  for (int n = 0; n < doc.GetNX() * doc.GetNY(); ++n) {
    ASSERT_TRUE(std::isfinite(doc.GetFieldData()[n]));
    energy += doc.GetFieldData()[n] * doc.GetFieldData()[n];
  }
  EXPECT_GT(energy, 0.0);
  EXPECT_EQ(doc.FieldValueAt(0.020, 0.010), doc.GetFieldData()[40 + doc.GetNX() * 20]);
}

TEST(ExampleRun, TopologyAndOutlines) {
  CKorLibError error;
  const std::string name = MakeTopologyFileName(kFieldPath, error);
  CKorBlockTpl tpl;
  tpl.Load(name, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  COrnavuDoc doc;
  doc.SetPathName(kFieldPath);
  doc.OpenFieldFile();
  EXPECT_EQ(tpl.GetNX(), doc.GetNX());
  EXPECT_EQ(tpl.GetNY(), doc.GetNY());
  EXPECT_DOUBLE_EQ(tpl.GetDelta(), 0.0005);
  EXPECT_EQ(tpl.HasPlasmaGrids(), 1);  // the X-mode writes all four maps

  // Permittivity 1 + 2 inside the insert (columns 30 to 50; the edge
  // columns are shared with vacuum), 1 elsewhere; no plasma anywhere.
  const int nX = tpl.GetNX();
  const double* eps = tpl.GetGrid(kGridPermittivity);
  const double* n = tpl.GetGrid(kGridN);
  const double* b = tpl.GetGrid(kGridB);
  for (int j = 1; j < 40; ++j) {
    for (int i = 0; i < 80; ++i) {
      SCOPED_TRACE(testing::Message() << i << "," << j);
      if (i > 30 && i < 50) {
        EXPECT_EQ(eps[i + nX * j], 3.0);
      } else if (i < 30 || i > 50) {
        EXPECT_EQ(eps[i + nX * j], 1.0);
      }
      EXPECT_EQ(n[i + nX * j], 0.0);
      EXPECT_EQ(b[i + nX * j], 0.0);
    }
  }

  ASSERT_EQ(tpl.CountBlocks(), 3);
  std::vector<CKorBoundaryTpl> outlines;
  BuildBlockOutlines(tpl, doc.GetDelta(), error, outlines);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(outlines.size(), 3u);
  const double h = 0.00025;
  // Port 1 at the left edge over the whole width.
  EXPECT_EQ(outlines[0].GetKind(), 102);
  EXPECT_EQ(outlines[0].GetInputNumber(), 1);
  ASSERT_EQ(outlines[0].GetCellCount(), 1);
  EXPECT_NEAR(outlines[0].GetCellX1()[0], -h, 1e-12);
  EXPECT_NEAR(outlines[0].GetCellY2()[0], 0.02 + h, 1e-12);
  // Port 2 at the right edge.
  EXPECT_EQ(outlines[1].GetKind(), 103);
  EXPECT_EQ(outlines[1].GetInputNumber(), 2);
  EXPECT_NEAR(outlines[1].GetCellX3()[0], 0.04 + h, 1e-12);
  // The insert: a rectangle 10 x 20 mm linked at 15 mm.
  EXPECT_EQ(outlines[2].GetKind(), 0);
  ASSERT_EQ(outlines[2].GetCellCount(), 4);
  EXPECT_NEAR(outlines[2].GetCellX1()[0], 0.015 - h, 1e-12);
  EXPECT_NEAR(outlines[2].GetCellX3()[2], 0.025 + h, 1e-12);
  ASSERT_EQ(outlines[2].GetExtraSizeCount(), 2);
  EXPECT_NEAR(outlines[2].GetExtraSizes()[1].GetLength(), 0.01, 1e-12);
}

}  // namespace
