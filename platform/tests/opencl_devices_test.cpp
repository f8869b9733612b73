/*
 * Tests the OpenCL loader and the device listing. The loader tests open real shared libraries: one
 * that does not exist, the C library without the entry points, and the system OpenCL library when
 * present. The device tests put the fake from fake_opencl.h in a fresh state and check listing
 * order, type filtering, double-precision detection and the trimming of text; the last two tests
 * check the device-type text and the error names.
 */
#include "platform/opencl_devices.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/tests/fake_opencl.h"

namespace {

using platform::ClDeviceInfo;
using platform::OpenClApi;

TEST(OpenClLoaderTest, MissingLibraryLeavesTableEmpty) {
  OpenClApi api;
  EXPECT_FALSE(api.LoadLibraryNamed("libkor-no-such-opencl.so.1"));
  EXPECT_FALSE(api.IsLoaded());
  EXPECT_EQ(api.clGetPlatformIDs, nullptr);
}

TEST(OpenClLoaderTest, LibraryWithoutTheEntryPointsIsNotUsed) {
  OpenClApi api;
  // The C library opens but has none of the entry points, so the table must not count as loaded.
  EXPECT_FALSE(api.LoadLibraryNamed("libc.so.6"));
  EXPECT_FALSE(api.IsLoaded());
}

TEST(OpenClLoaderTest, SystemLibraryGivesAllEntryPoints) {
  void* probe = dlopen(OpenClApi::kLibraryName, RTLD_NOW | RTLD_LOCAL);
  // Skips where no OpenCL library can be opened, so the test passes on machines without one.
  if (!probe) GTEST_SKIP() << "no OpenCL loader installed";
  dlclose(probe);
  OpenClApi api;
  ASSERT_TRUE(api.Load());
  // Reads the table as an array of pointers, which relies on its first kEntryPointCount members
  // being the entry points in order; kOpenClEntryPointNames names the one that fails.
  void* const* entries = reinterpret_cast<void* const*>(&api);
  for (int i = 0; i < OpenClApi::kEntryPointCount; ++i)
    EXPECT_NE(entries[i], nullptr) << platform::kOpenClEntryPointNames[i];
  EXPECT_TRUE(api.Load());  // already held
  api.Unload();
  EXPECT_FALSE(api.IsLoaded());
}

class OpenClDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset comes before FillApi so each test starts with no platforms, failure codes or counts
    // left from an earlier test in the process.
    fake_opencl::Reset();
    fake_opencl::FillApi(api_);
  }
  OpenClApi api_;
};

TEST_F(OpenClDevicesTest, ListsDevicesOfTheTypeInPlatformOrder) {
  fake_opencl::Device gpu1, cpu, gpu2;
  gpu1.name = "A";
  cpu.name = "B";
  cpu.type = CL_DEVICE_TYPE_CPU;
  gpu2.name = "C";
  // P1 holds a GPU and a CPU, Empty nothing, P2 a GPU: the GPU list is A then C, past Empty's
  // CL_DEVICE_NOT_FOUND, and the full list puts B second.
  fake_opencl::Fake().platforms = {{"P1", {gpu1, cpu}}, {"Empty", {}}, {"P2", {gpu2}}};

  std::vector<ClDeviceInfo> gpus = EnumerateClDevices(api_, CL_DEVICE_TYPE_GPU);
  ASSERT_EQ(gpus.size(), 2u);
  EXPECT_EQ(gpus[0].name, "A");
  EXPECT_EQ(gpus[0].platformName, "P1");
  EXPECT_EQ(gpus[1].name, "C");
  EXPECT_EQ(gpus[1].platformName, "P2");
  // 4 GiB is the Device default; 4 units and 1000 MHz are what the fake answers for every device.
  EXPECT_EQ(gpus[1].globalMemoryBytes, uint64_t{4} << 30);
  EXPECT_EQ(gpus[1].computeUnits, 4u);
  EXPECT_EQ(gpus[1].clockMHz, 1000u);

  std::vector<ClDeviceInfo> all = EnumerateClDevices(api_, CL_DEVICE_TYPE_ALL);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].name, "B");
}

TEST_F(OpenClDevicesTest, DoublePrecisionFromExtensionOrConfiguration) {
  fake_opencl::Device byExtension, byConfig, none;
  byExtension.extensions = "cl_khr_int64 cl_khr_fp64";
  byConfig.extensions = "cl_khr_fp16";
  // byExtension has cl_khr_fp64 as its second word, while byConfig lacks it and counts through its
  // nonzero double config alone.
  byConfig.doubleConfig = CL_FP_FMA;
  none.extensions = "cl_khr_fp6";  // shorter than the name looked for
  fake_opencl::Fake().platforms = {{"P", {byExtension, byConfig, none}}};
  std::vector<ClDeviceInfo> all = EnumerateClDevices(api_, CL_DEVICE_TYPE_GPU);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_TRUE(all[0].doublePrecision);
  EXPECT_TRUE(all[1].doublePrecision);
  EXPECT_FALSE(all[2].doublePrecision);
  // Only the two capable devices are kept.
  EXPECT_EQ(platform::DoublePrecisionDevices(all).size(), 2u);
}

TEST_F(OpenClDevicesTest, DeviceTextLosesBlanksAndNul) {
  fake_opencl::Device padded, blank;
  // Blanks at both ends go, and an all-blank name ends empty; the text also arrives with its NUL,
  // which must not remain.
  padded.name = "  Radiant 9  ";
  blank.name = "   ";
  fake_opencl::Fake().platforms = {{"P", {padded, blank}}};
  std::vector<ClDeviceInfo> all = EnumerateClDevices(api_, CL_DEVICE_TYPE_GPU);
  EXPECT_EQ(all[0].name, "Radiant 9");
  EXPECT_EQ(all[1].name, "");
}

TEST(OpenClDeviceTypeTest, EnvironmentTextWidensTheList) {
  // No text gives GPU, case does not matter for ALL, and an unknown word falls back to GPU.
  EXPECT_EQ(platform::ClDeviceTypeFromText(nullptr), CL_DEVICE_TYPE_GPU);
  EXPECT_EQ(platform::ClDeviceTypeFromText("gpu"), CL_DEVICE_TYPE_GPU);
  EXPECT_EQ(platform::ClDeviceTypeFromText("ALL"), CL_DEVICE_TYPE_ALL);
  EXPECT_EQ(platform::ClDeviceTypeFromText("cpu"), CL_DEVICE_TYPE_CPU);
  EXPECT_EQ(platform::ClDeviceTypeFromText("fast"), CL_DEVICE_TYPE_GPU);
}

TEST(OpenClErrorNameTest, KnownCodesAndTheRest) {
  const std::pair<int, const char*> table[] = {
      {0, "CL_SUCCESS"},
      {-1, "CL_DEVICE_NOT_FOUND"},
      {-4, "CL_MEM_OBJECT_ALLOCATION_FAILURE"},
      {-5, "CL_OUT_OF_RESOURCES"},
      {-6, "CL_OUT_OF_HOST_MEMORY"},
      {-11, "CL_BUILD_PROGRAM_FAILURE"},
      {-30, "CL_INVALID_VALUE"},
      {-36, "CL_INVALID_COMMAND_QUEUE"},
      {-38, "CL_INVALID_MEM_OBJECT"},
      {-52, "CL_INVALID_KERNEL_ARGS"},
      {-54, "CL_INVALID_WORK_GROUP_SIZE"},
      {-55, "CL_INVALID_WORK_ITEM_SIZE"},
      {-61, "CL_INVALID_BUFFER_SIZE"},
      {-63, "CL_INVALID_GLOBAL_WORK_SIZE"},
      {-2, "CL_ERROR"},
      {7, "CL_ERROR"},
  };
  // Codes outside the known ones, here -2 and a positive 7, get the generic CL_ERROR.
  for (const auto& [code, name] : table) EXPECT_STREQ(platform::GetClErrorName(code), name) << code;
}

}  // namespace
