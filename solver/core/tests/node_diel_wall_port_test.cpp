// ABSORBER and input-port blocks through the block building: the record
// keeps the wall codes and loads, and the port's nodes, weights and data.
#include <gtest/gtest.h>

#include "solver/core/input_port.h"
#include "solver/core/node_diel.h"
#include "solver/core/step_blocks.h"
#include "solver/core/tests/block_test_fixture.h"
#include "solver/core/wave_admittance.h"

namespace {

class WallPortBlockTest : public BlockTest {};

TEST_F(WallPortBlockTest, AbsorberRectangleKeepsItsCodesAndLoads) {
  CKorVXH_BlockList* entry = Add(1, "RECT_STAT ABSORBER; 2; 6; 1; 3;\n", 0, 0);
  CKorVXHNodeDiel block;
  ASSERT_FALSE(Init(block, entry).IsError()) << block.error.GetText();
  ASSERT_EQ(block.nodeCount, 15);  // ring of a 5 x 3 box and the 3 nodes inside
  const double load = kor::core::VacuumLoad(1e7, 1.0);
  int corners = 0;
  for (int64_t i = 0; i < block.nodeCount; ++i) {
    EXPECT_NE(block.nodes[i].code, 100);
    EXPECT_EQ(block.nodes[i].weight, load);
    if (block.nodes[i].node == 2 + 11 * 1) {
      EXPECT_EQ(block.nodes[i].code, 6);
    }
    corners += block.nodes[i].code == 3 || block.nodes[i].code == 6 ||
               block.nodes[i].code == 9 || block.nodes[i].code == 12;
  }
  EXPECT_EQ(corners, 4);
}

TEST_F(WallPortBlockTest, MagneticPortGetsItsNodesWeightsAndRecord) {
  CKorVXH_BlockList* entry = Add(2, "INPUT_X MAGNETIC; 0; 5; 0; 10; sin(2*t); 0;\n", 0, 0);
  CKorVXHNodeDiel block;
  ASSERT_FALSE(Init(block, entry).IsError()) << block.error.GetText();
  ASSERT_TRUE(block.inputPort);
  ASSERT_EQ(block.nodeCount, 2);  // rows 2 and 3 (two cells from each edge)
  EXPECT_EQ(block.nodes[0].node, 0 + 11 * 2);
  EXPECT_EQ(block.nodes[0].weight, block.inputPort->weightNormaliser);
  EXPECT_EQ(block.portAdmittance, kor::core::GetWaveAdmittance(0, 1e7, 1.0));
  EXPECT_EQ(block.portWidth, 1.0);
}

// The status line counts the rectangle's list as the builder left it,
// repeated grid indices included (4 * (4 + 2) - 6 entries for 15 nodes), on
// the step's path as on the record's.
TEST_F(WallPortBlockTest, RectangleStatusLineCountsTheBuildersEntries) {
  CKorVXH_BlockList* entry = Add(1, "RECT_STAT ABSORBER; 2; 6; 1; 3;\n", 0, 0);
  CKorVXHNodeDiel block;
  ASSERT_FALSE(Init(block, entry).IsError()) << block.error.GetText();
  const std::string expected = "Set block 1; points:18; Type or eps = {ABSORBER}";
  EXPECT_EQ(messages_.pane0.back(), expected);
  messages_.pane0.clear();
  kor::core::BlockBuildContext context;
  context.param = &param_;
  context.medium = &medium_;
  context.running = &running_;
  context.messages = &messages_;
  kor::core::StepBlocks blocks;
  CKorLibError error;
  kor::core::BuildStepBlock(entry, context, blocks, error);
  ASSERT_FALSE(error.IsError()) << error.GetText();
  ASSERT_EQ(blocks.walls.size(), 1u);
  EXPECT_EQ(blocks.walls[0].nodes.size(), 15u);
  ASSERT_FALSE(messages_.pane0.empty());
  EXPECT_EQ(messages_.pane0.back(), expected);
}

}  // namespace
