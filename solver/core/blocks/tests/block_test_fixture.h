#pragma once
// Shared set-up of the block tests: a step grid in metres (X 0..10, Y 0..5,
// DELTA 1: nX = 11, nY = 6, so positions and sums are exact in binary), a
// block list, a medium and a private evaluation context.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "foundation/expression/expression_evaluator.h"
#include "foundation/sections/block_list.h"
#include "foundation/sections/indan_param.h"
#include "solver/core/blocks/block_medium_view.h"
#include "solver/core/blocks/node_diel.h"
#include "solver/core/blocks/step_blocks.h"
#include "solver/core/grid/mode_traits.h"
#include "solver/core/grid/node_medium.h"
#include "solver/core/loop/tests/test_support.h"

using namespace kor;
using namespace kor::core;

using NodeWeights = std::vector<std::pair<int64_t, double>>;

class BlockTest : public ::testing::Test {
 protected:
  // X_MAX 9 and Y_MAX 4 as written: the grid adds one cell, giving
  // X 0..10 and Y 0..5.
  BlockTest() {
    UseGrid("X_MAX 9;", "Y_MAX 4;");
    EXPECT_EQ(param_.GetNX(), 11);
    EXPECT_EQ(param_.GetNY(), 6);
  }

  void UseGrid(const char* xMax, const char* yMax) {
    CKorLibError e;
    param_.Reset();
    param_.ClearSeenMask();
    for (const char* line : {"LONG_UNIT m;", "TIME_UNIT ns;", "X_MIN 0;", xMax, "Y_MIN 0;", yMax,
                             "DELTA 1;", "TIME 0; 100;", "FREQ 0.01;"}) {
      param_.ParseLine(line, e);
    }
    param_.Validate(e);
    ASSERT_FALSE(e.IsError()) << e.GetText();
    ASSERT_TRUE(medium_.Allocate(param_.GetNX(), param_.GetNY()));
  }

  // Adds block n from its text and links it at (x0, y0) metres.
  CKorVXH_BlockList* Add(int n, const std::string& text, double x0, double y0) {
    CKorLibError e;
    list_.AddBlockLine("BLOCK " + std::to_string(n) + ";\n" + text, e, &param_);
    list_.SetLinkPosition(n, x0, y0, e);
    EXPECT_FALSE(e.IsError()) << e.GetText();
    return list_.FindBlock(n);
  }

  BlockMediumView View() { return BlockMediumView::Of(medium_); }

  // Builds entry as the step does (BuildStepBlock) into blocks_, with a
  // fresh error_. Returns the record it made, or an empty record for ports,
  // walls and failures.
  const CKorVXHNodeDiel& BuildBlock(CKorVXH_BlockList* entry) {
    return BuildBlockIn(entry, medium_);
  }
  // The same in the medium of any mode.
  template <class Mode>
  const CKorVXHNodeDiel& BuildBlockIn(CKorVXH_BlockList* entry,
                                      kor::core::NodeMedium<Mode>& medium) {
    kor::core::BlockBuildContext<Mode> context;
    context.param = &param_;
    context.medium = &medium;
    context.running = &running_;
    context.taskFolder = folder_;
    context.messages = &messages_;
    context.epsFill = epsFill_;
    error_.Clear();
    const size_t before = blocks_.order.size();
    kor::core::BuildStepBlock(entry, context, blocks_, error_);
    if (blocks_.order.size() == before || blocks_.order.back().kind != Kind::kRecord)
      return noRecord_;
    return *blocks_.records[blocks_.order.back().index];
  }

  static NodeWeights ListOf(const CKorVXHNodeDiel& block) {
    NodeWeights list;
    for (int64_t i = 0; i < block.nodeCount; ++i) {
      list.emplace_back(block.nodes[i].node, block.nodes[i].weight);
    }
    return list;
  }

  ScopedExpressionContext context_;
  CKorVXH_IndanParam param_;
  CKorVXH_BlockList list_;
  kor::core::NodeMedium<kor::core::XModeTraits> medium_;
  kor::core::testing::RecordingMessages messages_;
  std::atomic<int> running_{1};
  kor::core::EpsFillSettings epsFill_;  // the run's fill choices for the next builds
  std::string folder_ = KOR_TEST_TMP_DIR;
  kor::core::StepBlocks blocks_;
  CKorLibError error_;

 private:
  using Kind = kor::core::StepBlocks::Kind;
  CKorVXHNodeDiel noRecord_;
};
