/*
 * Checks the output-flags status text for each listed flag combination and the fixed model texts.
 */
#include "solver/core/calculation/status_texts.h"

#include <gtest/gtest.h>

using namespace kor;
using namespace kor::core;

namespace {

TEST(StatusTexts, OutputFlagsAndModel) {
  struct {
    int topology, field, sync;
    const char* text;
  } cases[] = {
      {0, 0, 0, "Output: Signal"},
      {1, 0, 1, "Output: Signal"},
      {0, 1, 0, "Output: Signal + Field"},
      {1, 1, 0, "Output: Signal + Topology + Field"},
      {0, 1, 1, "Output: Signal + Field + Sinchronization"},
      {1, 1, 1, "Output: Signal + Topology + Field + Sinchronization"},
  };
  // Topology and Sinchronization are named only when the field flag is set: {1, 0, 1} reads as
  // plain Signal.
  for (const auto& c : cases)
    EXPECT_EQ(kor::core::OutputFlagsText(c.topology, c.field, c.sync), c.text)
        << c.topology << c.field << c.sync;
  EXPECT_EQ(kor::core::ModelName(), "Double Advanced");
  EXPECT_STREQ(kor::core::kModelText, "Model: Double");
}

}  // namespace
