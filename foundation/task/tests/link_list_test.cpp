/*
 * Tests how a topology with a parameter record attached parses #LINK_LIST lines of the form "T
 * number; x0; y0;". Each line places an already declared block at a position written in
 * millimetres and stored in metres. Tests first declare blocks through AddBlockLine, then link
 * them with ParseLinkLine, and may finally ask CheckAllLinked whether every declared block got a
 * position. The fixture's validated parameter record must be attached with SetParam before
 * linking, because the grid bounds, DELTA and length unit come from it. INPUT_X and INPUT_Y blocks
 * also get a side-specific block type from where they are placed.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/task/indan_topology.h"
#include "step_records_fixture.h"

using namespace kor;

// Grid in mm: X 0..11 (written 10), Y 0..6 (written 5), DELTA 1.
class LinkListTest : public StepRecordsTest {
 protected:
  // Validation must finish before the topology is pointed at param_; the topology keeps the
  // pointer itself, as CopyFrom later shows by handing back &param_.
  void SetUp() override {
    ValidMillimetreStep();
    topology_.SetParam(&param_);
  }
  void Block(const std::string& text) {
    topology_.AddBlockLine(text, error_);
    ASSERT_FALSE(error_.IsError()) << ErrorText();
  }
  // A fresh error per call keeps one line's message from leaking into the next; the empty string
  // stands for success.
  std::string Link(const std::string& line) {
    CKorLibError e;
    topology_.ParseLinkLine(line, e);
    return e.IsError() ? e.GetText() : std::string();
  }
  CKorVXH_IndanTopology topology_;
};

TEST_F(LinkListTest, PlacesBlocksInTheLengthUnit) {
  Block("BLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\n");
  Block("BLOCK 2;\nRECT_STAT 2; 0; 1; 0; 1;\n");
  EXPECT_EQ(topology_.GetBlockCount(), 2);
  EXPECT_EQ(topology_.IsBlockCountValid(), 1);
  EXPECT_EQ(Link("T 1; 2; 3;\n"), "");
  // Every field is evaluated as an expression, so 1+1 links block 2, x0 0.5 mm becomes 0.0005 m
  // and 2*2 gives y0 = 4 mm.
  EXPECT_EQ(Link("T 1+1 ; 0.5 ; 2*2 ;"), "");
  const CKorVXH_BlockList* first = topology_.GetBlockList();
  EXPECT_EQ(first->GetBlockNumber(), 1);
  // The first link's x0 of 2 mm is stored as 0.002 in metres, and y0 of 3 mm as 0.003.
  EXPECT_DOUBLE_EQ(first->GetX0(), 0.002);
  EXPECT_DOUBLE_EQ(first->GetY0(), 0.003);
  // Naming METAL in RECT_STAT yields block type 101.
  EXPECT_EQ(first->GetBlockType(), 101);
  EXPECT_EQ(first->GetNext()->GetBlockNumber(), 2);
  EXPECT_DOUBLE_EQ(first->GetNext()->GetX0(), 0.0005);
  CKorLibError e;
  topology_.CheckAllLinked(e);
  EXPECT_FALSE(e.IsError());
}

TEST_F(LinkListTest, LineMessages) {
  Block("BLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\n");
  Block("BLOCK 2;\nRECT_STAT METAL; 0; 1; 0; 1;\n");
  // Non-integral block numbers are refused, and so is 1e300, which is too large to be taken as an
  // integer.
  EXPECT_EQ(Link("T 2.5; 0; 0;"), "In{T 2.5; 0; 0;} the block number {2.5} must be an integer");
  EXPECT_EQ(Link("T 1e300; 0; 0;"),
            "In{T 1e300; 0; 0;} the block number {1e300} must be an integer");
  EXPECT_EQ(Link("X 1; 0; 0;"), "Unknown keyword {X 1; 0; 0;} in #LINK_LIST section use {T }");
  // The keyword must be T followed by a blank, so T1 is rejected as an unknown keyword.
  EXPECT_EQ(Link("T1; 0; 0;"), "Unknown keyword {T1; 0; 0;} in #LINK_LIST section use {T }");
  EXPECT_EQ(Link("T 1; 2;"), "Missing separator ';' in {T 1; 2;}");
  EXPECT_EQ(Link("T 0; 0; 0;"), "BLOCK  0 i in #LINK_LIST section must >= 1");
  EXPECT_EQ(Link("T 9; 0; 0;"), "BLOCK  9 is absent in #TOPOLOGY section");
  EXPECT_EQ(Link("T 1; 0; 0;"), "");
  // Linking the same block a second time is refused with its own message.
  EXPECT_EQ(Link("T 1; 0; 0;"), "dublicated BLOCK  1 i in #LINK_LIST section");
  // For a malformed x0 expression, only the prefix naming the line and the bad field is compared,
  // because the rest of the message comes from the evaluator.
  const std::string bad = Link("T 2; 1+; 0;");
  EXPECT_EQ(bad.rfind("In{T 2; 1+; 0;}{1+}", 0), 0u) << bad;
  CKorLibError e;
  // Block 2 stays unlinked because its link line failed, so the final check names it.
  topology_.CheckAllLinked(e);
  EXPECT_EQ(e.GetText(), "BLOCK  2 is absent in #LINK_LIST section");
}

TEST_F(LinkListTest, WithoutParametersNothingIsPlaced) {
  CKorVXH_IndanTopology bare;
  CKorLibError e;
  // Without SetParam there are no bounds or unit to place the block against, so the line is
  // refused.
  bare.ParseLinkLine("T 1; 0; 0;", e);
  EXPECT_EQ(e.GetText(), "section #PARM isn't init in #LINK_LIST");
}

TEST_F(LinkListTest, InputSides) {
  // x0 and y0 in mm; X_MIN 0, X_MAX 11, Y_MIN 0, Y_MAX 6, DELTA 1.
  const struct {
    const char* kind;
    const char* x0;
    const char* y0;
    int type;  // -1: refused
  } cases[] = {
      {"INPUT_X", "0.9", "0", 102},                                  // within DELTA of X_MIN
      {"INPUT_X", "-0.9", "0", 102}, {"INPUT_X", "10.1", "0", 103},  // within DELTA of X_MAX
      {"INPUT_X", "11.9", "0", 103}, {"INPUT_X", "8.25", "0", 103},  // three quarters of the width
      {"INPUT_X", "5.5", "0", 102},                                  // the middle goes left
      {"INPUT_X", "3", "0", 102},    {"INPUT_X", "12.5", "0", -1},
      {"INPUT_X", "-1.5", "0", -1},  {"INPUT_Y", "0", "0.5", 105},
      {"INPUT_Y", "0", "5.5", 104},  {"INPUT_Y", "0", "3", 105},  // the middle goes to the bottom
      {"INPUT_Y", "0", "4", 104},    {"INPUT_Y", "0", "8", -1},
  };
  // Each case uses its own topology and a new block number, so the expected messages carry n.
  int n = 1;
  for (const auto& c : cases) {
    CKorVXH_IndanTopology topology;
    topology.SetParam(&param_);
    CKorLibError e;
    topology.AddBlockLine("BLOCK " + std::to_string(n) + ";\n" + c.kind + " ; 0; 1; 0; 1;\n", e);
    ASSERT_FALSE(e.IsError()) << e.GetText();
    topology.ParseLinkLine("T " + std::to_string(n) + "; " + c.x0 + "; " + c.y0 + ";", e);
    const CKorVXH_BlockList* block = topology.GetBlockList();
    // Even a refused side leaves the block linked at its position.
    EXPECT_EQ(block->GetBlockNumber(), n);
    // With X 0..11 the midpoint 5.5 counts as left (102) while 8.25 counts as right (103). For Y
    // 0..6 the midpoint 3 counts as bottom (105). Positions more than DELTA beyond an edge, such
    // as 12.5, -1.5 or 8, are refused.
    if (c.type >= 0) {
      EXPECT_FALSE(e.IsError()) << c.kind << " " << c.x0 << " " << c.y0 << ": " << e.GetText();
      EXPECT_EQ(block->GetBlockType(), c.type) << c.kind << " " << c.x0 << " " << c.y0;
    } else if (std::string(c.kind) == "INPUT_X") {
      EXPECT_EQ(e.GetText(), "BLOCK  " + std::to_string(n) +
                                 " INPUT_X  in #LINK_LIST section x0 must be 0 - for left input "
                                 "or 11 - for right input");
    } else {
      EXPECT_EQ(e.GetText(), "BLOCK  " + std::to_string(n) +
                                 " INPUT_Y  in #LINK_LIST section y0 must be 0 - for bottom input "
                                 "or 6 - for top input");
    }
    ++n;
  }
}

TEST_F(LinkListTest, TopologyCopyAndReset) {
  Block("BLOCK 1;\nRECT_STAT METAL; 0; 1; 0; 1;\n");
  Block("BLOCK 2;\nFILE a;\n");
  // FILE a becomes /t/a.eps: the directory is prefixed and the .eps extension appended.
  topology_.MakeBlockPathsAbsolute("/t");
  EXPECT_EQ(topology_.GetBlockList()->GetNext()->GetMaterial(), "/t/a.eps");
  CKorLibError e;
  topology_.CheckDuplicateBlocks(e);
  EXPECT_FALSE(e.IsError());
  CKorVXH_IndanTopology copy;
  copy.CopyFrom(topology_);
  EXPECT_EQ(copy.GetParam(), &param_);
  EXPECT_EQ(copy.GetBlockCount(), 2);
  // Reset clears the parameter pointer and the blocks of the original, while the copy keeps its
  // two blocks.
  topology_.Reset();
  EXPECT_EQ(topology_.GetParam(), nullptr);
  EXPECT_EQ(topology_.GetBlockCount(), 0);
  EXPECT_EQ(copy.GetBlockCount(), 2);
}
