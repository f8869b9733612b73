#pragma once
// A card context on the fake entry points of fake_opencl.h with one card,
// "Card A", and the decision of a start as its status text.

#include <gtest/gtest.h>

#include <string>

#include "platform/tests/fake_opencl.h"
#include "solver/core/card/gpu_context.h"

namespace kor::core::testing {

class FakeCardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_opencl::Reset();
    fake_opencl::Device card;
    card.name = "Card A";
    fake_opencl::Fake().platforms = {{"P", {card}}};
  }
  // The status text of a start; a start on the card is finished at once.
  std::string Decide(const GpuSettings& settings, const GpuStepRecords& records) {
    std::string status;
    if (context_.Start(settings, records, status)) {
      EXPECT_TRUE(context_.Finish());
    }
    return status;
  }
  GpuContext context_{fake_opencl::FillApi};
};

}  // namespace kor::core::testing
