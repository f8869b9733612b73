/*
 * Tests the parsing of the /CPU and /GPU switches and of the minimum node count, then the
 * process-wide GPU settings and the GPU check against a fake OpenCL with two cards. The fixtures
 * clear KOR_GPU and reset the services before and after each test. After each change to KOR_GPU or
 * to the arguments, the services are reset again so the settings are read anew.
 */
#include "solver/core/gpu_switches.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "foundation/solver_services.h"
#include "platform/tests/fake_opencl.h"
#include "solver/core/gpu_check.h"

namespace {

using kor::core::FindGpuSwitchCard;
using kor::core::HasCpuSwitch;

TEST(GpuSwitchesTest, CpuSwitchIsAWholeArgumentInAnyCase) {
  EXPECT_TRUE(HasCpuSwitch({"a.tpl", "/cpu"}));
  EXPECT_TRUE(HasCpuSwitch({"-Cpu"}));
  EXPECT_FALSE(HasCpuSwitch({"/CPUX"}));
  // Quotes are not stripped, so a quoted switch does not count.
  EXPECT_FALSE(HasCpuSwitch({"\"/CPU\""}));
  EXPECT_FALSE(HasCpuSwitch({"/CPU a"}));
  EXPECT_FALSE(HasCpuSwitch({"/home/cpu"}));
}

TEST(GpuSwitchesTest, GpuSwitchGivesTheCard) {
  EXPECT_EQ(FindGpuSwitchCard({}), std::nullopt);
  EXPECT_EQ(FindGpuSwitchCard({"/GPU"}), 0);
  EXPECT_EQ(FindGpuSwitchCard({"-gpu:1"}), 1);
  EXPECT_EQ(FindGpuSwitchCard({"/GPU=1"}), 1);
  // An empty number after the colon gives card 0.
  EXPECT_EQ(FindGpuSwitchCard({"/GPU:"}), 0);
  EXPECT_EQ(FindGpuSwitchCard({"/GPUS"}), std::nullopt);
  // A non-matching argument is skipped and the search goes on to the next one.
  EXPECT_EQ(FindGpuSwitchCard({"/GPUS", "/GPU:2"}), 2);
}

TEST(GpuSwitchesTest, MinimumNodes) {
  EXPECT_EQ(kor::core::GpuMinNodesFromText(nullptr), 60000);
  EXPECT_EQ(kor::core::GpuMinNodesFromText("0"), 0);
  EXPECT_EQ(kor::core::GpuMinNodesFromText("5000000000"), 5000000000LL);
}

class GpuProcessSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("KOR_GPU");
    ResetServicesForTest();
  }
  void TearDown() override {
    unsetenv("KOR_GPU");
    ResetServicesForTest();
  }
  static void Arguments(std::vector<const char*> args) {
    // A program name goes first, as in argv, so the given switches follow it.
    args.insert(args.begin(), "kor_vxx");
    SetProcessArguments(static_cast<int>(args.size()), args.data());
  }
};

TEST_F(GpuProcessSettingsTest, KorGpuWinsOverTheSwitch) {
  Arguments({"/GPU:0"});
  EXPECT_EQ(kor::core::GpuSettingsOfProcess().requestedCard, 0);
  setenv("KOR_GPU", "2", 1);
  // Without this reset the settings read before KOR_GPU was set would stay in use.
  ResetServicesForTest();
  Arguments({"/GPU:0"});
  // KOR_GPU counts cards from 1, so "2" selects card 1 despite the /GPU:0 switch.
  EXPECT_EQ(kor::core::GpuSettingsOfProcess().requestedCard, 1);
  Arguments({"/cpu"});
  EXPECT_TRUE(kor::core::GpuSettingsOfProcess().cpuSwitch);
}

TEST_F(GpuProcessSettingsTest, NothingRequested) {
  Arguments({"a.tpl"});
  EXPECT_EQ(kor::core::GpuSettingsOfProcess().requestedCard, std::nullopt);
}

class GpuCheckTest : public GpuProcessSettingsTest {
 protected:
  void SetUp() override {
    GpuProcessSettingsTest::SetUp();
    fake_opencl::Reset();
    fake_opencl::Device a, b;
    a.name = "Card A";
    b.name = "Card B";
    // 3 GiB plus 12345 bytes, reported below as 3072 MB, so the remainder is dropped.
    b.globalMemory = (uint64_t{3} << 30) + 12345;
    fake_opencl::Fake().platforms = {{"Plat", {a, b}}};
  }
  int Check(const char* korGpu, std::string& message) {
    if (korGpu) setenv("KOR_GPU", korGpu, 1);
    ResetServicesForTest();
    return kor::core::CheckGpuForCalculation(message, fake_opencl::FillApi);
  }
};

TEST_F(GpuCheckTest, CardNumberFromKorGpu) {
  std::string message;
  const std::pair<const char*, const char*> cases[] = {
      {nullptr, "Card A"}, {"0", "Card A"}, {"1", "Card A"}, {"2", "Card B"}};
  for (const auto& [value, name] : cases) {
    EXPECT_EQ(Check(value, message), 1);
    EXPECT_NE(message.find(name), std::string::npos) << message;
  }
  // The message left over from the last case ("2") names Card B as GPU 1.
  EXPECT_EQ(message.substr(0, 66),
            "The calculation goes to the video card GPU 1: Card B\n(Plat, driver");
  EXPECT_NE(message.find("memory 3072 MB"), std::string::npos);
  EXPECT_EQ(Check("3", message), 0);
  EXPECT_EQ(message,
            "KOR_GPU asks for the card 2, but there are 2 card(s) with double precision, "
            "numbered from 0.\nThe calculation stays on the CPU.");
}

TEST_F(GpuCheckTest, NoLibraryNoCardNoDoublePrecision) {
  std::string message;
  // A filler returning false stands for a missing OpenCL library.
  EXPECT_EQ(kor::core::CheckGpuForCalculation(message, [](platform::OpenClApi&) { return false; }),
            0);
  EXPECT_EQ(message.substr(0, 46), "libOpenCL.so.1 was not found in the system fol");
  fake_opencl::Fake().platforms.clear();
  EXPECT_EQ(Check(nullptr, message), 0);
  EXPECT_EQ(message,
            "OpenCL has no video card (no OpenCL driver of a video card is installed).\nThe "
            "calculation stays on the CPU.");
  fake_opencl::Device single;
  // A device with no extensions is counted as lacking double precision.
  single.extensions = "";
  fake_opencl::Fake().platforms = {{"P", {single}}};
  EXPECT_EQ(Check(nullptr, message), 0);
  EXPECT_EQ(message.substr(0, 40), "No video card with double precision (cl_");
}

}  // namespace
