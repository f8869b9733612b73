// Walls, ports and METAL blocks through the step's block dispatcher, and the
// blocks a mode refuses.
#include "solver/core/blocks/step_blocks.h"

#include <gtest/gtest.h>

#include "solver/core/blocks/block_roles.h"
#include "solver/core/blocks/input_port.h"
#include "solver/core/blocks/tests/block_test_fixture.h"
#include "solver/core/loop/wave_admittance.h"

using namespace kor;
using namespace kor::core;

namespace {

using kor::core::StepBlocks;

class StepBlocksTest : public BlockTest {};

// The status line counts the rectangle's list as the builder left it,
// repeated grid indices included (4 * (4 + 2) - 6 entries for 15 nodes).
TEST_F(StepBlocksTest, AbsorberRectangleKeepsItsCodesAndLoads) {
  CKorVXH_BlockList* entry = Add(1, "RECT_STAT ABSORBER; 2; 6; 1; 3;\n", 0, 0);
  BuildBlock(entry);
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  ASSERT_EQ(blocks_.order.size(), 1u);
  EXPECT_EQ(blocks_.order[0].kind, StepBlocks::Kind::kWall);
  ASSERT_EQ(blocks_.walls.size(), 1u);
  const kor::core::WallBlock& wall = blocks_.walls[0];
  EXPECT_EQ(wall.kind, kor::core::WallKind::kAbsorber);
  EXPECT_EQ(wall.blockNumber, 1);
  ASSERT_EQ(wall.nodes.size(), 15u);  // ring of a 5 x 3 box and the 3 nodes inside
  const double load = kor::core::VacuumLoad(1e7, 1.0);
  int corners = 0;
  for (const kor::core::BoundaryNode& n : wall.nodes) {
    EXPECT_EQ(n.load, load);
    if (n.node == 2 + 11 * 1) {
      EXPECT_EQ(n.code, 6);
    }
    corners += n.code == 3 || n.code == 6 || n.code == 9 || n.code == 12;
  }
  EXPECT_EQ(corners, 4);
  EXPECT_EQ(messages_.pane0.back(), "Set block 1; points:18; Type or eps = {ABSORBER}");
  EXPECT_EQ(entry->GetNodeCount(), kBlockRecordBytes + 15 * 88);
}

TEST_F(StepBlocksTest, MagneticPortGetsItsNodesWeightsAndAdmittance) {
  CKorVXH_BlockList* entry = Add(2, "INPUT_X MAGNETIC; 0; 5; 0; 10; sin(2*t); 0;\n", 0, 0);
  ASSERT_EQ(entry->GetInputSide(), BlockInputSide::kLeft);
  BuildBlock(entry);
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  ASSERT_EQ(blocks_.ports.size(), 1u);
  EXPECT_EQ(blocks_.order[0].kind, StepBlocks::Kind::kPort);
  const kor::core::InputPort& port = blocks_.ports[0];
  ASSERT_EQ(port.nodes.size(), 2u);  // rows 2 and 3 (two cells from each edge)
  EXPECT_EQ(port.nodes[0], 0 + 11 * 2);
  EXPECT_EQ(port.weights[0], port.weightNormaliser);
  EXPECT_EQ(port.admittance, kor::core::GetWaveAdmittance(0, 1e7, 1.0));
  EXPECT_EQ(port.portWidthM, 1.0);
  EXPECT_EQ(messages_.pane0.back(), "Set block 2; points:2; Type or eps = {MAGNETIC}");
}

// Blocks of every role land in block order: ports, walls and records each
// in their own list.
TEST_F(StepBlocksTest, BlockOrderKeepsEveryRole) {
  BuildBlock(Add(1, "RECT_STAT 2; 0; 3; 0; 2;\n", 1, 1));
  BuildBlock(Add(2, "RECT_STAT MAGNETIC; 0; 10; 0; 1;\n", 0, 0));
  BuildBlock(Add(3, "RECT_STAT METAL; 0; 1; 0; 1;\n", 5, 3));
  BuildBlock(Add(4, "INPUT_Y MAGNETIC; 2; 8; 0; 10; 1; 0;\n", 0, 5));
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  using K = StepBlocks::Kind;
  ASSERT_EQ(blocks_.order.size(), 4u);
  const K kinds[] = {K::kRecord, K::kWall, K::kRecord, K::kPort};
  const size_t indices[] = {0, 0, 1, 0};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(blocks_.order[i].kind, kinds[i]) << i;
    EXPECT_EQ(blocks_.order[i].index, indices[i]) << i;
  }
  EXPECT_EQ(blocks_.walls[0].kind, kor::core::WallKind::kMagnetic);
  EXPECT_EQ(blocks_.records[1]->typeCode, kBlockMetal);
  EXPECT_GT(blocks_.records[1]->nodeCount, 0);
}

TEST_F(StepBlocksTest, MovingWallIsRefused) {
  BuildBlock(Add(1, "RECT_MOVE ABSORBER; 0; 1; 0; 1;\n", 1, 1));
  EXPECT_EQ(error_.GetText(),
            "Unknow type block 1 or for Block type RECT_MOVE  the non-authorized link ABSORBER");
  EXPECT_TRUE(blocks_.order.empty());
}

// The X-mode builds every block; the H-mode, with only the g sum, refuses
// the plasma, loss and conductivity forms, and (so far) its ports and
// absorbers; a mode may leave out any whole role.
TEST_F(StepBlocksTest, ModesRefuseTheBlocksTheyDoNotBuild) {
  using kor::core::BlockRoleSet;
  using kor::core::BlockRolesOf;
  using kor::core::CheckBlockRole;
  const BlockRoleSet x = BlockRolesOf<kor::core::XModeTraits>::kSet;
  const BlockRoleSet h = BlockRolesOf<kor::core::HModeTraits>::kSet;
  BlockRoleSet noMetal = h;
  noMetal.roles &= ~BlockRoleSet::RoleBit(BlockRole::kMetal);
  struct Case {
    const char* text;
    bool inX, inH, inNoMetal;
  };
  const Case cases[] = {
      {"RECT_STAT 2; 0; 1; 0; 1;\n", true, true, true},
      {"RECT_STAT_N 1e17; 0; 1; 0; 1;\n", true, false, false},
      {"RECT_STAT_Y 1; 0; 1; 0; 1;\n", true, false, false},
      {"RECT_STAT_S 1; 0; 1; 0; 1;\n", true, false, false},
      {"FILE_B b.eps;\n", true, false, false},
      {"RECT_STAT METAL; 0; 1; 0; 1;\n", true, true, false},
      {"RECT_STAT MAGNETIC; 0; 1; 0; 1;\n", true, true, true},
      {"INPUT_X ; 0; 5; 0; 10;\n", true, true, true},
      {"RECT_STAT ABSORBER; 0; 1; 0; 1;\n", true, true, true},
  };
  int n = 1;
  for (const Case& c : cases) {
    const BlockEntry& e = Add(n, c.text, 0, 0)->GetEntry();
    CKorLibError error;
    EXPECT_EQ(CheckBlockRole(e, x, "X", error), c.inX) << c.text;
    EXPECT_EQ(CheckBlockRole(e, h, "H", error), c.inH) << c.text;
    error.Clear();
    EXPECT_EQ(CheckBlockRole(e, noMetal, "H", error), c.inNoMetal) << c.text;
    EXPECT_EQ(error.IsError(), !c.inNoMetal) << c.text;
    ++n;
  }
  // A medium form the mode has no sum for reads as an unknown keyword; a
  // whole role the mode leaves out is named as such.
  CKorLibError error;
  CheckBlockRole(list_.FindBlock(2)->GetEntry(), h, "H", error);
  EXPECT_EQ(error.GetText(),
            "Unknow type block 2 or for Block type RECT_STAT_N  the non-authorized link 1e17");
  error.Clear();
  CheckBlockRole(list_.FindBlock(6)->GetEntry(), noMetal, "H", error);
  EXPECT_EQ(error.GetText(),
            "Block 6: {RECT_STAT } blocks of material {METAL} are not built by the H-mode "
            "solver");
}

}  // namespace
