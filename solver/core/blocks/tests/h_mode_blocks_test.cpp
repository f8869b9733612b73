// The H-mode's blocks: the dielectric forms it builds and refuses, the sum
// of overlapping boxes, the fast path against the node-list path, the
// memory figures of its smaller record and node entry, and a stop.

#include <cstring>

#include "solver/core/blocks/tests/block_test_fixture.h"

namespace {

using H = kor::core::HModeTraits;

// Fixture that adds an H-mode medium, sized to the parameter grid, next to the shared block
// fixture; Build fills that medium instead of the fixture's default one.
class HModeBlockTest : public BlockTest {
 protected:
  // The EXPECT_TRUE makes a failed allocation fail each test built on this fixture rather than
  // leaving an empty medium.
  HModeBlockTest() { EXPECT_TRUE(hMedium_.Allocate(param_.GetNX(), param_.GetNY())); }
  const CKorVXHNodeDiel& Build(CKorVXH_BlockList* entry) { return BuildBlockIn(entry, hMedium_); }
  // Reads sum column 0 at node ix + 11 * iy, which assumes rows of 11 nodes, as in the 11 x 6 grid
  // (66 nodes) the bit-for-bit test allocates.
  double G(int ix, int iy) const {
    return const_cast<NodeMedium<H>&>(hMedium_).SumColumn(0)[ix + 11 * iy];
  }
  kor::core::NodeMedium<H> hMedium_;
};

// Each case is a form that the H-mode has no sum for. The last is a parsed RECT_STAT whose type
// code is then overwritten by SetBlockType. All of them must report the unknown-block text.
TEST_F(HModeBlockTest, FormsWithoutAnHModeMediumReadAsUnknownBlocks) {
  struct Case {
    const char* text;
    int type;  // 0: as parsed
    const char* expected;
  } cases[] = {
      {"RECT_STAT_N 1e17; 0; 2; 0; 2;\n", 0,
       "Unknow type block 1 or for Block type RECT_STAT_N  the non-authorized link 1e17"},
      {"FILE_Y d.eps;\n", 0,
       "Unknow type block 1 or for Block type FILE_Y  the non-authorized link d.eps"},
      {"RECT_MOVE ABSORBER; 0; 2; 0; 2;\n", 0,
       "Unknow type block 1 or for Block type RECT_MOVE  the non-authorized link ABSORBER"},
      {"RECT_STAT 2; 0; 2; 0; 2;\n", 106,
       "Unknow type block 1 or for Block type RECT_STAT  the non-authorized link 2"},
  };
  for (const Case& c : cases) {
    // Clearing the list makes every case block 1 on its own, matching the number in each expected
    // text.
    list_.Clear();
    CKorVXH_BlockList* e = Add(1, c.text, 0, 0);
    if (c.type) e->SetBlockType(c.type);
    Build(e);
    EXPECT_EQ(error_.GetText(), c.expected) << c.text;
  }
  // After all the refusals, every node of the medium is still zero, so no refused block adds
  // anything.
  for (int64_t n = 0; n < hMedium_.NodeCount(); ++n) ASSERT_EQ(G(n % 11, n / 11), 0.0);
}

// Box 1 has weight 2 and box 2 has weight 0.5. Where the boxes overlap, the weighted node
// fractions add: at (3, 2), 2 * 1.0 + 0.5 * 0.25 = 2.125.
TEST_F(HModeBlockTest, OverlappingBoxesAddTheirWeightedAdditions) {
  Build(Add(1, "RECT_STAT 2; 1; 5; 1; 3;\n", 0, 0));
  Build(Add(2, "RECT_MOVE 0.5; 3; 7; 2; 4;\n", 0, 0));
  ASSERT_FALSE(error_.IsError()) << error_.GetText();
  // Box 1 covers columns 1..5, rows 1..3 (edges 0.5, corners 0.25); box 2
  // columns 3..7, rows 2..4.
  EXPECT_EQ(G(1, 1), 2 * 0.25);
  EXPECT_EQ(G(3, 2), 2 * 1.0 + 0.5 * 0.25);  // inside 1, corner of 2
  EXPECT_EQ(G(4, 3), 2 * 0.5 + 0.5 * 1.0);   // top edge of 1, inside 2
  EXPECT_EQ(G(5, 3), 2 * 0.25 + 0.5 * 1.0);  // corner of 1, inside 2
  EXPECT_EQ(G(7, 4), 0.5 * 0.25);
  EXPECT_EQ(G(8, 3), 0.0);
}

TEST_F(HModeBlockTest, MemoryFiguresOfTheSmallerRecord) {
  CKorVXH_BlockList* stat = Add(1, "RECT_STAT 2; 0; 4; 0; 2;\n", 0, 0);
  // A static box keeps no node list: 552 is the bare record.
  EXPECT_EQ(Build(stat).nodeCount, 0);
  EXPECT_EQ(stat->GetNodeCount(), 552);
  // Columns 1..5 of rows 1..2: 10 nodes.
  CKorVXH_BlockList* move = Add(2, "RECT_MOVE 2; 0; 4; 0; 1;\n", 1, 1);
  EXPECT_EQ(Build(move).nodeCount, 10);
  // 1112 = 552 + 10 * 56, one 56-byte entry per node of the moving box.
  EXPECT_EQ(move->GetNodeCount(), 1112);
  CKorVXH_BlockList* metal = Add(3, "RECT_STAT METAL; 0; 1; 0; 1;\n", 1, 1);
  const int64_t metalNodes = Build(metal).nodeCount;
  EXPECT_GT(metalNodes, 0);
  EXPECT_EQ(metal->GetNodeCount(), 552 + metalNodes * 56);
  // A figure for 2^40 bytes is capped at the largest 32-bit int.
  EXPECT_EQ(kor::core::kBlockMemoryOf<H>.Figure(int64_t{1} << 40), 2147483647);
}

TEST_F(HModeBlockTest, BuilderPathGivesTheFastPathsMediumBitForBit) {
  auto build = [&] {
    EXPECT_TRUE(hMedium_.Allocate(11, 6));
    list_.Clear();
    Build(Add(1, "RECT_STAT 2.5+x*0.3; 0.5; 8; 0.25; 4.5;\n", 0.5, 0.25));
    Build(Add(2, "CIRCLE_STAT 1.75; 0.5; 3; 0; 1;\n", 5, 2.5));
    Build(Add(3, "POLYGON_STAT -0.5;\nL 0;0;\nL 6;1;\nL 3;4;\n", 1, 0.5));
    EXPECT_FALSE(error_.IsError()) << error_.GetText();
    return std::vector<double>(hMedium_.SumColumn(0), hMedium_.SumColumn(0) + 66);
  };
  const std::vector<double> fast = build();
  std::vector<double> builders;
  // The second build takes the node-list path over the same three blocks.
  epsFill_.fast = false;
  builders = build();
  int nonZero = 0;
  for (double v : fast) nonZero += v != 0.0;
  // More than 30 non-zero nodes make sure the comparison is not between two empty media.
  EXPECT_GT(nonZero, 30);
  // memcmp compares the bits, so even a -0.0 against 0.0 difference fails.
  EXPECT_EQ(std::memcmp(fast.data(), builders.data(), fast.size() * sizeof(double)), 0);
}

TEST_F(HModeBlockTest, StopWhileAddingTheMediumIsTheBlocksError) {
  // Clearing running_ on the node-list path makes the builder stop, and the stop is reported as
  // block 4's error.
  epsFill_.fast = false;
  running_ = 0;
  Build(Add(4, "RECT_STAT 2; 0; 4; 0; 2;\n", 0, 0));
  EXPECT_EQ(error_.GetText(), "User cancel calculated eps array thread in Block 4");
}

}  // namespace
