/*
 * Checks how the minimum-node text is read and how CheckGpuForCalculation picks a card or keeps
 * the calculation on the CPU. It runs on the fake OpenCL entry points, with two cards on one
 * platform.
 */
#include "solver/core/card/gpu_switches.h"

#include <gtest/gtest.h>

#include "platform/tests/fake_opencl.h"
#include "solver/core/card/gpu_check.h"

using namespace kor;
using namespace kor::core;

namespace {

TEST(GpuSwitchesTest, MinimumNodes) {
  // A null text gives no value, so the mode's own threshold applies. "5000000000" does not fit in
  // 32 bits and still comes back whole as a 64-bit value.
  EXPECT_EQ(kor::core::GpuMinNodesFromText(nullptr), std::nullopt);  // the mode decides
  EXPECT_EQ(kor::core::GpuMinNodesFromText("0"), 0);
  EXPECT_EQ(kor::core::GpuMinNodesFromText("5000000000"), 5000000000LL);
}

class GpuCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_opencl::Reset();
    fake_opencl::Device a, b;
    a.name = "Card A";
    b.name = "Card B";
    // Card B has 3 GiB plus 12345 bytes, which the message shows as "memory 3072 MB".
    b.globalMemory = (uint64_t{3} << 30) + 12345;
    fake_opencl::Fake().platforms = {{"Plat", {a, b}}};
  }
  static int Check(int card, std::string& message) {
    // The check looks only at devices of GPU type, through the fake loader. It returns 1 when a
    // card is taken and 0 otherwise, and fills message in both cases.
    return kor::core::CheckGpuForCalculation(card, CL_DEVICE_TYPE_GPU, message,
                                             fake_opencl::FillApi);
  }
};

TEST_F(GpuCheckTest, CardNumberFromKorGpu) {
  std::string message;
  const std::pair<int, const char*> cases[] = {{0, "Card A"}, {1, "Card B"}};
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(Check(value, message), 1);
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  EXPECT_EQ(message.substr(0, 66),
            "The calculation goes to the video card GPU 1: Card B\n(Plat, driver");
  EXPECT_NE(message.find("memory 3072 MB"), std::string::npos);
  // Cards are numbered 0 and 1, so card 2 is out of range and the result is 0.
  EXPECT_EQ(Check(2, message), 0);
  EXPECT_EQ(message,
            "KOR_GPU asks for the card 2, but there are 2 card(s) with double precision, "
            "numbered from 0.\nThe calculation stays on the CPU.");
}

TEST_F(GpuCheckTest, NoLibraryNoCardNoDoublePrecision) {
  std::string message;
  EXPECT_EQ(kor::core::CheckGpuForCalculation(0, CL_DEVICE_TYPE_GPU, message,
                                              [](platform::OpenClApi&) { return false; }),
            0);
  EXPECT_EQ(message.substr(0, 46), "libOpenCL.so.1 was not found in the system fol");
  fake_opencl::Fake().platforms.clear();
  EXPECT_EQ(Check(0, message), 0);
  EXPECT_EQ(message,
            "OpenCL has no video card (no OpenCL driver of a video card is installed).\nThe "
            "calculation stays on the CPU.");
  fake_opencl::Device single;
  // An empty extension list means a device without double precision, so no card qualifies.
  single.extensions = "";
  fake_opencl::Fake().platforms = {{"P", {single}}};
  EXPECT_EQ(Check(0, message), 0);
  EXPECT_EQ(message.substr(0, 40), "No video card with double precision (cl_");
}

}  // namespace
